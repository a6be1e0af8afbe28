#pragma once
// A report's body as it is kept between its rendering and its painting:
// its HTML, and the bands whose rows are made record by record.
#include "report_cells.h"
#include "report_template.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A row band of a plain table (no cell spanning rows, no styles, no
// pictures, no other band): painted record by record.
struct BandTable {
    RowBand band;
    std::vector<RowTemplate> rows;  // one per <tr> of a record
    std::vector<int> tags;          // the tags its cells name
    int table = 0;                  // of the body's outermost tables, in their order
    int rows_before = 0;            // the table's rows above the band's
};

struct ReportBody {
    std::filesystem::path layout;
    std::optional<ReportSources> sources;  // for the bands
    BodyPieces pieces;              // pieces.bands[i] is bands[i].band
    std::vector<BandTable> bands;
    std::vector<std::string> tags;  // every tag of the bands, by number

    Renderer renderer() const { return Renderer(layout, *sources); }
    // The body with every band's rows of all its records.
    std::string html() const;
};

// A body given as it stands, without bands.
ReportBody plain_body(std::string html);

// Renders the body of a layout; the row bands that stand in plain tables
// are kept as bands, every other band filled in. Throws LayoutError.
ReportBody render_body(const std::filesystem::path& layout, const ReportSources& sources, std::string_view body);

}  // namespace platform
