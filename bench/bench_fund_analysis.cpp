// The fund's "Принятые обьемы" (accepted volumes by insurer) over a
// generated ST file, beside its floor: the same file opened by the engine
// and its order n4 + n1 + otd_cod built, in the same run. Then "Анализ
// вып.норм.№3" (the norm fulfilment of every organisation with the region
// total) over generated NR files of 30 000 and 1 000 000 records, beside
// theirs: the file opened, NR0.IDX built and as many rows as the press
// writes appended, each a copy of one prepared row; over the 30 000-record
// result the preview of stat_f14_06 and the copy of nr_02 are timed apart,
// and the preview painted into Qt's print preview beside its floor
// (report_floor.h).
//
//   bench_fund_analysis [--dir DIR] [--runs N] [--records N] [--organisations N] [--nr-records N]
//
// --dir keeps the installation in DIR (it must not hold bd_oms yet); --runs
// sets how many runs of the press and of its floor the best is taken of
// (3); --records the ST file's records (1 000 000); --organisations over how
// many medical organisations they spread (800, some 1 250 records each, as
// eight insurers' fifty departments in three categories); --nr-records one
// NR file's records in place of the two.
//
// Exits 0 when the goals are met ("Принятые обьемы", its order and preview
// included, within 2x of its floor; the norm press over the largest NR file
// within 3x of its; the painted preview within 1.5x of its floor), 1 when
// one is missed.

#include "timing.h"
#include "demo_install.h"
#include "report_floor.h"

#include "analysis/norm_analyses.h"
#include "analysis/spreadsheet_copy.h"
#include "analysis/volumes.h"
#include "db/analysis_tables.h"
#include "platform/clock.h"
#include "platform/report.h"
#include "platform/test_ui.h"
#include "startup/config.h"
#include "startup/edition.h"
#include "startup/period.h"
#include "startup/preparation.h"
#include "startup/session.h"

#include "xbase/text.h"

#include "raw_records.h"
#include "work_folder.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using timing::Clock;
using timing::since;

using timing::die;

const char* const program = "pr_oms_foms";
const std::vector<std::string> values = {"pe", "oe", "ne", "r2", "r3", "r4", "r5", "r6", "npe",
                                         "noe", "nne", "n57", "n58", "n59", "n60", "n61", "n62"};

std::string code(std::size_t n) {
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    return {digits[(n + 1) / 36 % 36], digits[(n + 1) % 36]};
}

// An empty statistics file of `fields` and the period fields, made by the
// engine: its header and descriptors, for the records written straight in.
struct Empty {
    std::vector<std::uint8_t> header;
    std::vector<xbase::FieldDescriptor> descriptors;
    xbase::FieldDescriptor field(const std::string& name) const {
        for (const auto& d : descriptors)
            if (xbase::equal_ignoring_case(d.name, name)) return d;
        die("no field " + name);
    }
    std::size_t record_length() const { return header[10] | (header[11] << 8); }
};

Empty empty_file(const fs::path& file, std::vector<xbase::FieldSpec> fields, const std::vector<std::string>& numbers) {
    for (const std::string& v : numbers) fields.push_back({v, 'N', 12, 2});
    for (const char* p : {"n2", "n3_start", "n3_end"}) fields.push_back({p, 'N', 4, 0});
    const xbase::Environment env;
    auto t = xbase::Table::create(file, fields, env);
    Empty e{{t->header().raw.begin(), t->header().raw.end()}, t->fields()};
    t->close();
    return e;
}

void period(char* rec, const Empty& e) {
    raw::put(rec, e.field("n2"), "2026");
    raw::put(rec, e.field("n3_start"), "   1");
    raw::put(rec, e.field("n3_end"), "   9");
}

