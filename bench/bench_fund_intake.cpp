// The fund's batch intake of 200 AES packages from the import folder, by an
// installation whose INP\ARX already keeps 12 000 packages, beside one 7z x
// process per package (started without a shell) extracting the same
// packages one after another; with the stages on their own: the key
// derivation, the read and checks of a package, the kept copies, the stores
// and the syncs.
//
//   bench_fund_intake [--dir DIR] [--packages N] [--kept N]
//
// Exits 0 when the goal (the intake at least 10x faster than the 7z
// extractions) is met, 1 when it is missed.

#include "timing.h"
#include "demo_install.h"

#include "exchange/loaders.h"
#include "exchange/package_readers.h"
#include "exchange/paths.h"
#include "exchange/pbkdf2.h"
#include "exchange/programs.h"
#include "exchange/zip_package.h"
#include "fund/batch_intake.h"
#include "fund/import_listing.h"

#include "db/index_families.h"
#include "platform/clock.h"
#include "platform/test_ui.h"
#include "startup/config.h"
#include "startup/preparation.h"
#include "platform/press.h"
#include "xbase/file_io.h"

#include "report_packages.h"
#include "work_folder.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves it to the program to declare this; it is handed to posix_spawnp so that 7z runs
// with the bench's own environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using timing::Clock;
using timing::since;
using timing::die;

using bench_packages::bytes_of;
using bench_packages::code;

// A password made for this run alone.
std::string throwaway_password() {
    // Twelve random bytes become twelve characters of a 32-letter alphabet. As 256 is a multiple
    // of 32, the remainder favours no letter; a byte of 45 gives index 13, the letter d.
    unsigned char r[12];
    if (RAND_bytes(r, sizeof r) != 1) die("no random bytes");
    std::string p;
    for (unsigned char c : r) p += "0123456789abcdefghijklmnopqrstuv"[c % 32];
    return p;
}

struct Site {
    fs::path root;
    startup::Folders folders;
};

// Builds a demo installation under root, sets its archive password and fills INP\ARX with kept
// files. These all hold the same bytes and differ in name alone. The reporting year reaches the
// disk when conf is closed at the return, so a Run may be built only afterwards.
Site make_site(const fs::path& root, const std::string& password, const std::string& kept_package, int kept) {
    tools::make_demo_install(root, tools::default_layouts_folder(), false);
    Site s{root, startup::Folders::under(root)};
    xbase::write_file_atomically(s.folders.program / "archive.conf",
                                 "archive_password = " + password + "\narchive_encryption = aes256\n", 0600);
    std::ofstream conf(s.folders.program / "pr_oms_foms.conf");
    conf << "reporting_year = 2020\n";
    // The packages of earlier months that the fund keeps.
    const fs::path arx = s.folders.database / "INP" / "ARX";
    for (int i = 0; i < kept; ++i) {
        char name[64];
        // The running number at the end keeps the names distinct, while days stop at 28 so that
        // every month has them. For i = 11999 the code is number 199, the month 1 + 11 = 12 and
        // the day 1 + 15 = 16, giving 20191216_011999.
        std::snprintf(name, sizeof name, "OMS_088_%s_2019%02d%02d_%06d.ZIP", code(i % 200).c_str(), 1 + i / 1000 % 12,
                      1 + i % 28, i);
        std::ofstream(arx / name, std::ios::binary) << kept_package;
    }
    return s;
}

// A started session on a site, ready for an intake. The session is built from ui and clock, so it
// is declared after them and destroyed before them.
struct Run {
    platform::TestUi ui;
    platform::FixedClock clock{{{2020, 2, 10}, 9, 0, 0}};
    std::unique_ptr<startup::Session> s;
    explicit Run(const Site& site) {
        s = std::make_unique<startup::Session>(ui, clock, site.folders, *startup::find_edition("pr_oms_foms"));
        exchange::register_exchange(*s);
        if (!startup::load_configuration(*s)) die("no configuration");
        s->app = startup::start_values(s->edition, s->config.reporting_year);
        s->current_folder = site.folders.database;
        if (!startup::prepare_tables(*s)) die("the tables were not prepared");
        s->app.kod0 = s->app.kod_fil = "WW";
        // The same three values, trailing blanks included, are passed to batch_intake in main.
        s->app.god00 = "2020", s->app.kvart00 = "1 ", s->app.mes00 = "2 ";
        // Boxes shown while the tables were prepared are dropped, so that main's look at the last
        // box can find only one that the intake itself put up.
        ui.clear();
    }
};

