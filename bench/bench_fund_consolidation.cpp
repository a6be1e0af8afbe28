// The fund's "РАСЧЕТ ЛПУ " over a working set of many organisations, and
// its "в АРХИВ ЛПУ" into the ten-year archive of bench_fund_start, each set
// beside its floor: one plain read of the tables it involves, one write,
// sync and rename of each table it empties or rewrites, and one write and
// sync of what it changes in each other table. Each press is one change;
// beside it, taking turns with it, the same press with changes switched
// off: the move both with its period new to the archive and with it
// archived already (the Yes that rewrites the archive tables).
//
//   bench_fund_consolidation [--dir DIR] [--runs N] [--organisations N] [--working N] [--failing-every N]
//
// --dir keeps the installation in DIR (it must not hold bd_oms yet; the
// fund's edition starts on it with DXV_ROOT=DIR once its configuration
// names the current year); --runs
// sets how many runs of each operation and of its floor the best is taken
// of (5); --organisations how many medical organisations the archive holds
// every month (600); --working how many of them report in the working set's
// month (170); --failing-every N makes every N-th of them fail one of the
// cross-section controls (10; 1 makes each fail).
//
// Exits 0 when every goal is met, 1 when one is missed.

#include "timing.h"
#include "demo_install.h"

#include "db/registers.h"
#include "db/work_area_map.h"
#include "fund/archives.h"
#include "fund/region_totals.h"
#include "platform/clock.h"
#include "platform/test_ui.h"
#include "sections/error_list.h"
#include "sections/section1_screen.h"
#include "sections/section_sheet.h"
#include "startup/config.h"
#include "startup/edition.h"
#include "startup/period.h"
#include "startup/preparation.h"
#include "startup/session.h"
#include "xbase/file_io.h"
#include "xbase/journal.h"

#include "plain_read.h"
#include "ten_year_archive.h"
#include "work_folder.h"

#include <QApplication>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using timing::Clock;
using timing::since;

using timing::die;

const char* const program = "pr_oms_foms";
// The fund works in the year after the archive's last, on its first month.
const platform::DateTime now{{archive::first_year + archive::years, 2, 10}, 9, 30, 0};

std::string bytes_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) die("cannot read " + p.string());
    return b;
}

void check(int r, const fs::path& p, const char* what) {
    if (r < 0) die(p.string() + ": " + what + ": " + std::strerror(errno));
}

// ---- the floor

// What an operation does to a table at least: it reads it; a table that it
// empties or rewrites is written anew, synced and renamed over the old one;
// a table that it changes is synced once, after what changed in it (the
// whole table, or the records appended and the header) is written in place
// unless it was written anew. The writes go to copies in the floor's own
// folder.
struct TableFloor {
    std::string file;
    bool rewritten = false;
    enum Change { none, whole, appended } change = none;
    std::string after;       // the table's bytes once the operation has run
    std::uint64_t from = 0;  // appended: where its new records begin
};

int open_for_writing(const fs::path& p, int flags) {
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0644);
    check(fd, p, "open");
    return fd;
}

void write_at(int fd, const fs::path& p, const std::string& bytes, std::uint64_t from, std::uint64_t to) {
    check(int(::pwrite(fd, bytes.data() + from, to - from, off_t(from))), p, "write");
}

[[gnu::noinline]] double floor_once(const fs::path& database, const fs::path& scratch, const std::vector<TableFloor>& tables,
                                    std::uint64_t& checksum) {
    std::vector<char> buf(1 << 20);
    std::uint64_t sum = 0;
    auto t0 = Clock::now();
    for (const TableFloor& t : tables) baseline::read_summing(database / t.file, buf, sum);
    for (const TableFloor& t : tables) {
        const fs::path target = scratch / t.file;
        if (t.rewritten) {
            const fs::path written = scratch / (t.file + ".new");
            const int fd = open_for_writing(written, O_TRUNC);
            write_at(fd, written, t.after, 0, t.after.size());
            check(::fsync(fd), written, "fsync");
            check(::close(fd), written, "close");
            check(::rename(written.c_str(), target.c_str()), target, "rename");
        }
        if (t.change == TableFloor::none) continue;
        const int fd = open_for_writing(target, 0);
        if (!t.rewritten && t.change == TableFloor::whole) write_at(fd, target, t.after, 0, t.after.size());
        if (!t.rewritten && t.change == TableFloor::appended) {
            write_at(fd, target, t.after, 0, 32);
            write_at(fd, target, t.after, t.from, t.after.size());
        }
        check(::fsync(fd), target, "fsync");
        check(::close(fd), target, "close");
    }
    const double s = since(t0);
    checksum = sum;
    return s;
}