// The records in an order unlike the index's: department by department,
// organisations and insurers shuffled inside.
void write_st(const fs::path& file, std::uint32_t records, std::size_t organisations) {
    const Empty e = empty_file(file, {{"n4", 'C', 2, 0}, {"n1", 'C', 2, 0}, {"otd_cod", 'C', 3, 0}, {"kateg", 'C', 1, 0}}, values);
    auto field = [&](const std::string& name) { return e.field(name); };
    const std::size_t record_length = e.record_length();
    raw::RecordFile out(file, e.header, records);
    std::mt19937_64 rng(20261227);
    const char* const insurers[] = {"  ", "56", "58", "59", "60", "61", "62", "63"};
    const char* const kateg[] = {" ", "В", "Д"};
    std::string rec(record_length, ' ');
    for (std::uint32_t n = 0; n < records; ++n) {
        std::fill(rec.begin(), rec.end(), ' ');
        const std::uint32_t per_department = std::uint32_t(organisations * 8 * 3);
        const std::uint32_t department = n / per_department, within = n % per_department;
        raw::put(rec.data(), field("n4"), code(rng() % organisations));
        raw::put(rec.data(), field("n1"), insurers[within / 3 % 8]);
        raw::put(rec.data(), field("otd_cod"), std::to_string(100 + department % 300));
        const std::string k = xbase::encode(xbase::CodePage::cp1251, kateg[within % 3]).value();
        raw::put(rec.data(), field("kateg"), k);
        for (const std::string& v : values) {
            const auto d = field(v);
            raw::put(rec.data(), d, raw::money_text(std::int64_t(rng() % 100000), d.width));
        }
        period(rec.data(), e);
        out.add(rec);
    }
    out.finish();
}

// An NR file: every organisation's 300 departments of the three groups in
// the three categories, department by department with the organisations
// shuffled inside; a record in eight is passed over (pr_all and norm zero).
void write_nr(const fs::path& file, std::uint32_t records) {
    const Empty e = empty_file(file, {{"n4", 'C', 2, 0}, {"otd_cod", 'C', 3, 0}, {"kateg", 'C', 1, 0}, {"otd_type", 'C', 1, 0}},
                               db::nr_measures());
    const std::size_t organisations = std::min<std::size_t>(1295, (records + 899) / 900);
    raw::RecordFile out(file, e.header, records);
    std::mt19937_64 rng(20261228);
    const char* const kateg[] = {" ", "В", "Д"};
    const char* const types[] = {"П", "О", "Н"};
    std::string rec(e.record_length(), ' ');
    for (std::uint32_t n = 0; n < records; ++n) {
        std::fill(rec.begin(), rec.end(), ' ');
        const std::uint32_t department = n / std::uint32_t(organisations * 3) % 300;
        raw::put(rec.data(), e.field("n4"), code(rng() % organisations));
        raw::put(rec.data(), e.field("otd_cod"), std::to_string(100 + department));
        raw::put(rec.data(), e.field("kateg"), xbase::encode(xbase::CodePage::cp1251, kateg[n % 3]).value());
        raw::put(rec.data(), e.field("otd_type"), xbase::encode(xbase::CodePage::cp1251, types[department % 3]).value());
        const bool passed_over = rng() % 8 == 0;
        for (const std::string& m : db::nr_measures()) {
            const auto d = e.field(m);
            raw::put(rec.data(), d, raw::money_text(passed_over ? 0 : std::int64_t(rng() % 100000), d.width));
        }
        period(rec.data(), e);
        out.add(rec);
    }
    out.finish();
}

// The test screen, whose preview can also paint the report into Qt's print
// preview as the program's screen does.
struct PreviewingUi : platform::TestUi {
    bool paints = false;
    int pages = 0;
    void preview(const platform::Report& r) override {
        if (!paints) return TestUi::preview(r);
        pages = floor_print::preview([&](QPrinter& p) { r.paint(p); });
    }
};

struct Run {
    PreviewingUi ui;
    platform::FixedClock clock{{{2026, 12, 10}, 9, 30, 0}};
    std::unique_ptr<startup::Session> s;

    explicit Run(const startup::Folders& folders) {
        s = std::make_unique<startup::Session>(ui, clock, folders, *startup::find_edition(program));
        if (!startup::load_configuration(*s)) die("the configuration was refused");
        s->app = startup::start_values(s->edition, s->config.reporting_year);
        if (!startup::set_reporting_period(*s)) die("the period was refused");
        s->current_folder = folders.database;
        if (!startup::check_presence(*s) || !startup::prepare_tables(*s)) die("the preparation did not run through");
        xbase::Table& settings = *s->areas.table(16);
        settings.go_top();
        const std::string folder = "c:\\dxv\\bd_oms\\import\\";
        settings.replace("per_2", folder + "ST2026.DBF");
        settings.replace("per_3", folder + "NR2026.DBF");
        settings.replace("per_5", folder + "REETERR.DBF");
        settings.replace("per_8", folder + "PER_LPU4.DBF");
        settings.flush();
        s->app.dogcod_a = code(7);
        ui.clear();
    }
    ~Run() { s->areas.close_all(); }
};

