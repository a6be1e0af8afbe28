#pragma once
// The body cut into pages: between lines of text and between table rows,
// never inside a row nor right after a table's heading, the heading of a
// table repeated at the top of each page it runs onto. The body is the
// skeleton's layout with each band's table as tall as all its rows make it.
#include "report_table.h"

#include <QAbstractTextDocumentLayout>

#include <memory>
#include <optional>
#include <vector>

class QTextDocument;

namespace platform {

// What the body lays out, item by item of the skeleton's outermost frame:
// where a page may end in it, and a table's heading; a band's table takes
// its breaks from its rows (its frame's top and bottom stand in `breaks`).
struct FlowItem {
    std::vector<Break> breaks;
    std::optional<HeadedTable> heading;
    BandRows* band = nullptr;
};

std::vector<FlowItem> flow_of(const QTextDocument& skeleton, const std::vector<std::unique_ptr<BandRows>>& bands);

// One printed page of the body: the heading of the table it continues, then
// the body from `top` to `bottom`. What the page shares with the one before
// (the rule between two rows) is drawn on both, but only the rows below
// `first` are laid out on it, so that nothing is printed twice.
struct BodyPage {
    qreal top, first, bottom;
    std::optional<HeadedTable> continues;
};

// The pages one after the other; the bands' rows are made as the pages
// reach them, and dropped once no page is left to draw them.
class Paginator {
public:
    Paginator(std::vector<FlowItem> flow, qreal skeleton_length, qreal page_height);
    std::optional<BodyPage> next();

private:
    std::vector<FlowItem> flow_;
    qreal skeleton_length_, page_height_;
    qreal at_ = 0, first_ = 0;
    bool done_ = false;
};

}  // namespace platform