// ---- the fund

struct Run {
    platform::TestUi ui;
    platform::FixedClock clock{now};
    std::unique_ptr<startup::Session> s;

    explicit Run(const startup::Folders& folders) {
        s = std::make_unique<startup::Session>(ui, clock, folders, *startup::find_edition(program));
        sections::register_section1_screens(*s);
        sections::register_error_list(*s);
        sections::register_section_sheets(*s);
        if (!startup::load_configuration(*s)) die("the configuration was refused");
        s->app = startup::start_values(s->edition, s->config.reporting_year);
        if (!startup::set_reporting_period(*s)) die("the period was refused");
        s->current_folder = folders.database;
        if (!startup::check_presence(*s) || !startup::prepare_tables(*s)) die("the preparation did not run through");
        startup::AppState& a = s->app;
        a.kod0 = a.kod_fil = "WW";
        a.naim0 = "ТФОМС";
        a.own = {a.kod0, a.naim0, a.adr0};
        ui.clear();
    }
    ~Run() {
        for (platform::Window* w : s->windows.open_windows()) delete w;
        s->areas.close_all();
    }
    xbase::Table& area(int n) { return *s->areas.table(n); }
    std::string boxes() const {
        std::string out;
        for (const auto& b : ui.boxes()) out += "\n  box: " + b.text + " | " + b.title;
        return out;
    }
};

[[gnu::noinline]] double timed_total(Run& r) {
    auto t0 = Clock::now();
    const bool built = fund::build_n1_region_total(*r.s);
    const double s = since(t0);
    if (!built) die("the region total was not built" + r.boxes());
    return s;
}

[[gnu::noinline]] double timed_move(Run& r) {
    auto t0 = Clock::now();
    totals::move_into_archive(*r.s, fund::lpu_archive_move());
    const double s = since(t0);
    if (r.ui.boxes().empty() || r.ui.boxes().back().text != "ЗАПРОС ОБРАБОТАН УСПЕШНО:") die("the move did not run through" + r.boxes());
    return s;
}

// The Yes to each question of a move into an archive that holds the period
// (after the three notices of the working set).
void yes_to_every_question(Run& r) {
    for (int i = 0; i < 3; ++i) r.ui.answer_next(platform::Answer::ok);
    for (int i = 0; i < 3; ++i) r.ui.answer_next(platform::Answer::yes);
}

// The working set's reports as organisations send them: section 1 agreeing
// with sections 2 and 3, so that the cross-section controls pass, but for
// every organisation whose place is a multiple of `failing_every`, whose
// section 2 is a rouble short of its section 1 (control 1 fails).
void agree(const fs::path& database, int failing_every) {
    const xbase::Environment env;
    auto open = [&](int n, xbase::OpenMode m) {
        return xbase::Table::open(database / (db::section_table(db::Family::s, n) + ".dbf"), env, {m});
    };
    auto one = open(1, xbase::OpenMode::exclusive);
    auto two = open(2, xbase::OpenMode::shared), three = open(3, xbase::OpenMode::shared);
    using xbase::Decimal;
    for (std::uint32_t r = 1; r <= one->record_count(); ++r) {
        // The generator writes every section's records in the same order.
        const xbase::Record s2 = two->record(r), s3 = three->record(r);
        one->go_to(r);
        const Decimal off = failing_every && r % std::uint32_t(failing_every) == 0 ? Decimal(100, 2) : Decimal(0, 2);
        const Decimal accepted = s2.number("str_10_8") + s2.number("str_15_8") + off;
        one->replace("str_06_3", accepted - one->number("str_07a_3") + one->number("str_07b_3") + one->number("str_07_3"));
        one->replace("str_08_3", s3.number("str_21_8") + s3.number("str_26_8") + one->number("str_09_3"));
        one->replace("str_04_3", accepted - one->number("str_01_3") - one->number("str_01a_3") + one->number("str_01b_3"));
    }
    for (auto* t : {one.get(), two.get(), three.get()}) t->close();
}