double floor_run(const fs::path& st, const fs::path& index, const char* order = db::st_order) {
    const xbase::Environment env;
    const auto t0 = Clock::now();
    auto t = xbase::Table::open(st, env);
    t->attach_index(index, order);
    t->go_top();
    const double s = since(t0);
    t->close();
    return s;
}

std::size_t rows_of(const fs::path& table) {
    const xbase::Environment env;
    return xbase::Table::open(table, env)->record_count();
}

// The norm press's floor: the NR file opened with NR0.IDX built, then
// `rows` records of nr_02's length, each filled by copying a prepared row
// (the first the press wrote), appended with the engine's held appends in
// batches of 2 048 into a table made empty.
double nr_floor_run(const fs::path& nr, const fs::path& index, const fs::path& nr_02, const fs::path& rows_file,
                    std::size_t rows) {
    const xbase::Environment env;
    std::string prepared;
    {
        auto result = xbase::Table::open(nr_02, env, {xbase::OpenMode::shared, true, false});
        const xbase::Record first = result->record(1);
        prepared.assign(first.bytes(), result->header().record_length);
    }
    xbase::Table::create(rows_file, db::nr_01_fields(), env)->close();
    const auto t0 = Clock::now();
    auto t = xbase::Table::open(nr, env);
    t->attach_index(index, db::nr_order);
    t->go_top();
    auto out = xbase::Table::open(rows_file, env, {xbase::OpenMode::exclusive});
    out->hold_appends(true);
    for (std::size_t n = 0; n < rows; ++n) {
        if (n && n % 2048 == 0) out->commit();
        out->append_blank();
        out->replace_record(prepared);
    }
    out->close();
    const double s = since(t0);
    t->close();
    return s;
}

// The preview of stat_f14_06 over nr_02 painted into Qt's print preview,
// its rendering included, beside its floor: the same cells' texts and rules
// painted straight into the same preview.
bool painted_preview(Run& r, const fs::path& nr_02, std::size_t rows, int runs) {
    const floor_print::Columns columns{
        {"n4", "otd_cod", "naim_otd", "kateg_nam", "norm", "pr_all", "prognoz", "otklon", "proz_otkl", "n2", "n3_start",
         "n3_end"},
        {"МО", "Код отд.", "Отделение", "Категория", "Норматив на год", "Принято", "Прогноз на год", "Отклонение",
         "% выполнения", "Год", "С мес.", "По мес."},
        "Анализ по файлу NR и годовым нормативам",
        "страница "};
    double best_floor = 1e9, best_preview = 1e9;
    int floor_pages = 0;
    xbase::Table& t = r.s->areas.open(133, nr_02, "tfoms1", xbase::OpenMode::exclusive);
    for (int n = 0; n < runs; ++n) {
        auto t0 = Clock::now();
        floor_pages = floor_print::preview([&](QPrinter& p) { floor_print::paint(p, t, columns, r.s->dates); });
        best_floor = std::min(best_floor, since(t0));
        t.go_top();
        r.ui.paints = true;
        t0 = Clock::now();
        r.s->preview_report("stat_f14_06");
        best_preview = std::min(best_preview, since(t0));
        r.ui.paints = false;
    }
    r.s->areas.close(133);
    const double ratio = best_preview / best_floor;
    std::printf("| the floor: nr_02's cells and rules painted into the print preview (%d pages), best of %d | %zu | %.3f | %.0f |\n",
                floor_pages, runs, rows, best_floor, rows / best_floor);
    std::printf("| the preview of stat_f14_06 painted into the print preview (%d pages), best of %d | %zu | %.3f | %.0f |\n",
                r.ui.pages, runs, rows, best_preview, rows / best_preview);
    std::printf("goal: painted preview / floor within 1.5x over %zu rows: %.2fx %s\n", rows, ratio,
                ratio <= 1.5 ? "MET" : "MISSED");
    return ratio <= 1.5;
}

