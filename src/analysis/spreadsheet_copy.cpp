/*
 * Copies a result table into a workbook file: the output folder is found first, then the table is
 * opened, turned into workbook bytes in memory and written, and success is reported last. An
 * unsupported field, a declined question and a file error all come back from copied() as false, so
 * the table is closed on these paths as well.
 */
#include "spreadsheet_copy.h"

#include "frame.h"
#include "texts.h"

#include "db/work_area_map.h"
#include "platform/file_error.h"
#include "platform/workbook.h"
#include "startup/layout_upgrade.h"
#include "exchange/texts.h"
#include "startup/texts.h"
#include "xbase/file_io.h"


namespace analysis {
namespace {

namespace fs = std::filesystem;

// Asks before an existing workbook (in any letter case) is replaced.
bool may_write(startup::Session& s, const fs::path& target) {
    if (!xbase::find_ignoring_case(target)) return true;
    const platform::MessageBox box{texts::overwrite_prefix + target.string() + texts::overwrite_suffix,
                                   startup::texts::attention, platform::Icon::question, platform::Buttons::yes_no,
                                   true};
    // Any answer other than yes leaves the existing file alone.
    return s.ui.message_box(box) == platform::Answer::yes;
}

// The workbook is made in memory, so that a table it cannot hold is
// refused before the question and the file.
bool copied(startup::Session& s, const xbase::Table& t, const std::string& table, const fs::path& target) {
    std::string bytes;
    try {
        bytes = platform::workbook(t, table);
    } catch (const platform::UnsupportedField& e) {
        s.stop(startup::field_refusal(table, startup::texts::wrong_field_type_middle, e.field));
        return false;
    }
    // Declining is silent: no stop box follows, and the caller shows no notice.
    if (!may_write(s, target)) return false;
    try {
        platform::write_workbook(bytes, target);
        return true;
    } catch (const platform::FileError& e) {
        s.stop(exchange::texts::not_written + target.string() + "\n" + e.detail);
        return false;
    }
}

}  // namespace

void spreadsheet_copy(startup::Session& s, const std::string& table, const std::string& workbook) {
    const FolderKept folder(s);
    s.current_folder = stat_folder(s);
    const auto out = xbase::find_ignoring_case(out_folder(s));
    // Tested before the table is opened, so this return has nothing to close.
    if (!out || !fs::is_directory(*out)) return s.stop(texts::no_out_folder + out_folder(s).string());
    const fs::path target = *out / workbook;
    xbase::Table& t = s.areas.open(db::area::analysis_result, stat_folder(s) / (table + ".dbf"), "tfoms1",
                                   xbase::OpenMode::exclusive);
    t.go_top();
    const bool written = copied(s, t, table, target);
    // Closed before the notice, so that the table is not held while the box waits for the user.
    s.areas.close(db::area::analysis_result);
    if (written)
        s.ui.message_box({texts::copy_written + target.string(), texts::copy_written_title, platform::Icon::question});
}

}  // namespace analysis