// The register holds every organisation of the archive.
void write_register(const fs::path& database, const std::vector<std::string>& codes) {
    const xbase::Environment env;
    auto t = xbase::Table::create(database / "f_zor_eve.dbf", db::f_zor_eve_fields(), env, xbase::OpenMode::exclusive);
    int n = 0;
    for (const std::string& code : codes) {
        t->append_blank();
        t->replace("lpu_cod", code);
        t->replace("lpu_name", "Медицинская организация " + code);
        t->replace("nom_por", xbase::Decimal::integer(++n));
        db::reset_submission_mark(*t);
    }
    t->close();
}

// A file synced, so that a later timed sync does not write what a copy left.
void sync_file(const fs::path& p) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    check(fd, p, "open");
    check(::fsync(fd), p, "fsync");
    check(::close(fd), p, "close");
}

struct Saved {
    fs::path folder;
    std::vector<std::string> files;
    void save(const fs::path& database) {
        fs::create_directories(folder);
        for (const std::string& f : files) fs::copy_file(database / f, folder / f, fs::copy_options::overwrite_existing);
    }
    void restore(const fs::path& database) const {
        for (const std::string& f : files) {
            fs::copy_file(folder / f, database / f, fs::copy_options::overwrite_existing);
            sync_file(database / f);
        }
    }
};

struct Measured {
    std::vector<double> runs, floors;
    double best() const { return *std::min_element(runs.begin(), runs.end()); }
    double floor() const { return *std::min_element(floors.begin(), floors.end()); }
};

// How an operation treats a table, for its floor.
struct Treated {
    std::string file;
    bool rewritten;
    TableFloor::Change change;
};

// The floor's tables with the bytes they hold after the operation.
std::vector<TableFloor> floor_tables(const fs::path& database, const std::map<std::string, std::uint64_t>& before,
                                     const std::vector<Treated>& tables) {
    std::vector<TableFloor> out;
    for (const Treated& t : tables) {
        TableFloor f{t.file, t.rewritten, t.change, {}, 0};
        if (t.rewritten || t.change != TableFloor::none) f.after = bytes_of(database / t.file);
        // An appended table's new records begin where the old file's end mark stood.
        if (t.change == TableFloor::appended) f.from = before.at(t.file) - 1;
        out.push_back(std::move(f));
    }
    return out;
}

void copy_into(const fs::path& database, const fs::path& scratch, const std::vector<TableFloor>& tables) {
    fs::create_directories(scratch);
    for (const TableFloor& t : tables)
        if (t.rewritten || t.change != TableFloor::none)
            fs::copy_file(database / t.file, scratch / t.file, fs::copy_options::overwrite_existing);
}

// A label filled with blanks to `width` characters, Cyrillic ones counted once.
std::string padded(const std::string& text, std::size_t width) {
    std::size_t chars = 0;
    for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
    return text + std::string(chars < width ? width - chars : 0, ' ');
}

void print(const char* what, const Measured& m, int runs) {
    std::printf("  %s %10.4f\n", padded(std::string(what) + " (best of " + std::to_string(runs) + ")", 62).c_str(), m.best());
    std::printf("  %s %10.4f\n", padded("  its floor (best of the same)", 62).c_str(), m.floor());
    for (std::size_t i = 0; i < m.runs.size(); ++i)
        std::printf("  %s %10.4f  floor %.4f\n", padded("    run " + std::to_string(i + 1), 62).c_str(), m.runs[i], m.floors[i]);
}