// "Анализ вып.норм.№3" over an NR file of `records`, beside its floor: the
// file opened with NR0.IDX built and the press's rows appended as copies of
// one row. The press runs with a layout of one line in place of
// stat_f14_06, so that it is timed without its preview; over the
// 30 000-record result the real layout's preview and the copy of nr_02 are
// timed apart.
double norm_region(const startup::Folders& folders, Run& r, std::uint32_t records, int runs, const fs::path& work,
                   bool& met) {
    const fs::path import = folders.database / "import", stat = folders.database / "stat";
    const fs::path layout = folders.program / "stat_f14_06.layout", kept = work / "stat_f14_06.layout";
    auto t0 = Clock::now();
    write_nr(import / "NR2026.DBF", records);
    std::printf("NR file of %u records written in %.2f s\n", records, since(t0));
    fs::copy_file(layout, kept, fs::copy_options::overwrite_existing);
    { std::ofstream(layout) << "[body]\n<p>x</p>\n"; }
    double best_press = 1e9, best_floor = 1e9, best_open = 1e9;
    std::size_t rows = 0;
    for (int n = 0; n < runs; ++n) {
        r.ui.clear();
        t0 = Clock::now();
        analysis::norm_analysis(*r.s, analysis::NormAnalysis::region);
        best_press = std::min(best_press, since(t0));
        if (r.ui.previews().size() != 1) die("the norm analysis showed no report");
        rows = rows_of(stat / "nr_02.dbf");
        best_open = std::min(best_open, floor_run(import / "NR2026.DBF", work / "floor_nr.idx", db::nr_order));
        best_floor = std::min(best_floor, nr_floor_run(import / "NR2026.DBF", work / "floor_nr.idx", stat / "nr_02.dbf",
                                                       work / "floor_nr_02.dbf", rows));
    }
    fs::copy_file(kept, layout, fs::copy_options::overwrite_existing);
    const double ratio = best_press / best_floor;
    std::printf("| open + NR0.IDX, best of %d | %u | %.3f | %.0f |\n", runs, records, best_open, records / best_open);
    std::printf("| open + NR0.IDX + %zu rows of nr_02 copied and appended (floor), best of %d | %u | %.3f | %.0f |\n",
                rows, runs, records, best_floor, records / best_floor);
    std::printf("| \"Анализ вып.норм.№3\" without its preview (%zu rows of nr_02), best of %d | %u | %.3f | %.0f |\n",
                rows, runs, records, best_press, records / best_press);
    if (records <= 30'000) {
        double best_preview = 1e9, best_copy = 1e9;
        for (int n = 0; n < runs; ++n) {
            r.s->areas.open(133, stat / "nr_02.dbf", "tfoms1", xbase::OpenMode::exclusive);
            t0 = Clock::now();
            r.s->preview_report("stat_f14_06");
            best_preview = std::min(best_preview, since(t0));
            r.s->areas.close(133);
            fs::remove(folders.database / "out" / "analiz_03.xls");
            t0 = Clock::now();
            analysis::spreadsheet_copy(*r.s, "nr_02", "analiz_03.xls");
            best_copy = std::min(best_copy, since(t0));
        }
        std::printf("| the preview of stat_f14_06 over nr_02, best of %d | %zu | %.3f | %.0f |\n", runs, rows,
                    best_preview, rows / best_preview);
        met = painted_preview(r, stat / "nr_02.dbf", rows, runs) && met;
        std::printf("| the copy of nr_02 into analiz_03.xls, best of %d | %zu | %.3f | %.0f |\n", runs, rows, best_copy,
                    rows / best_copy);
    }
    return ratio;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path dir;
    int runs = 3;
    std::uint32_t records = 1'000'000;
    std::size_t organisations = 800;
    std::vector<std::uint32_t> nr_records = {30'000, 1'000'000};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--dir") dir = next();
        else if (a == "--runs") runs = std::max(1, std::stoi(next()));
        else if (a == "--records") records = std::uint32_t(std::stoul(next()));
        else if (a == "--nr-records") nr_records = {std::uint32_t(std::stoul(next()))};
        else if (a == "--organisations") organisations = std::clamp<std::size_t>(std::stoul(next()), 1, 1295);
        else {
            std::fprintf(stderr, "usage: bench_fund_analysis [--dir DIR] [--runs N] [--records N] [--organisations N] [--nr-records N]\n");
            return 2;
        }
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    try {
        const WorkFolder work(dir, "bench_fund_analysis");
        const startup::Folders folders = startup::Folders::under(work.path());
        tools::make_demo_install(work.path(), tools::default_layouts_folder(), false);
        {
            std::ofstream conf(startup::edition_config_file(folders, *startup::find_edition(program)));
            conf << "# " << program << ", fund analysis benchmark\nreporting_year = 2026\n";
            if (!conf.flush()) die("cannot write the configuration");
        }
        const fs::path import = folders.database / "import";
        // The test of the paths wants the NR file and REETERR.DBF too.
        std::ofstream(import / "REETERR.DBF").put(' ');
        xbase::Table::create(import / "NR2026.DBF", {{"n4", 'C', 2, 0}}, xbase::Environment())->close();
        auto t0 = Clock::now();
        write_st(import / "ST2026.DBF", records, organisations);
        std::printf("ST file of %u records written in %.2f s\n", records, since(t0));

        Run r(folders);
        double best_press = 1e9, best_floor = 1e9;
        for (int n = 0; n < runs; ++n) {
            best_floor = std::min(best_floor, floor_run(import / "ST2026.DBF", work.path() / "floor.idx"));
            r.ui.clear();
            t0 = Clock::now();
            analysis::volumes(*r.s, analysis::VolumeButton::accepted);
            best_press = std::min(best_press, since(t0));
            if (r.ui.previews().size() != 1) {
                std::string said;
                for (const auto& b : r.ui.boxes()) said += "\n  box: " + b.text + " | " + b.title;
                die("the press showed no report" + said);
            }
        }
        const std::size_t rows = rows_of(folders.database / "stat" / "st_00.dbf");
        // The report alone, over the rows the press left.
        double best_report = 1e9;
        for (int n = 0; n < runs; ++n) {
            r.s->areas.open(133, folders.database / "stat" / "st_00.dbf", "tfoms1", xbase::OpenMode::exclusive);
            t0 = Clock::now();
            r.s->preview_report("stat_f14_02");
            best_report = std::min(best_report, since(t0));
            r.s->areas.close(133);
        }
        const double ratio = best_press / best_floor;
        std::printf("| operation | records | seconds | records/s |\n|---|---:|---:|---:|\n");
        std::printf("| open + order n4+n1+otd_cod (floor), best of %d | %u | %.3f | %.0f |\n", runs, records, best_floor,
                    records / best_floor);
        std::printf("| \"Принятые обьемы\", ST0.IDX and the report included, best of %d | %u | %.3f | %.0f |\n", runs,
                    records, best_press, records / best_press);
        std::printf("| of which the report's preview (%zu rows) | %zu | %.3f | %.0f |\n", rows, rows, best_report,
                    rows / best_report);
        std::printf("press without the preview / floor: %.2fx\n", (best_press - best_report) / best_floor);
        std::printf("goal: press / floor within 2x: %.2fx %s\n", ratio, ratio <= 2.0 ? "MET" : "MISSED");
        bool met = ratio <= 2.0;
        // The goal is the largest file's; a small one shows what the press
        // costs beside its rows (its tables opened, their orders built).
        std::sort(nr_records.begin(), nr_records.end());
        for (std::uint32_t nr : nr_records) {
            const double nr_ratio = norm_region(folders, r, nr, runs, work.path(), met);
            if (nr != nr_records.back()) {
                std::printf("press / floor over %u records: %.2fx\n", nr, nr_ratio);
                continue;
            }
            std::printf("goal: press / floor within 3x over %u records: %.2fx %s\n", nr, nr_ratio,
                        nr_ratio <= 3.0 ? "MET" : "MISSED");
            met = nr_ratio <= 3.0 && met;
        }
        return met ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_fund_analysis: %s\n", e.what());
        return 2;
    }
}
