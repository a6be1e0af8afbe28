/*
 * Keeps the last chosen path and the status text in the top record of the settings table. Each
 * function moves to that record itself, so the table's position on entry does not matter, and it
 * stays there afterwards. Both writers flush straight after their replace.
 */
#include "settings_record.h"

#include "texts.h"

#include "db/work_area_map.h"
#include "xbase/code_page.h"
#include "xbase/text.h"

namespace startup {

std::string chosen_path(Session& s) {
    s.areas.select(db::area::settings);
    xbase::Table& t = *s.areas.table(db::area::settings);
    t.go_top();
    return t.eof() ? "" : xbase::trim(t.text("per6"));
}

bool choose_into_per6(Session& s, bool folder, const std::filesystem::path& start) {
    const std::filesystem::path at = start.empty() ? s.folders.root : start;
    auto chosen = folder ? s.ui.choose_folder({"Папка для выгрузки", at}) : s.ui.choose_file({"Файл пакета", "", at});
    std::string path = chosen ? chosen->string() : "";
    if (folder && !path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    xbase::Table& settings = *s.areas.table(db::area::settings);
    settings.go_top();
    const auto bytes = xbase::encode(settings.code_page(), path);
    // The width counts bytes in the table's code page, so the encoded path is measured, with its
    // separator already added. A folder path that fills the field exactly is refused if it still
    // needed the separator.
    if (!bytes || int(bytes->size()) > settings.field("per6").width) {
        s.stop(std::string(texts::path_does_not_fit) + path);
        return false;
    }
    settings.replace("per6", path);
    settings.flush();
    return true;
}

void set_status_text(Session& s, std::string_view text) {
    xbase::Table& t = *s.areas.table(db::area::settings);
    t.go_top();
    if (t.eof()) return;
    t.replace("per_1", text);
    t.flush();
}

}  // namespace startup
