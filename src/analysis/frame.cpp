/*
 * Holds the steps that the analyses share around their own calculation: the test of the stored
 * paths, the opening and checking of tables, and the closing preview. A table of families decides
 * which files, alias, path field and index a run uses. The order is statistics_test, then start,
 * then the caller's filling of the result, then finish. start takes the statistics path from the
 * settings without testing it again, so the test must have passed. It also changes the session's
 * current folder and leaves it changed, which is why a caller needs a FolderKept.
 */
#include "frame.h"

#include "texts.h"

#include "db/work_area_map.h"
#include "exchange/paths.h"
#include "startup/layout_upgrade.h"
#include "startup/texts.h"
#include "xbase/file_io.h"
#include "xbase/text.h"

#include <algorithm>

namespace analysis {
namespace {

namespace fs = std::filesystem;
using startup::Session;

struct FamilySpec {
    Family family;
    const char* result;      // the file in stat
    const char* alias;       // of the statistics file
    // Names the settings field whose text is the path of the statistics file.
    const char* path_field;  // of prom_izm
    const char* progress;
    const char* order;
    const char* order_file;  // in import
    // departments opens and orders otdlpu; norms does the same for lpu_norm and also turns on the
    // presence checks.
    bool departments, norms;
    std::vector<xbase::FieldSpec> (*fields)();
};

// The three NR families read the same statistics file through the same order; nr_01 and nr_02 also
// share one result layout and differ only in the file written.
const FamilySpec families[] = {
    {Family::nr_00, "nr_00", "NR", "per_3", texts::loading_nr, db::nr_order, "NR0.IDX", true, false, db::nr_00_fields},
    {Family::st_00, "st_00", "ST", "per_2", texts::loading_st, db::st_order, "ST0.IDX", false, false, db::st_00_fields},
    {Family::nr_01, "nr_01", "NR", "per_3", texts::loading_nr, db::nr_order, "NR0.IDX", true, true, db::nr_01_fields},
    {Family::nr_02, "nr_02", "NR", "per_3", texts::loading_nr, db::nr_order, "NR0.IDX", true, true, db::nr_01_fields},
};

// The search result is used without a test for the end, so every Family value must have its row in
// families.
const FamilySpec& rules_of(Family f) {
    return *std::find_if(std::begin(families), std::end(families), [f](const FamilySpec& s) { return s.family == f; });
}

const std::vector<db::FieldNeed> otdlpu_reads = {{"typelpu", 'N'}, {"cod_otd", 'C'}, {"naimotd", 'C'}};
const std::vector<db::FieldNeed> lpu_norm_reads = {{"N4", 'C', 2}, {"OTD", 'C', 3}, {"KATEG", 'C', 1},
                                                   {"CODE_R", 'C'}, {"NORM_YEAR", 'N'}, {"N5", 'C'}};

// A wanted N accepts N or F of any width. Other types must match exactly, and a width of 0 leaves
// the width open: {"OTD", 'C', 3} refuses a character field of width 4.
bool has_type(const xbase::FieldDescriptor& have, const db::FieldNeed& want) {
    if (want.type == 'N') return have.type == 'N' || have.type == 'F';
    return have.type == want.type && (want.width == 0 || have.width == want.width);
}

// Every field that the press reads, with its type; the first fault is said.
bool holds(Session& s, const xbase::Table& t, const std::vector<db::FieldNeed>& needs) {
    for (const db::FieldNeed& n : needs) {
        const char* middle = nullptr;
        // Presence is tested first, so that t.field is never asked for a name the table lacks.
        if (!t.has_field(n.name))
            middle = startup::texts::field_missing_middle;
        else if (!has_type(t.field(n.name), n))
            middle = startup::texts::wrong_field_type_middle;
        if (middle) {
            s.stop(startup::field_refusal(t.path().filename().string(), middle, n.name));
            return false;
        }
    }
    return true;
}

// Only character fields keep their width: a C field of 10 must be 10 wide, while a numeric field
// of any width passes.
std::vector<db::FieldNeed> layout_needs(const std::vector<xbase::FieldSpec>& fields) {
    std::vector<db::FieldNeed> needs;
    for (const xbase::FieldSpec& f : fields) needs.push_back({f.name, f.type, f.type == 'C' ? f.width : 0});
    return needs;
}

// Reads from the first settings record and moves the table there; the trailing blanks are cut so
// that a blank field becomes an empty path.
std::string settings_path(Session& s, const char* field) {
    xbase::Table& settings = *s.areas.table(db::area::settings);
    settings.go_top();
    return xbase::trim_right(settings.text(field));
}

// An empty entry is refused before it is resolved; a folder of that name does not count as a file.
bool names_file(const Session& s, const std::string& stored) {
    if (stored.empty()) return false;
    const auto found = xbase::find_ignoring_case(exchange::resolved_path(s, stored));
    return found && fs::is_regular_file(*found);
}

// All four paths are tested whatever the family, so a wrong NR path also stops an ST run. The
// settings area stays selected.
bool paths_hold(Session& s) {
    s.areas.select(db::area::settings);
    const std::string st = settings_path(s, "per_2"), nr = settings_path(s, "per_3"), reeterr = settings_path(s, "per_5"),
                      per_lpu4 = settings_path(s, "per_8");
    // The markers are matched in capitals anywhere in the stored path, although the file itself is
    // found ignoring case: a path holding only "nr" in small letters fails. For per_8 the marker
    // is enough, the file need not exist.
    return names_file(s, st) && st.find("ST") != std::string::npos && names_file(s, nr) &&
           nr.find("NR") != std::string::npos && names_file(s, reeterr) &&
           reeterr.find("REETERR") != std::string::npos && per_lpu4.find("PER_LPU4") != std::string::npos;
}

bool present(Session& s, const std::string& file) {
    const auto found = xbase::find_ignoring_case(stat_folder(s) / file);
    if (found && fs::is_regular_file(*found)) return true;
    s.ui.message_box({startup::texts::missing_file, texts::missing_file_title + file, platform::Icon::stop});
    return false;
}

}  // namespace

fs::path stat_folder(const Session& s) { return s.folders.database / "stat"; }
fs::path import_folder(const Session& s) { return s.folders.database / "import"; }
fs::path out_folder(const Session& s) { return s.folders.database / "out"; }

// The century setting and the progress text are in place even when the test then fails.
bool statistics_test(Session& s, Family family) {
    s.dates.century = true;
    s.ui.msg(rules_of(family).progress);
    if (paths_hold(s)) return true;
    s.ui.message_box({texts::wrong_paths, texts::wrong_paths_title, platform::Icon::stop});
    return false;
}

bool start(Session& s, Family family, const std::vector<db::FieldNeed>& statistics_fields) {
    const FamilySpec& f = rules_of(family);
    s.current_folder = stat_folder(s);
    // These files are looked for before any table is opened, so a missing one ends the run with
    // its own message box.
    if (f.norms)
        for (const std::string& file : {std::string(f.result) + ".dbf", std::string("otdlpu.dbf"), std::string("lpu_norm.dbf")})
            if (!present(s, file)) return false;
    using xbase::OpenMode;
    // Exclusive, because the table is emptied below and then refilled.
    xbase::Table& result = s.areas.open(db::area::analysis_result, stat_folder(s) / (std::string(f.result) + ".dbf"),
                                        "tfoms1", OpenMode::exclusive);
    if (!holds(s, result, layout_needs(f.fields()))) return false;
    // Orders are gathered while the tables open and attached together at the end, so a refused
    // table costs no index work. A norm family gathers three, st_00 only the one for statistics.
    std::vector<std::pair<int, std::vector<xbase::IndexSpec>>> orders;
    if (f.departments) {
        xbase::Table& t = s.areas.open(db::area::departments, stat_folder(s) / "otdlpu.dbf", "otdlpu", OpenMode::shared);
        if (!holds(s, t, otdlpu_reads)) return false;
        orders.push_back({db::area::departments, {{stat_folder(s) / "kod01.idx", db::otdlpu_order}}});
    }
    if (f.norms) {
        xbase::Table& t = s.areas.open(db::area::annual_norms, stat_folder(s) / "lpu_norm.dbf", "lpu_norm", OpenMode::shared);
        if (!holds(s, t, lpu_norm_reads)) return false;
        orders.push_back({db::area::annual_norms, {{stat_folder(s) / "kod01_0.idx", db::lpu_norm_order}}});
    }
    s.current_folder = import_folder(s);
    xbase::Table& statistics = s.areas.open(db::area::statistics, exchange::resolved_path(s, settings_path(s, f.path_field)),
                                            f.alias, OpenMode::shared);
    // The caller names these fields because each analysis reads its own set.
    if (!holds(s, statistics, statistics_fields)) return false;
    // Must stay below the last refusal: zap discards the previous result.
    result.zap();
    orders.push_back({db::area::statistics, {{import_folder(s) / f.order_file, f.order}}});
    s.areas.attach(orders);
    s.areas.select(db::area::statistics);
    return true;
}

// The result area is made current and put on its first row before the preview, since filling the
// table leaves it elsewhere.
void finish(Session& s, const std::string& layout) {
    s.report_variables["per1"] = texts::processed;
    s.areas.select(db::area::analysis_result);
    s.areas.current().go_top();
    s.preview_report(layout);
    // The list is the same for every family, so the departments area is closed after st_00 too,
    // for which start opens no directory.
    for (int area : {db::area::statistics, db::area::analysis_result, db::area::departments}) s.areas.close(area);
}

}  // namespace analysis