// The same press with changes switched off, its runs taking turns with the
// press's own.
void print_without(const char* what, const std::vector<double>& runs) {
    std::printf("  %s %10.4f\n", padded(std::string("  ") + what + ", changes off (best of the same)", 62).c_str(),
                *std::min_element(runs.begin(), runs.end()));
    for (std::size_t i = 0; i < runs.size(); ++i)
        std::printf("  %s %10.4f\n", padded("    run " + std::to_string(i + 1), 62).c_str(), runs[i]);
}

bool goal(const char* what, double ratio, double most) {
    const bool met = ratio <= most;
    char limit[32];
    std::snprintf(limit, sizeof limit, "<= %gx", most);
    std::printf("  %s %8.2fx   goal %-8s %s\n", padded(what, 62).c_str(), ratio, limit, met ? "PASS" : "MISS");
    return met;
}

double best(const std::vector<double>& runs) { return *std::min_element(runs.begin(), runs.end()); }

// What a change's journal came to in an untimed run: its size as it was
// removed and its syncs, seen through the file layer's hook.
struct JournalSeen {
    std::uintmax_t bytes = 0;
    int syncs = 0;
    JournalSeen() {
        xbase::set_file_hook([this](xbase::FileOp op, const fs::path& p, const fs::path&) {
            if (p.filename() != xbase::journal_name) return 0;
            if (op == xbase::FileOp::sync) ++syncs;
            if (op == xbase::FileOp::remove) bytes = fs::file_size(p);
            return 0;
        });
    }
    ~JournalSeen() { xbase::set_file_hook({}); }
    void print(const char* press) const {
        std::printf("  %s: its journal %ju bytes, synced %d time(s)\n", press, bytes, syncs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    fs::path dir;
    int runs_wanted = 5, organisations = 600, working = 170, failing_every = 10;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto number = [&](int& into, int most) {
            if (i + 1 >= argc || std::atoi(argv[i + 1]) <= 0 || std::atoi(argv[i + 1]) > most) return false;
            into = std::atoi(argv[++i]);
            return true;
        };
        if (a == "--dir" && i + 1 < argc) dir = argv[++i];
        else if (!((a == "--runs" && number(runs_wanted, 1000)) || (a == "--organisations" && number(organisations, 36 * 36 - 1)) ||
                   (a == "--working" && number(working, 36 * 36 - 1)) || (a == "--failing-every" && number(failing_every, 1000)))) {
            std::fprintf(stderr,
                         "usage: bench_fund_consolidation [--dir DIR] [--runs N] [--organisations N] [--working N] "
                         "[--failing-every N]\n");
            return 2;
        }
    }
    working = std::min(working, organisations);
    // The region total's screen opens at the end of the consolidation.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    int status = 0;
    try {
        const WorkFolder work(dir, "bench_fund_consolidation");
        dir = work.path();
        const startup::Edition& edition = *startup::find_edition(program);
        const startup::Folders folders = startup::Folders::under(dir);
        const fs::path& database = folders.database;
        tools::make_demo_install(dir, tools::default_layouts_folder(), false);
        {
            std::ofstream conf(startup::edition_config_file(folders, edition));
            conf << "# " << program << ", fund consolidation benchmark\nreporting_year = " << now.date.year << "\n";
            if (!conf.flush()) die("cannot write the configuration");
        }
        std::mt19937_64 rng(20261221);
        const auto codes = archive::organisation_codes(organisations);
        archive::fill_archives(database, codes, rng);
        write_register(database, codes);
        // The working set: the month after the archive's last, which the
        // archive does not hold yet.
        const std::vector<std::string> reporting(codes.begin(), codes.begin() + working);
        for (int n = 1; n <= 3; ++n)
            archive::fill(database / (db::section_table(db::Family::s, n) + ".dbf"), db::section_layout(db::Form::n1, n), reporting,
                          "WW", rng, {{now.date.year, 1}});
        agree(database, failing_every);
        // The last package's extract in INP, so that the fund's edition
        // starts on the installation that --dir keeps.
        for (int n = 1; n <= 3; ++n) {
            const fs::path extract = database / "INP" / (db::section_table(db::Family::r, n) + ".dbf");
            xbase::Table::create(extract, db::section_layout(db::Form::n1, n).fields(), {})->close();
            archive::fill(extract, db::section_layout(db::Form::n1, n), {reporting.back()}, "WW", rng, {{now.date.year, 1}});
        }
        std::printf("  working set: %d organisations of %d, January %d; every %d-th fails a control\n", working, organisations,
                    now.date.year, failing_every);

        const std::vector<std::string> moved = {"s_1_0.dbf", "s_2_0.dbf", "s_3_0.dbf", "t_1_0.dbf", "t_2_0.dbf",
                                                "t_3_0.dbf", "f_zor_eve.dbf", "ohib_oms.dbf"};
        Saved saved{dir / "saved", moved};
        saved.save(database);
        std::map<std::string, std::uint64_t> sizes;
        for (const std::string& f : moved) sizes[f] = fs::file_size(database / f);
        std::uint64_t checksum = 0;

        // "РАСЧЕТ ЛПУ ": the working set read, the register changed, the
        // region total's tables and ohib_oms emptied and filled again. One
        // run untimed first, whose outcome gives the floor its bytes.
        Measured total;
        std::vector<double> total_off;
        std::vector<TableFloor> total_floor;
        {
            Run r(folders);
            {
                const JournalSeen journal;
                timed_total(r);
                journal.print("\"РАСЧЕТ ЛПУ \"");
            }
            r.s->areas.commit_all();
            using C = TableFloor::Change;
            total_floor = floor_tables(database, sizes,
                                       {{"s_1_0.dbf", false, C::none}, {"s_2_0.dbf", false, C::none}, {"s_3_0.dbf", false, C::none},
                                        {"f_zor_eve.dbf", false, C::whole}, {"r_1_0.dbf", true, C::whole},
                                        {"r_2_0.dbf", true, C::whole}, {"r_3_0.dbf", true, C::whole},
                                        {"ohib_oms.dbf", true, C::whole}, {"prom_izm.dbf", false, C::whole}});
            copy_into(database, dir / "floor", total_floor);
            std::printf("  region total: %u failure records, %s\n", r.area(db::area::control_errors).record_count(),
                        r.ui.boxes().back().text.c_str());
            auto again = [&r](bool changes_off) {
                for (platform::Window* w : r.s->windows.open_windows()) delete w;
                r.ui.clear();
                r.s->environment.changes_off = changes_off;
                return timed_total(r);
            };
            for (int i = 0; i < runs_wanted; ++i) {
                total.floors.push_back(floor_once(database, dir / "floor", total_floor, checksum));
                total.runs.push_back(again(false));
                total_off.push_back(again(true));
            }
            if (r.area(db::area::n1_review[1]).record_count() != 1) die("no region total record");
        }
        saved.restore(database);

        // "в АРХИВ ЛПУ": the working set and ohib_oms rewritten, the archive
        // and the register changed. Each run on the tables as they were,
        // with its change and, in turn, with changes switched off; then the
        // same with the period archived already (the tables as the first
        // move left the archive), where the Yes to the three questions
        // rewrites the archive tables before the copy.
        const std::uint32_t archived = std::uint32_t(codes.size() * 120 + working);
        auto move_once = [&](bool changes_off, bool replacing, bool untimed = false) {
            Run r(folders);
            r.s->environment.changes_off = changes_off;
            if (replacing) yes_to_every_question(r);
            std::optional<JournalSeen> journal;
            if (untimed) journal.emplace();
            const double seconds = timed_move(r);
            if (journal) journal->print(replacing ? "\"в АРХИВ ЛПУ\", archived already" : "\"в АРХИВ ЛПУ\"");
            if (r.area(db::area::n1_archive[1]).record_count() != archived) die("the archive does not hold the moved records");
            r.s->areas.commit_all();
            return seconds;
        };
        using C = TableFloor::Change;
        Saved archive_after{dir / "archived", {"t_1_0.dbf", "t_2_0.dbf", "t_3_0.dbf"}};
        Measured move, replacing;
        std::vector<double> move_off, replacing_off;
        std::vector<TableFloor> move_floor, replacing_floor;
        for (int i = 0; i <= runs_wanted; ++i) {
            const double seconds = move_once(false, false, i == 0);
            if (i == 0) {
                move_floor = floor_tables(database, sizes,
                                          {{"s_1_0.dbf", true, C::none}, {"s_2_0.dbf", true, C::none}, {"s_3_0.dbf", true, C::none},
                                           {"t_1_0.dbf", false, C::appended}, {"t_2_0.dbf", false, C::appended},
                                           {"t_3_0.dbf", false, C::appended}, {"f_zor_eve.dbf", false, C::whole},
                                           {"ohib_oms.dbf", true, C::none}});
                archive_after.save(database);
            }
            saved.restore(database);
            if (i == 0) continue;  // the first run untimed
            copy_into(database, dir / "floor", move_floor);
            move.floors.push_back(floor_once(database, dir / "floor", move_floor, checksum));
            move.runs.push_back(seconds);
            move_off.push_back(move_once(true, false));
            saved.restore(database);
        }
        auto archived_already = [&] {
            saved.restore(database);
            archive_after.restore(database);
        };
        archived_already();
        for (int i = 0; i <= runs_wanted; ++i) {
            const double seconds = move_once(false, true, i == 0);
            if (i == 0)
                replacing_floor = floor_tables(database, sizes,
                                               {{"s_1_0.dbf", true, C::none}, {"s_2_0.dbf", true, C::none},
                                                {"s_3_0.dbf", true, C::none}, {"t_1_0.dbf", true, C::none},
                                                {"t_2_0.dbf", true, C::none}, {"t_3_0.dbf", true, C::none},
                                                {"f_zor_eve.dbf", false, C::whole}, {"ohib_oms.dbf", true, C::none}});
            archived_already();
            if (i == 0) continue;
            copy_into(database, dir / "floor", replacing_floor);
            replacing.floors.push_back(floor_once(database, dir / "floor", replacing_floor, checksum));
            replacing.runs.push_back(seconds);
            replacing_off.push_back(move_once(true, true));
            archived_already();
        }
        saved.restore(database);

        std::printf("\n  %-62s %10s\n", "operation", "seconds");
        print("\"РАСЧЕТ ЛПУ \" with its screen opened", total, runs_wanted);
        print_without("the same", total_off);
        print("\"в АРХИВ ЛПУ\" into the ten-year archive", move, runs_wanted);
        print_without("the same", move_off);
        print("\"в АРХИВ ЛПУ\", the period archived already, Yes", replacing, runs_wanted);
        print_without("the same", replacing_off);
        std::printf("  (byte sum of the last floor's read %016llx)\n", (unsigned long long)checksum);
        std::printf("\n  beside the goals\n");
        std::printf("  %s %8.2fx\n", padded("\"РАСЧЕТ ЛПУ \" / the same, changes off", 62).c_str(), total.best() / best(total_off));
        std::printf("  %s %8.2fx\n", padded("\"в АРХИВ ЛПУ\", archived already, Yes / its floor", 62).c_str(),
                    replacing.best() / replacing.floor());
        std::printf("\n  goals\n");
        bool met = goal("\"РАСЧЕТ ЛПУ \" / its floor", total.best() / total.floor(), 5);
        met &= goal("\"в АРХИВ ЛПУ\" / its floor", move.best() / move.floor(), 5);
        met &= goal("\"в АРХИВ ЛПУ\" / the same, changes off", move.best() / best(move_off), 3);
        met &= goal("\"в АРХИВ ЛПУ\", archived already, Yes / the same, changes off", replacing.best() / best(replacing_off), 3);
        status = met ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_fund_consolidation: %s\n", e.what());
        status = 2;
    }
    return status;
}
