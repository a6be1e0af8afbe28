// Report packages: checking and extracting 200 packages in-process, beside
// one 7z process per package extracting the same packages; and the fund's
// full load of the same packages (flushes included), beside the in-process
// extraction alone.
//
//   bench_packages [--packages N]
//
// Exits 0 when both goals are met, 1 when one is missed.

#include "timing.h"
#include "demo_install.h"

#include "exchange/loaders.h"
#include "exchange/package_check.h"
#include "exchange/package_names.h"
#include "exchange/paths.h"
#include "exchange/programs.h"
#include "exchange/zip_package.h"
#include "platform/press.h"

#include "db/index_families.h"
#include "platform/clock.h"
#include "platform/test_ui.h"
#include "startup/config.h"
#include "startup/preparation.h"
#include "xbase/file_io.h"

#include "report_packages.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using timing::Clock;
using timing::since;

using bench_packages::bytes_of;

// The password "demo" set here must match the one given to read_zip in extract_in_process and the
// -pdemo switch in extract_with_7z; changed in one place only, the encrypted packages would no
// longer open there.
std::vector<fs::path> make_packages(const fs::path& dir, int count, exchange::Encryption encryption) {
    return bench_packages::make_packages(dir, count, encryption, "demo");
}

// Stores of the current layout: every cell N(16,2).
std::vector<exchange::SectionTarget> current_stores() {
    // One target for each of the three sections: the table's name comes from family s, its columns
    // from the cells of form N-1. Only cells are listed, so key fields such as lpu_cod are not
    // among them.
    std::vector<exchange::SectionTarget> targets;
    for (int n = 1; n <= 3; ++n) {
        exchange::SectionTarget t{db::section_table(db::Family::s, n), {}};
        for (const db::Cell& c : db::section_layout(db::Form::n1, n).cells()) {
            const xbase::FieldSpec f = db::cell_field(c);
            t.cells.emplace_back(c.name, xbase::FieldDescriptor{f.name, f.type, f.width, f.decimals});
        }
        targets.push_back(std::move(t));
    }
    return targets;
}

// What a loader does before it writes its stores: read, check, extract.
double extract_in_process(const std::vector<fs::path>& files, const fs::path& out) {
    platform::TestUi ui;
    platform::FixedClock clock{{{2020, 2, 10}, 9, 0, 0}};
    platform::Session s(ui, clock, out);  // its tables' folder: `out`
    const xbase::Environment& env = s.environment;
    const auto stores = current_stores();
    // The session and the store descriptions are built before the clock starts, so only the work
    // on the packages and the final commit is timed.
    const auto t0 = Clock::now();
    // As a load writes its extract: by a press, ended once for them all.
    platform::Press press(s, "bench");
    for (const fs::path& f : files) {
        const auto name = exchange::bare_name(f.string());
        const auto read = exchange::read_zip(bytes_of(f), exchange::member_names(db::Form::n1), "demo", 64u << 20,
                                             exchange::Plain::refused);
        const auto checked = exchange::check_package(read, db::Form::n1, *name, env, stores);
        // A refusal ends the whole benchmark through main's catch, so a time is never reported for
        // a run that skipped a package.
        if (!checked.package) throw std::runtime_error("refused: " + checked.refusal);
        exchange::write_extract(press, out, checked.package->members);
    }
    // Commit comes before the time is taken, so its cost counts as part of the extraction.
    press.commit();
    return since(t0);
}

double extract_with_7z(const std::vector<fs::path>& files, const fs::path& out) {
    const auto t0 = Clock::now();
    // All packages hold the same three member names, so from the second one on 7z meets files
    // already there; -y lets it overwrite them without waiting for an answer. Starting a shell and
    // a process for each package is part of the measured time.
    for (const fs::path& f : files)
        if (std::system(("7z x -y -pdemo -o" + out.string() + " " + f.string() + " >/dev/null").c_str()) != 0)
            throw std::runtime_error("7z failed on " + f.string());
    return since(t0);
}

