#include "preparation.h"

#include "texts.h"

#include "platform/date_texts.h"
#include "xbase/error.h"
#include "xbase/file_io.h"

namespace startup {

bool check_presence(Session& s) {
    using Kind = RequiredFile::Kind;
    for (const RequiredFile& f : s.edition.required) {
        const auto found = xbase::find_ignoring_case(s.folders.database / f.path);
        if (const auto denied = xbase::denied_on_the_way(found ? *found : s.folders.database / f.path)) {
            s.stop(texts::no_access + denied->string());
            return false;
        }
        if (found) continue;
        if (f.kind == Kind::warning_in_inp) {
            s.ui.message_box({texts::missing_file_inp, f.title, platform::Icon::question});
            return true;
        }
        s.ui.message_box({f.kind == Kind::in_arx ? texts::missing_file_arx : texts::missing_file, f.title,
                          platform::Icon::stop});
        s.ui.message_box({texts::enter_files, texts::attention, platform::Icon::stop});
        return false;
    }
    return true;
}

namespace {

bool prepare(Session& s, const TableStep& t) {
    const auto& db = s.folders.database;
    xbase::WorkAreas& areas = s.areas;
    areas.select(t.area);
    if (t.register_copy) areas["f_zor_eve"].copy_to(db / t.file, {"lpu_cod", "lpu_name"});
    bool open = false;
    if (t.ladder) {
        xbase::Table& table = areas.open(t.area, db / t.file, t.alias, xbase::OpenMode::exclusive);
        if (layout_upgrade(table, *t.ladder, *t.layout, s.ui) == UpgradeOutcome::end_run) {
            areas.close(t.area);
            return false;
        }
        // Held exclusively already: it stays open for its index files.
        open = t.mode == xbase::OpenMode::exclusive;
        if (!open) areas.close(t.area);
    }
    // Each index file replaces the old one and every case variant of its
    // name as it is written.
    std::vector<xbase::IndexSpec> indexes;
    for (const auto& [file, key] : t.indexes) indexes.push_back({db / file, key});
    for (const std::string& file : t.also_delete) xbase::remove_case_variants(db / file);
    if (!t.notice.empty()) s.ui.msg(t.notice);
    if (open) areas.attach(t.area, indexes);
    else areas.open(t.area, db / t.file, t.alias, t.mode, indexes);
    return true;
}

}  // namespace

bool prepare_tables(Session& s) {
    const platform::DateTime now = s.clock.now();
    s.ui.msg(texts::indexing + platform::date_text(now.date, platform::DateSettings{}) + platform::time_24(now));
    for (const TableStep& t : s.edition.tables) {
        try {
            if (!prepare(s, t)) return false;
        } catch (const std::exception& e) {
            // A damaged or unreadable table, a full disk: the engine's text names it.
            s.stop(texts::table_error + std::string(e.what()));
            return false;
        }
    }
    return true;
}

}  // namespace startup

namespace startup {

void open_section_copies(Session& s, const std::filesystem::path& folder, db::Family family,
                         const db::SectionAreas& areas, const std::string& alias_prefix) {
    for (int n = 1; n <= 3; ++n) {
        const int area = areas[n];
        const std::string table = db::section_table(family, n);
        s.areas.close(area);
        const auto index = db::section_indexes(folder, family, n, 1);
        xbase::remove_case_variants(index[0].file);
        // Opened under its own alias at once: the database folder's table of
        // the same name is open under the file name.
        s.areas.open(area, folder / (table + ".dbf"), alias_prefix + std::to_string(n) + "_0", xbase::OpenMode::exclusive,
                     index);
    }
}

}  // namespace startup