// One 7z process per package, started without a shell, one after another.
double extract_with_7z(const std::vector<fs::path>& files, const fs::path& out, const std::string& password) {
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    // Descriptors 1 and 2 are redirected in the child alone; the bench keeps its own output, and
    // printing to a terminal adds nothing to the time.
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    // Both strings live outside the loop because argv holds pointers into them. With no shell in
    // between, the path and password need no quoting.
    std::string pass = "-p" + password, to = "-o" + out.string();
    const auto t0 = Clock::now();
    for (const fs::path& f : files) {
        std::string file = f.string();
        // The -y answers 7z's questions in advance: main extracts into the same folder three
        // times, and a prompt about overwriting would otherwise stop the run.
        char* argv[] = {const_cast<char*>("7z"), const_cast<char*>("x"), const_cast<char*>("-y"), pass.data(), const_cast<char*>(to.c_str()),
                        file.data(), nullptr};
        pid_t pid;
        if (posix_spawnp(&pid, "7z", &quiet, nullptr, argv, environ) != 0) die("7z cannot be started");
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) die("7z failed on " + file);
    }
    const double t = since(t0);
    posix_spawn_file_actions_destroy(&quiet);
    return t;
}

// Copies rather than moves, since the intake has to leave the import folder empty while main needs
// the made packages again for the later rounds and the stages.
void put_packages(const std::vector<fs::path>& made, const fs::path& import) {
    for (const fs::path& p : made) fs::copy_file(p, import / p.filename(), fs::copy_options::overwrite_existing);
}

}  // namespace

