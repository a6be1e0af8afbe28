// The fund's start-up preparation (presence check, layout tests, every table
// opened with fresh index files) over an installation whose archives hold
// ten years, set beside a plain read of the installation's table files.
//
//   bench_fund_start [--dir DIR] [--runs N] [--organisations N]
//
// --dir keeps the installation in DIR (it must not hold bd_oms yet); --runs
// sets how many preparations and plain reads the best is taken of (5), more
// for profiles; --organisations how many medical organisations report every
// month (600).
//
// Exits 0 when the goal is met, 1 when it is missed.

#include "timing.h"
#include "demo_install.h"

#include "platform/clock.h"
#include "platform/test_ui.h"
#include "startup/config.h"
#include "startup/edition.h"
#include "startup/preparation.h"
#include "startup/session.h"
#include "xbase/table.h"

#include "plain_read.h"
#include "ten_year_archive.h"
#include "work_folder.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <strings.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

using timing::Clock;
using timing::since;

using timing::die;

const char* const program = "pr_oms_foms";
using archive::first_year;
using archive::years;
// The fund works in the year after the archive's last.
const platform::DateTime now{{first_year + years, 1, 20}, 9, 30, 0};

// ---- the baseline

std::vector<fs::path> table_files(const fs::path& database) {
    std::vector<fs::path> out;
    for (const fs::path& dir : {database, database / "ARX"})
        for (const fs::directory_entry& e : fs::directory_iterator(dir))
            if (e.is_regular_file() && strcasecmp(e.path().extension().c_str(), ".dbf") == 0) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Every file through read() in 1 MiB chunks, every byte summed.
[[gnu::noinline]] double plain_read(const std::vector<fs::path>& files, std::uint64_t& checksum, std::uint64_t& bytes) {
    std::vector<char> buf(1 << 20);
    std::uint64_t sum = 0, total = 0;
    auto t0 = Clock::now();
    for (const fs::path& path : files) total += baseline::read_summing(path, buf, sum);
    double s = since(t0);
    checksum = sum;
    bytes = total;
    return s;
}

// ---- the preparation

struct Prepared {
    double seconds = 0;
    std::uint32_t records = 0;  // in every table the edition opened
    int tables = 0, orders = 0;
};

// Kept out of line so that profiles show the timed part on its own.
[[gnu::noinline]] bool timed_preparation(startup::Session& s) { return startup::check_presence(s) && startup::prepare_tables(s); }

Prepared prepare_once(const startup::Folders& folders, const startup::Edition& edition,
                      const std::map<std::string, std::uint32_t>& archive) {
    platform::TestUi ui;
    platform::FixedClock clock(now);
    // A fresh Session each time, so that every table is opened again.
    startup::Session s(ui, clock, folders, edition);
    if (!startup::load_configuration(s)) die("the configuration was refused");
    if (s.config.reporting_year != now.date.year) die("the configuration holds another reporting year");

    auto t0 = Clock::now();
    const bool ok = timed_preparation(s);
    Prepared p;
    p.seconds = since(t0);

    // The only box is the warning that the package copy is not in INP.
    const auto boxes = ui.boxes();
    if (!ok || boxes.size() != 1 || boxes[0].text.find("INP") == std::string::npos) {
        for (const auto& b : boxes) std::fprintf(stderr, "  box: %s | %s\n", b.text.c_str(), b.title.c_str());
        die("the preparation did not run through");
    }
    for (const startup::TableStep& t : edition.tables) {
        const xbase::Table* table = s.areas.table(t.area);
        if (!table) die(t.alias + " is not open");
        if (table->index_count() != int(t.indexes.size())) die(t.alias + " has not all its orders");
        if (auto it = archive.find(t.alias); it != archive.end() && it->second != table->record_count())
            die(t.alias + " does not hold the archive's records");
        p.records += table->record_count();
        p.orders += table->index_count();
        ++p.tables;
    }
    return p;
}

std::uint64_t folder_bytes(const fs::path& database, const char* extension) {
    std::uint64_t n = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(database))
        if (e.is_regular_file() && strcasecmp(e.path().extension().c_str(), extension) == 0) n += e.file_size();
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path dir;
    int runs_wanted = 5, organisations = 600;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--dir" && i + 1 < argc) dir = argv[++i];
        else if (a == "--runs" && i + 1 < argc && std::atoi(argv[i + 1]) > 0) runs_wanted = std::atoi(argv[++i]);
        else if (a == "--organisations" && i + 1 < argc && std::atoi(argv[i + 1]) > 0 && std::atoi(argv[i + 1]) < 36 * 36)
            organisations = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: bench_fund_start [--dir DIR] [--runs N] [--organisations N]\n");
            return 2;
        }
    }
    int status = 0;
    try {
        const WorkFolder work(dir, "bench_fund_start");
        dir = work.path();
        const startup::Edition* edition = startup::find_edition(program);
        if (!edition) die("no edition " + std::string(program));
        const startup::Folders folders = startup::Folders::under(dir);

        auto t0 = Clock::now();
        tools::make_demo_install(dir, {}, false);
        {
            std::ofstream conf(startup::edition_config_file(folders, *edition));
            conf << "# " << program << ", fund start-up benchmark\nreporting_year = " << now.date.year << "\n";
            if (!conf.flush()) die("cannot write the configuration");
        }
        std::mt19937_64 rng(20261221);
        const archive::Filled filled = archive::fill_archives(folders.database, archive::organisation_codes(organisations), rng);
        const std::map<std::string, std::uint32_t>& archive = filled.tables;
        const std::uint32_t archive_records = filled.records;
        const std::uint64_t archive_bytes = filled.bytes;
        std::printf("  written in %.2f s (with the demo installation)\n", since(t0));

        const auto files = table_files(folders.database);
        std::uint64_t checksum = 0, read_bytes = 0;
        // Every start but an installation's first meets the index files of
        // the start before, so one preparation goes untimed first. The reads
        // and the preparations take turns, so that a busy spell of the
        // machine falls on both.
        prepare_once(folders, *edition, archive);
        std::vector<double> reads;
        std::vector<Prepared> runs;
        for (int i = 0; i < runs_wanted; ++i) {
            reads.push_back(plain_read(files, checksum, read_bytes));
            runs.push_back(prepare_once(folders, *edition, archive));
        }
        const double read_s = *std::min_element(reads.begin(), reads.end());
        const Prepared best = *std::min_element(runs.begin(), runs.end(),
                                                [](const Prepared& a, const Prepared& b) { return a.seconds < b.seconds; });

        std::printf("\n  %-60s %10s %10s %10s\n", "operation", "records", "MB", "seconds");
        std::printf("  %-60s %10u %10.2f %10.4f  %.0f MB/s, byte sum %016llx\n",
                    ("plain read() of " + std::to_string(files.size()) + " table files, 1 MiB chunks (best of " +
                     std::to_string(runs_wanted) + ")").c_str(),
                    best.records, read_bytes / 1e6, read_s, read_bytes / 1e6 / read_s, (unsigned long long)checksum);
        std::printf("  %-60s %10u %10.2f %10.4f  %d tables, %d index orders\n",
                    ("check_presence + prepare_tables (best of " + std::to_string(runs_wanted) + ")").c_str(), best.records,
                    read_bytes / 1e6, best.seconds, best.tables, best.orders);
        for (std::size_t i = 0; i < std::min<std::size_t>(runs.size(), 5); ++i)
            std::printf("  %-60s %10s %10s %10.4f  read %.4f\n", ("  run " + std::to_string(i + 1)).c_str(), "", "",
                        runs[i].seconds, reads[i]);
        std::printf("  archive tables: %u records, %.2f MB; index files written: %.2f MB\n", archive_records,
                    archive_bytes / 1e6, folder_bytes(folders.database, ".idx") / 1e6);

        const double ratio = best.seconds / read_s;
        const bool met = ratio <= 5;
        std::printf("\n  goal\n  %-60s %8.2fx   goal %-8s %s\n", "preparation / plain read", ratio, "<= 5x",
                    met ? "PASS" : "MISS");
        status = met ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_fund_start: %s\n", e.what());
        status = 2;
    }
    return status;
}
