/*
 * Opens the result table, goes to its first record and runs the preview before closing the area,
 * with the session's current folder set to the statistics folder.
 */
#include "reprint.h"

#include "frame.h"

#include "db/work_area_map.h"

namespace analysis {

void reprint(startup::Session& s, const std::string& table, const std::string& layout) {
    const FolderKept folder(s);
    s.current_folder = stat_folder(s);
    s.areas.open(db::area::analysis_result, stat_folder(s) / (table + ".dbf"), "tfoms1", xbase::OpenMode::exclusive)
        .go_top();
    s.preview_report(layout);
    s.areas.close(db::area::analysis_result);
}

}  // namespace analysis
