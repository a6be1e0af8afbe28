#pragma once
// A report's body laid out on a device: the skeleton, a document of the
// body in which each band's table holds the rows of the few records that
// give its columns their widths (so that the document lays out everything
// else as it would with all the rows), and the bands' tables laid out row
// by row below it.
#include "report_body.h"
#include "report_pages.h"
#include "report_table.h"

#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPaintDevice;
class QTextDocument;

namespace platform {

class LaidBody {
public:
    // Walks every band once for its width records. Throws LayoutError.
    LaidBody(const ReportBody& body, QPaintDevice& device, qreal width);
    ~LaidBody();

    // The pages from the first on; the bands' rows are made afresh, with
    // their texts when the pages are to be painted.
    Paginator pages(qreal page_height, bool painted);
    // Paints the body from `top` to `bottom` with that top at `y`; only
    // what lies between `first` and `bottom` is laid out.
    void paint(QPainter& p, qreal top, qreal first, qreal bottom, qreal y) const;

private:
    const ReportBody& body_;
    std::optional<Renderer> renderer_;  // for the bands
    Measures measures_;
    std::unique_ptr<QTextDocument> skeleton_;
    qreal width_;
    std::vector<BandWidths> widths_;  // of each band
    std::vector<std::unique_ptr<BandRows>> bands_;
};

// A document laid out for the device at the width of a page.
std::unique_ptr<QTextDocument> document(const std::string& html, QPaintDevice& device, qreal width);

}  // namespace platform
