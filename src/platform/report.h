#pragma once
#include "date_texts.h"
#include "file_error.h"

#include "xbase/work_areas.h"

#include <QPageLayout>
#include <QPageSize>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

class QPagedPaintDevice;

namespace platform {

// A layout that is missing or cannot be rendered.
using LayoutError = FileError;

// What a layout may read: tables through their aliases, and the run's
// variables by name.
struct ReportSources {
    xbase::WorkAreas& areas;
    const DateSettings& dates;
    std::function<std::optional<std::string>(std::string_view)> variable;
    // Aliases of the layout read from these work areas in place of the
    // tables open under them.
    const std::map<std::string, int, std::less<>>* tables = nullptr;
};

struct ReportBody;

// A rendered layout: header and footer repeat on every page ({{page}} and
// {{pages}} filled in as it is painted), the body flows over the pages.
// The rows of the body's row bands are made from the tables as the report
// is painted, page by page; their tables must stay open until then.
class Report {
public:
    std::string name;
    std::string header_html, footer_html;
    std::shared_ptr<const ReportBody> body;
    std::string body_html;  // the body of a report given as it stands, without `body`
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QPageSize::PageSizeId page_size = QPageSize::A4;

    // The page's size and orientation given to a printer or a PDF file.
    void apply_page(QPagedPaintDevice& device) const;

    // Walks the row bands three times: for their columns' widths, for the
    // page count and as it paints the pages.
    void paint(QPagedPaintDevice& device) const;
    // Writes the report as a PDF file; throws LayoutError when the file is
    // not there afterwards.
    void write_pdf(const std::filesystem::path& file) const;
    std::string body_text() const;
};

// The file of a layout: "<name>.layout" in the program folder.
std::filesystem::path layout_file(const std::filesystem::path& program_folder, std::string_view name);

// Reads the layout and fills it from the current tables. Layout files have
// sections [page] (orientation, size A4 or A3), [header], [body] and
// [footer] of HTML; {{alias.field}} is a field of the current record of
// that alias ({{alias.field?}} blank where the table lacks the field, so
// that one layout prints over tables of other layouts), {{name}} a variable of the
// run, and {{#band alias}}...{{/band}} repeats over the records of the alias
// in its current order (whose position is given back afterwards);
// {{#band alias if field}} over those whose field is not blank and, for a
// number, not zero. A band of table rows is filled in for its first record
// only, for what the layout would refuse; its rows wait for the painting.
Report render_layout(const std::filesystem::path& program_folder, std::string_view name, const ReportSources& sources);

}  // namespace platform
