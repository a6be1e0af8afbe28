// The fund's "Принятые обьемы" (accepted volumes by insurer) over a
// generated ST file, beside its floor: the same file opened by the engine
// and its order n4 + n1 + otd_cod built, in the same run.
//
//   bench_fund_analysis [--dir DIR] [--runs N] [--records N] [--organisations N]
//
// --dir keeps the installation in DIR (it must not hold bd_oms yet); --runs
// sets how many runs of the press and of its floor the best is taken of
// (3); --records the ST file's records (1 000 000); --organisations over how
// many medical organisations they spread (800, some 1 250 records each, as
// eight insurers' fifty departments in three categories).
//
// Exits 0 when the goal is met (the press, ST0.IDX included, within 2x of
// its floor), 1 when it is missed.

#include "demo_install.h"

#include "analysis/volumes.h"
#include "db/analysis_tables.h"
#include "platform/clock.h"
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

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

[[noreturn]] void die(const std::string& what) { throw std::runtime_error(what); }

const char* const program = "pr_oms_foms";
const std::vector<std::string> values = {"pe", "oe", "ne", "r2", "r3", "r4", "r5", "r6", "npe",
                                         "noe", "nne", "n57", "n58", "n59", "n60", "n61", "n62"};

std::string code(std::size_t n) {
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    return {digits[(n + 1) / 36 % 36], digits[(n + 1) % 36]};
}

// The records in an order unlike the index's: department by department,
// organisations and insurers shuffled inside.
void write_st(const fs::path& file, std::uint32_t records, std::size_t organisations) {
    std::vector<xbase::FieldSpec> fields = {{"n4", 'C', 2, 0}, {"n1", 'C', 2, 0}, {"otd_cod", 'C', 3, 0}, {"kateg", 'C', 1, 0}};
    for (const std::string& v : values) fields.push_back({v, 'N', 12, 2});
    for (const char* p : {"n2", "n3_start", "n3_end"}) fields.push_back({p, 'N', 4, 0});
    const xbase::Environment env;
    std::vector<std::uint8_t> header;
    std::vector<xbase::FieldDescriptor> descriptors;
    {
        auto t = xbase::Table::create(file, fields, env);
        descriptors = t->fields();
        const auto& h = t->header();
        header.assign(h.raw.begin(), h.raw.end());
        t->close();
    }
    auto field = [&](const std::string& name) {
        for (const auto& d : descriptors)
            if (xbase::equal_ignoring_case(d.name, name)) return d;
        die("no field " + name);
    };
    const std::size_t record_length = header[10] | (header[11] << 8);
    raw::RecordFile out(file, header, records);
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
        raw::put(rec.data(), field("n2"), "2026");
        raw::put(rec.data(), field("n3_start"), "   1");
        raw::put(rec.data(), field("n3_end"), "  11");
        out.add(rec);
    }
    out.finish();
}

struct Run {
    platform::TestUi ui;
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

double floor_run(const fs::path& st, const fs::path& index) {
    const xbase::Environment env;
    const auto t0 = Clock::now();
    auto t = xbase::Table::open(st, env);
    t->attach_index(index, db::st_order);
    t->go_top();
    const double s = since(t0);
    t->close();
    return s;
}

std::size_t rows_of(const fs::path& table) {
    const xbase::Environment env;
    return xbase::Table::open(table, env)->record_count();
}

}  // namespace

int main(int argc, char** argv) {
    fs::path dir;
    int runs = 3;
    std::uint32_t records = 1'000'000;
    std::size_t organisations = 800;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--dir") dir = next();
        else if (a == "--runs") runs = std::max(1, std::stoi(next()));
        else if (a == "--records") records = std::uint32_t(std::stoul(next()));
        else if (a == "--organisations") organisations = std::clamp<std::size_t>(std::stoul(next()), 1, 1295);
        else {
            std::fprintf(stderr, "usage: bench_fund_analysis [--dir DIR] [--runs N] [--records N] [--organisations N]\n");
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
        return ratio <= 2.0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_fund_analysis: %s\n", e.what());
        return 2;
    }
}