double load_all(const fs::path& root, const std::vector<fs::path>& files) {
    platform::TestUi ui;
    platform::FixedClock clock({{2020, 2, 10}, 9, 0, 0});
    startup::Folders folders = startup::Folders::under(root);
    startup::Session s(ui, clock, folders, *startup::find_edition("pr_oms_foms"));
    exchange::register_exchange(s);
    if (!startup::load_configuration(s)) throw std::runtime_error("no configuration");
    // start_values reads the reporting year from the configuration, so the configuration has to be
    // loaded first.
    s.app = startup::start_values(s.edition, s.config.reporting_year);
    s.current_folder = folders.database;
    if (!startup::prepare_tables(s)) throw std::runtime_error("the tables were not prepared");
    // These values repeat what make_packages writes into each record: insurer WW, year 2020,
    // quarter "1 " and month "2 ", blank-padded to two characters. Change both places together.
    s.app.kod0 = s.app.kod_fil = "WW";
    s.app.god00 = "2020";
    s.app.kvart00 = "1 ";
    s.app.mes00 = "2 ";
    xbase::Table& settings = *s.areas.table(16);
    const auto t0 = Clock::now();
    for (const fs::path& f : files) {
        // run_loader is given only the session and a program name, so each package's path is
        // handed over in field per6 of the first record of table 16.
        settings.go_top();
        settings.replace("per6", f.string());
        exchange::run_loader(s, "zagr_03_tfoms");
    }
    const double t = since(t0);
    // Checked after the clock has stopped: table 14 must hold exactly one record per package, or
    // the time would describe an incomplete load.
    if (s.areas.table(14)->record_count() != files.size()) throw std::runtime_error("not every package was stored");
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    // Package codes run from A0 to Z9, so names are distinct up to 260 packages: number 199 is T9,
    // but number 260 would be A0 again, as number 0 is.
    int count = 200;
    // The loop stops one short of the end so that argv[i + 1] exists; a trailing --packages
    // without a number leaves the count at 200.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--packages") count = std::atoi(argv[i + 1]);
    const fs::path dir = fs::temp_directory_path() / ("bench_packages_" + std::to_string(::getpid()));
    int status = 0;
    try {
        tools::make_demo_install(dir / "site", tools::default_layouts_folder(), false);
        bool met = true;
        std::printf("packages                      %d\n", count);
        std::vector<fs::path> aes;
        for (auto [e, label] : {std::pair{exchange::Encryption::aes256, "AES-256"},
                                std::pair{exchange::Encryption::traditional, "traditional"}}) {
            const fs::path in = dir / label;
            for (const char* sub : {"zips", "ours", "7z"}) fs::create_directories(in / sub);
            const auto files = make_packages(in / "zips", count, e);
            if (e == exchange::Encryption::aes256) aes = files;
            // Best of three, so that a first run's cold caches do not count.
            double ours = 1e9, seven = 1e9;
            for (int run = 0; run < 3; ++run) {
                ours = std::min(ours, extract_in_process(files, in / "ours"));
                seven = std::min(seven, extract_with_7z(files, in / "7z"));
            }
            // For example, 6 s for 7z against 0.5 s in-process gives 12x, which meets the goal;
            // over 200 packages the 0.5 s is printed as 2.50 ms each.
            const double speedup = seven / ours;
            std::printf("%-12s in-process check and extract %.3f s (%.2f ms a package); 7z %.3f s (%.2f ms); "
                        "%.1fx (goal: at least 10x) %s\n",
                        label, ours, 1000 * ours / count, seven, 1000 * seven / count, speedup,
                        speedup >= 10 ? "MET" : "MISSED");
            met = met && speedup >= 10;
            // The full load is timed once, for AES-256 only, and compared with the best extraction
            // time of the same files.
            if (e == exchange::Encryption::aes256) {
                const double load = load_all(dir / "site", files);
                const double ratio = load / ours;
                std::printf("%-12s full load through the loader %.3f s (%.2f ms a package); %.1fx the extraction "
                            "(goal: within 3x) %s\n",
                            label, load, 1000 * load / count, ratio, ratio <= 3 ? "MET" : "MISSED");
                met = met && ratio <= 3;
            }
        }
        status = met ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_packages: %s\n", e.what());
        // Status 2 keeps a run that broke off, such as on a refused package or a failing 7z, apart
        // from a missed goal.
        status = 2;
    }
    // With an error code remove_all reports a failed cleanup without throwing, which matters
    // outside the try block, and the status stands.
    std::error_code ec;
    fs::remove_all(dir, ec);
    return status;
}
