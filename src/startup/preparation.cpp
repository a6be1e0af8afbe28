#include "preparation.h"

#include "layout_upgrade.h"
#include "texts.h"

#include "platform/date_texts.h"
#include "xbase/error.h"
#include "xbase/file_io.h"

#include <functional>
#include <optional>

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

// Tables open in their areas whose index files are still to be built: those
// of several tables are built side by side once the run needs them.
using Waiting = std::vector<std::pair<int, std::vector<xbase::IndexSpec>>>;

// Builds the index files of the waiting tables whose area `now` accepts.
void build_waiting(Session& s, Waiting& waiting, const std::function<bool(int)>& now) {
    Waiting these;
    for (auto w = waiting.begin(); w != waiting.end();)
        if (now(w->first)) {
            these.push_back(std::move(*w));
            w = waiting.erase(w);
        } else {
            ++w;
        }
    s.areas.attach(these);
}

bool prepare(Session& s, const TableStep& t, Waiting& waiting) {
    const auto& db = s.folders.database;
    xbase::WorkAreas& areas = s.areas;
    // The register copy is made in the register's order, and no area is
    // opened again before its table's index files are built; the other
    // tables wait on.
    const std::optional<int> source = t.register_copy ? areas.area_of("f_zor_eve") : std::nullopt;
    build_waiting(s, waiting, [&](int area) { return area == t.area || area == source; });
    areas.select(t.area);
    // Made afresh at every start, so it need not reach the disk at once.
    if (t.register_copy) areas["f_zor_eve"].copy_to(db / t.file, {"lpu_cod", "lpu_name"}, xbase::Table::Copy::derived);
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
    std::vector<std::filesystem::path> stray;
    for (const std::string& file : t.also_delete) stray.push_back(db / file);
    xbase::remove_case_variants(stray);
    if (!t.notice.empty()) s.ui.msg(t.notice);
    if (!open) areas.open(t.area, db / t.file, t.alias, t.mode);
    if (!t.needed.empty() && !holds_fields(*areas.table(t.area), t.needed, s.ui)) {
        areas.close(t.area);
        return false;
    }
    // The old index files, in every case variant of their names, go as the
    // new ones are written.
    std::vector<xbase::IndexSpec> indexes;
    for (const auto& [file, key] : t.indexes) indexes.push_back({db / file, key});
    if (!indexes.empty()) waiting.emplace_back(t.area, std::move(indexes));
    return true;
}

}  // namespace

bool prepare_tables(Session& s) {
    const platform::DateTime now = s.clock.now();
    s.ui.msg(texts::indexing + platform::date_text(now.date, platform::DateSettings{}) + platform::time_24(now));
    Waiting waiting;
    bool go_on = true;
    std::string failure;
    for (const TableStep& t : s.edition.tables) {
        try {
            go_on = prepare(s, t, waiting);
        } catch (const std::exception& e) {
            failure = e.what();
            go_on = false;
        }
        if (!go_on) break;
    }
    // The tables prepared before a refusal or a failure get their index
    // files as well; the tables after it are not touched.
    try {
        build_waiting(s, waiting, [](int) { return true; });
    } catch (const std::exception& e) {
        if (failure.empty()) failure = e.what();
    }
    if (!failure.empty()) {
        // A damaged or unreadable table, a full disk: the engine's text names it.
        s.stop(texts::table_error + failure);
        return false;
    }
    return go_on;
}

}  // namespace startup

namespace startup {

std::string copy_alias(const std::string& alias_prefix, int n) { return alias_prefix + std::to_string(n) + "_0"; }

void open_section_copies(Session& s, const std::filesystem::path& folder, db::Family family,
                         const db::SectionAreas& areas, const std::string& alias_prefix, const std::string& progress) {
    for (int n = 1; n <= 3; ++n) {
        const int area = areas[n];
        const std::string table = db::section_table(family, n);
        s.areas.close(area);
        const auto index = db::section_indexes(folder, family, n, 1);
        xbase::remove_case_variants(index[0].file);
        if (!progress.empty()) s.ui.msg(progress);
        // Opened under its own alias at once: the database folder's table of
        // the same name is open under the file name.
        s.areas.open(area, folder / (table + ".dbf"), copy_alias(alias_prefix, n), xbase::OpenMode::exclusive,
                     index);
    }
}

}  // namespace startup
