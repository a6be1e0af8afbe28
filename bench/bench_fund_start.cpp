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

#include "demo_install.h"

#include "db/index_families.h"
#include "db/keys.h"
#include "db/record_layouts.h"
#include "platform/clock.h"
#include "platform/test_ui.h"
#include "startup/config.h"
#include "startup/edition.h"
#include "startup/preparation.h"
#include "startup/session.h"
#include "xbase/code_page.h"
#include "xbase/table.h"

#include "plain_read.h"
#include "raw_records.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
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
using db::Family;

using Clock = std::chrono::steady_clock;

double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Caught in main, so that the temporary installation goes as well.
[[noreturn]] void die(const std::string& what) { throw std::runtime_error(what); }

const char* const program = "pr_oms_foms";
const int first_year = 2011, years = 10;
// The fund works in the year after the archive's last.
const platform::DateTime now{{first_year + years, 1, 20}, 9, 30, 0};

// ---- the archive's records

std::vector<std::string> organisation_codes(int organisations) {
    std::mt19937_64 rng(20261221);
    const char* a = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::vector<std::string> all;
    for (int i = 0; i < 36; ++i)
        for (int j = 0; j < 36; ++j)
            if (i || j) all.push_back({a[i], a[j]});
    std::shuffle(all.begin(), all.end(), rng);
    all.resize(std::size_t(organisations));
    // Submitted in code order, as the fund's lists are kept.
    std::sort(all.begin(), all.end());
    return all;
}

const std::vector<std::string> insurer_codes = {"58", "60", "61", "63", "64", "66", "67", "70"};

struct Filled {
    std::uint32_t records = 0;
    std::uint64_t bytes = 0;
};

// The empty table the demo made gives header and descriptors; the records
// are written straight into the file, a month of every code at a time.
Filled fill(const fs::path& path, const db::RecordLayout& layout, const std::vector<std::string>& codes,
            const std::string& smo, std::mt19937_64& rng) {
    const xbase::Environment env;
    std::vector<std::uint8_t> header;
    std::vector<xbase::FieldDescriptor> fields;
    std::uint16_t length;
    {
        auto t = xbase::Table::open(path, env, {xbase::OpenMode::exclusive});
        header = t->header().raw;
        fields = t->fields();
        length = t->header().record_length;
    }
    if (fields.size() != layout.full_count()) die(path.string() + ": not at the current layout");
    const std::uint32_t count = std::uint32_t(codes.size()) * 12 * years;

    auto find = [&](const char* name) -> const xbase::FieldDescriptor* {
        for (const auto& f : fields)
            if (strcasecmp(f.name.c_str(), name) == 0) return &f;
        return nullptr;
    };
    const auto *f_lpu = find("lpu_cod"), *f_god = find("god_0"), *f_kvart = find("kvart"), *f_mes = find("mes_0"),
               *f_ras = find("data_ras"), *f_smo = find("smo"), *f_ver = find("ver");
    if (!f_lpu || !f_god || !f_kvart || !f_mes || !f_ras || !f_ver) die(path.string() + ": a key field is missing");

    // Each code reports about the same sums every month; the year-to-date
    // cells add the months up.
    struct CellField {
        const xbase::FieldDescriptor* f;
        bool to_date;
    };
    std::vector<CellField> cells;
    for (const db::Cell& c : layout.cells())
        cells.push_back({find(c.name.c_str()), c.period == db::CellPeriod::year_to_date});
    std::vector<std::int64_t> base(codes.size() * cells.size());
    for (auto& b : base) b = rng() % 4 == 0 ? 0 : std::int64_t(std::pow(10.0, 4 + double(rng() % 5000) / 1000));
    std::vector<std::int64_t> to_date(base.size());

    const std::string ver = *xbase::encode(xbase::CodePage::cp1251, "V-1.3.6 от 08.06.2012");
    raw::RecordFile file(path, header, count);
    std::string rec(length, ' ');
    for (int year = first_year; year < first_year + years; ++year) {
        std::fill(to_date.begin(), to_date.end(), 0);
        for (int month = 1; month <= 12; ++month) {
            const std::string god = std::to_string(year), kvart = db::fixed(std::to_string((month - 1) / 3 + 1), 2),
                              mes = db::fixed(std::to_string(month), 2);
            for (std::size_t o = 0; o < codes.size(); ++o) {
                raw::put(rec.data(), *f_lpu, codes[o]);
                raw::put(rec.data(), *f_god, god);
                raw::put(rec.data(), *f_kvart, kvart);
                raw::put(rec.data(), *f_mes, mes);
                // Counted in the first days of the following month.
                const int day = 1 + int(rng() % 10);
                raw::put(rec.data(), *f_ras, (month == 12 ? xbase::Date{year + 1, 1, day} : xbase::Date{year, month + 1, day}).to_dbf());
                if (f_smo) raw::put(rec.data(), *f_smo, smo);
                raw::put(rec.data(), *f_ver, ver);
                for (std::size_t c = 0; c < cells.size(); ++c) {
                    const std::size_t k = o * cells.size() + c;
                    std::int64_t v = base[k] ? base[k] * (80 + std::int64_t(rng() % 41)) / 100 : 0;
                    to_date[k] += v;
                    raw::put(rec.data(), *cells[c].f, raw::money_text(cells[c].to_date ? to_date[k] : v, cells[c].f->width));
                }
                file.add(rec);
            }
        }
    }
    file.finish();
    return {count, header.size() + std::uint64_t(count) * length + 1};
}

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
    bool temporary = dir.empty();
    if (temporary) {
        std::string t = (fs::temp_directory_path() / "bench_fund_start.XXXXXX").string();
        if (!::mkdtemp(t.data())) {
            std::fprintf(stderr, "bench_fund_start: cannot make a work folder: %s\n", std::strerror(errno));
            return 2;
        }
        dir = t;
    }
    std::printf("bench_fund_start: installation in %s\n", dir.c_str());

    int status = 0;
    try {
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
        const auto lpu = organisation_codes(organisations);
        std::map<std::string, std::uint32_t> archive;
        std::uint32_t archive_records = 0;
        std::uint64_t archive_bytes = 0;
        std::printf("\narchive tables, %d years from %d (generator, not the engine)\n", years, first_year);
        for (Family f : {Family::t, Family::tt}) {
            const bool fund_form = f == Family::t;
            for (int n = 1; n <= 3; ++n) {
                const std::string name = db::section_table(f, n);
                const auto& layout = db::section_layout(fund_form ? db::Form::n1 : db::Form::n2, n);
                Filled r = fill(folders.database / (name + ".dbf"), layout, fund_form ? lpu : insurer_codes, "WW", rng);
                archive[name] = r.records;
                archive_records += r.records;
                archive_bytes += r.bytes;
                std::printf("  %-8s %6u records, %3zu fields, %7.2f MB\n", name.c_str(), r.records, layout.full_count(),
                            r.bytes / 1e6);
            }
        }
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
    if (temporary) {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    return status;
}