int main(int argc, char** argv) {
    fs::path dir;
    int count = 200, kept = 12000;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A value is range-checked before ++i consumes it, so --packages 300 falls through to the
        // usage text and exit code 2.
        if (a == "--dir" && i + 1 < argc) dir = argv[++i];
        else if (a == "--packages" && i + 1 < argc && std::atoi(argv[i + 1]) > 0 && std::atoi(argv[i + 1]) <= 260) count = std::atoi(argv[++i]);
        else if (a == "--kept" && i + 1 < argc && std::atoi(argv[i + 1]) >= 0) kept = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: bench_fund_intake [--dir DIR] [--packages N (up to 260)] [--kept N]\n");
            return 2;
        }
    }
    int status = 0;
    try {
        const WorkFolder work(dir, "bench_fund_intake");
        const std::string password = throwaway_password();
        fs::create_directories(work.path() / "made");
        const std::vector<fs::path> made =
            bench_packages::make_packages(work.path() / "made", count, exchange::Encryption::aes256, password);
        const std::string one_package = bytes_of(made.front());
        // hardware_concurrency may return 0 when the number is unknown; the figure is only
        // printed.
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        std::printf("packages %d (AES-256, 3 members each), kept packages in INP\\ARX %d, cores %u\n", count, kept, cores);

        // The baseline.
        fs::create_directories(work.path() / "7z");
        // A start value that any real run beats. The minimum of the rounds is kept because other
        // work on the machine can only lengthen a run.
        double seven = 1e9;
        for (int r = 0; r < 3; ++r) seven = std::min(seven, extract_with_7z(made, work.path() / "7z", password));

        // The intake, best of three, each on a fresh installation.
        double intake = 1e9;
        // Each round needs its own installation: the one before has emptied its import folder and
        // filled its tables, and the record count below must equal count exactly.
        for (int r = 0; r < 3; ++r) {
            const Site site = make_site(work.path() / ("site" + std::to_string(r)), password, one_package, kept);
            put_packages(made, site.folders.database / "import");
            // The start-up is done before the clock is read, so only batch_intake is timed; the
            // checks on its result follow once the time is taken.
            Run run(site);
            const auto t0 = Clock::now();
            fund::batch_intake(*run.s, {"2020", "1 ", "2 "});
            const double t = since(t0);
            const auto boxes = run.ui.boxes();
            if (boxes.empty() || boxes.back().text != "ЗАПРОС ОБРАБОТАН УСПЕШНО:") die("the intake did not run through");
            if (run.s->areas.table(14)->record_count() != std::uint32_t(count)) die("not every package was stored");
            if (!fund::list_packages(site.folders.database / "import").empty()) die("packages left in the import folder");
            intake = std::min(intake, t);
        }

        // The stages on their own, on one thread.
        std::vector<unsigned char> salt(16, 7), key(66);
        const int members = 3 * count;
        auto t0 = Clock::now();
        for (int i = 0; i < members; ++i) exchange::pbkdf2_hmac_sha1(password, salt, 1000, key);
        const double ours = since(t0);
        // The same inputs through OpenSSL, as a yardstick for the program's own derivation.
        t0 = Clock::now();
        for (int i = 0; i < members; ++i)
            PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), salt.data(), int(salt.size()), 1000, EVP_sha1(), 66,
                              key.data());
        const double theirs = since(t0);

        // The import folder of this site gets no packages; the stages read them straight from
        // where they were made.
        const Site site = make_site(work.path() / "stages", password, one_package, kept);
        Run run(site);
        const auto settings = exchange::fund_load::read_settings(*run.s);
        if (!settings) die("no archive settings");
        std::vector<exchange::ReadPackage> read;
        t0 = Clock::now();
        {
            std::vector<exchange::PackageJob> jobs;
            for (const fs::path& p : made) jobs.push_back({p, p.filename().string()});
            // The results are kept for the stages below, which pair read[i] with made[i]; that
            // rests on take() handing packages over in the order of the jobs. The readers end with
            // the block, so their shutdown is timed too.
            exchange::PackageReaders one(std::move(jobs), *settings, 1);
            for (int i = 0; i < count; ++i) read.push_back(one.take());
        }
        const double checks = since(t0);
        t0 = Clock::now();
        {
            // The first list was moved into its readers, so it is built anew. Here the packages
            // taken are dropped, as only the time matters.
            std::vector<exchange::PackageJob> jobs;
            for (const fs::path& p : made) jobs.push_back({p, p.filename().string()});
            exchange::PackageReaders all(std::move(jobs), *settings, exchange::reader_count(made.size()));
            for (int i = 0; i < count; ++i) all.take();
        }
        const double checks_parallel = since(t0);
        t0 = Clock::now();
        // Construction and waiting are timed together, so the whole listing is counted wherever
        // the work is done.
        exchange::KeptCopies copies(*run.s);
        copies.holds("");  // waits for the listing
        const double listing = since(t0);
        // Every package in one press here: its end is the one journal sync.
        platform::Press press(*run.s, "ПРИЕМ всех  *.ZIP 146-Ф");
        t0 = Clock::now();
        for (int i = 0; i < count; ++i)
            exchange::keep_received(press, *run.s, read[std::size_t(i)].file.bytes, made[std::size_t(i)].filename().string(),
                                    &copies);
        const double keeping = since(t0);
        t0 = Clock::now();
        // Works on packages already read and checked by the single reader, so neither reading nor
        // decrypting falls into this time.
        for (const exchange::ReadPackage& r : read)
            if (!exchange::fund_load::store(press, *run.s, *r.checked.package, exchange::Storing::in_group))
                die("a store was refused");
        const double stores = since(t0);
        t0 = Clock::now();
        // Ends the press that the copies and stores above were made under. This cost comes once
        // for the whole run, so its row shows no time per package.
        press.commit();
        const double commit = since(t0);

        // Seconds spread over n pieces, in milliseconds: 0.6 s is 3 ms a package for 200 packages,
        // and 1 ms a member for their 600 members.
        auto ms = [](double s, int n) { return 1000 * s / n; };
        std::printf("\n  %-58s %9s %12s\n", "operation", "seconds", "ms a package");
        std::printf("  %-58s %9.3f %12.2f\n", "7z x, one process a package (best of 3)", seven, ms(seven, count));
        std::printf("  %-58s %9.3f %12.2f\n", "batch intake, storing included (best of 3)", intake, ms(intake, count));
        std::printf("\n  stages on their own\n");
        std::printf("  %-58s %9.3f %12.3f  (%.3f ms a member)\n", "key derivation, ours, one thread", ours, ms(ours, count), ms(ours, members));
        std::printf("  %-58s %9.3f %12.3f  (%.3f ms a member)\n", "key derivation, PKCS5_PBKDF2_HMAC, one thread", theirs,
                    ms(theirs, count), ms(theirs, members));
        std::printf("  %-58s %9.3f %12.3f\n", "read, decrypt and check, one reader", checks, ms(checks, count));
        std::printf("  %-58s %9.3f %12.3f\n", ("read, decrypt and check, " + std::to_string(exchange::reader_count(made.size())) + " readers").c_str(),
                    checks_parallel, ms(checks_parallel, count));
        std::printf("  %-58s %9.3f\n", ("listing INP\\ARX once (" + std::to_string(kept) + " files)").c_str(), listing);
        std::printf("  %-58s %9.3f %12.3f\n", "kept copies written under the change's names", keeping, ms(keeping, count));
        std::printf("  %-58s %9.3f %12.3f\n", "stores and marks (3 sections, register), held", stores, ms(stores, count));
        std::printf("  %-58s %9.3f\n", "the change's end: journal, writes, renames, syncs", commit);

        const double ratio = seven / intake;
        // Judged on the unrounded ratio: 8 s against 0.5 s is 16x and met, while 9.96 prints as
        // 10.0x and is still missed.
        const bool met = ratio >= 10;
        std::printf("\n  goal: intake at least 10x faster than 7z: %.1fx %s\n", ratio, met ? "MET" : "MISSED");
        status = met ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_fund_intake: %s\n", e.what());
        // Keeps a run that broke off apart from a missed goal, which exits with 1.
        status = 2;
    }
    return status;
}
