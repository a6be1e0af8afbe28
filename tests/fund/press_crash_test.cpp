// A press of the fund killed at any of its file operations, in a program of
// its own: the next start through the frame of a run puts its change back
// and says so once, and every file below the database folder is as before
// the press; killed after the change's end, as after it.
#include "crash_presses.h"
#include "crash_sites.h"

#include "sections/press_faults.h"
#include "startup/frame_start.h"
#include "totals/total_steps.h"
#include "xbase/child_process.h"
#include "xbase/journal.h"
#include "xbase/power_cut.h"

#include <algorithm>
#include <fstream>
#include <set>

namespace {

using Files = std::map<std::string, std::string>;

const std::string notice = "НЕЗАВЕРШЕННАЯ ОПЕРАЦИЯ ОТМЕНЕНА: ";

// The fund's edition started on the installation and left at once; its
// boxes.
std::vector<platform::MessageBox> start(const startup::Folders& folders, xbase::Date today) {
    platform::TestUi ui;
    platform::FixedClock clock{{today, 9, 0, 0}};
    startup::Session s(ui, clock, folders, *startup::find_edition("pr_oms_foms"));
    fund::register_main_window(s);
    start_through_frame(s, ui, 2, "WW");
    return ui.boxes();
}

// A copy of an installation, which a test program then takes over.
struct Copy {
    Scratch scratch;
    startup::Folders folders;
    explicit Copy(const fs::path& installation) {
        fs::copy(installation, scratch.dir, fs::copy_options::recursive);
        folders = startup::Folders::under(scratch.dir);
    }
    fs::path journal() const { return folders.database / xbase::journal_name; }
};

// The press run in this process over a copy of the installation, for what
// its file operations and boxes tell.
template <class Look>
void run_here(const fs::path& installation, const CrashPress& press, const std::string& period, Look look) {
    Copy c(installation);
    platform::TestUi ui;
    platform::FixedClock clock{{{2020, 2, 10}, 9, 0, 0}};
    startup::Session s(ui, clock, c.folders, *startup::find_edition("pr_oms_foms"));
    ASSERT_TRUE(prepare_fund(s, period));
    for (platform::Answer a : press.answers) ui.answer_next(a);
    FileFaults faults;
    press.run(s);
    look(c, faults.log(), ui);
}

int run_press(const Copy& c, const CrashPress& press, const std::string& period, int n) {
    return run_child({PRESS_CRASH_CHILD, c.scratch.dir.string(), press.name, period, std::to_string(n)});
}

// What a change leaves beside the files: its journal, new and kept files.
std::vector<std::string> change_leftovers(const fs::path& db) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(db))
        if (xbase::change_file_name(e.path().filename().string()) || e.path().filename() == xbase::journal_name)
            out.push_back(e.path().string());
    return out;
}

// The press ended at its n-th operation: the next start says so once when
// the journal names the press (a journal made but not yet written covers
// nothing written), and leaves every file as before the press, or as after
// it when the change had already happened. Whether it was put back.
// The files as the engine's put-back leaves them: the register's copy, which
// every start makes afresh, aside.
Files without_register_copy(const Files& files) {
    Files out = files;
    out.erase("f_zor_eve0.dbf");
    return out;
}
Files register_copy_aside(const fs::path& root) {
    return without_register_copy(installation_files(startup::Folders::under(root)));
}

bool expect_put_back(const Copy& c, const CrashPress& press, int n, const Files& before, const Files& after,
                     xbase::Date today, std::set<std::string>& journals) {
    const std::string at = std::string(press.name) + " " + std::to_string(n);
    bool journal = false;
    {
        const auto read = xbase::JournalFile::open(c.folders.database);
        journal = read && read->state() == xbase::JournalFile::State::whole;
    }
    // Each journal a kill leaves is also put back twice, and killed during
    // its put-back and put back again.
    Scratch saved;
    const bool repeat = journal && journals.insert(read_file(c.journal())).second;
    if (repeat) copy_over(c.scratch.dir, saved.dir);
    const auto boxes = start(c.folders, today);
    const auto notices = std::count_if(boxes.begin(), boxes.end(), [](const auto& b) { return b.text.starts_with(notice); });
    EXPECT_EQ(notices, journal ? 1 : 0) << at;
    if (journal && !boxes.empty()) {
        EXPECT_EQ(boxes.front().text, notice + press.name) << at;
    }
    const Files now = installation_files(c.folders);
    if (journal || now != after) {
        EXPECT_EQ(differing(now, before), std::vector<std::string>{}) << at;
    }
    EXPECT_EQ(change_leftovers(c.folders.database), std::vector<std::string>{}) << at;
    if (repeat)
        expect_put_back_repeatable(
            saved.dir, c.scratch.dir, c.folders.database,
            [](const fs::path& root) { xbase::put_back_interrupted_change(startup::Folders::under(root).database); },
            register_copy_aside, without_register_copy(before), at);
    return journal;
}

// Each press of the table is a test of its own, so that they run side by
// side.
class PressCrash : public testing::TestWithParam<std::size_t> {};
std::string test_name(const testing::TestParamInfo<std::size_t>& info) {
    static const char* const names[] = {"IntoTheArchive", "FromTheArchive", "RegionTotal"};
    return names[info.param];
}

}  // namespace

TEST_P(PressCrash, APressKilledAtAnyFileOperationIsPutBackByTheNextStart) {
    const CrashPress& press = crash_presses()[GetParam()];
    FundAtWork site;
    three_organisations(site);
    ASSERT_EQ(start(site.folders, {2020, 2, 10}).size(), 1u) << "the farewell alone";
    const fs::path installation = site.scratch.dir;
    const Files before = installation_files(site.folders);
    {
        // A start changes nothing below the database folder.
        Copy c(installation);
        start(c.folders, {2020, 2, 10});
        EXPECT_EQ(differing(installation_files(c.folders), before), std::vector<std::string>{});
    }
    {
        Files after;
        {
            // What the press writes, as a start then finds it (the start
            // makes the register's copy afresh).
            Copy c(installation);
            ASSERT_EQ(run_press(c, press, january, 0), 0) << press.name;
            start(c.folders, {2020, 2, 10});
            after = installation_files(c.folders);
            EXPECT_NE(after, before) << press.name;
        }
        int n = 1, put_back = 0;
        std::set<std::string> journals;
        for (;; ++n) {
            Copy c(installation);
            const int status = run_press(c, press, january, n);
            if (status == 0) {
                start(c.folders, {2020, 2, 10});
                EXPECT_EQ(differing(installation_files(c.folders), after), std::vector<std::string>{}) << press.name;
                break;
            }
            ASSERT_EQ(status, FileFaults::exit_status) << press.name << " " << n;
            put_back += expect_put_back(c, press, n, before, after, {2020, 2, 10}, journals);
        }
        EXPECT_GT(put_back, 10) << press.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Fund, PressCrash, testing::Range(std::size_t(0), crash_presses().size()), test_name);

// The demonstration installation's fund at work, whose working set holds
// the month before its start period: its move into the archive ended at
// fifty of its file operations, spread from the first to the last.
TEST(DemoPressCrash, TheDemoFundsMoveKilledAtFiftyOfItsOperationsIsPutBack) {
    Scratch demo;
    tools::make_demo_install(demo.dir);
    const startup::Folders folders = startup::Folders::under(demo.dir);
    const xbase::Date today = xbase::system_date();
    ASSERT_EQ(start(folders, today).size(), 1u) << "the farewell alone";
    std::string period;
    {
        const xbase::Environment env;
        auto s_1_0 = xbase::Table::open(folders.database / "s_1_0.dbf", env, {.read_only = true, .lock = false});
        s_1_0->go_top();
        ASSERT_FALSE(s_1_0->eof());
        period = totals::period_of(s_1_0->record());
    }
    const CrashPress& press = *crash_press(fund::texts::n1_to_archive_button);
    const Files before = installation_files(folders);
    Files after;
    // The press's operations, counted in a run of this process.
    int operations = 0;
    run_here(demo.dir, press, period, [&](const Copy&, const std::vector<FileFaults::Op>& log, const platform::TestUi& ui) {
        operations = int(log.size());
        EXPECT_EQ(ui.boxes().back().text, "ЗАПРОС ОБРАБОТАН УСПЕШНО:");
    });
    ASSERT_GT(operations, 49);
    {
        Copy c(demo.dir);
        ASSERT_EQ(run_press(c, press, period, 0), 0);
        start(c.folders, today);
        after = installation_files(c.folders);
        EXPECT_NE(after, before);
    }
    int put_back = 0;
    std::set<std::string> journals;
    for (int k = 0; k < 50; ++k) {
        const int n = 1 + k * (operations - 1) / 49;
        Copy c(demo.dir);
        ASSERT_EQ(run_press(c, press, period, n), FileFaults::exit_status) << n;
        put_back += expect_put_back(c, press, n, before, after, today, journals);
    }
    EXPECT_GT(put_back, 10);
}

// One group of the batch intake killed at each of its file operations: the
// next start puts it back, and the intake run again to the end takes each
// package in once, stored once, kept once and gone from the import folder,
// as a run that was never killed leaves them.
TEST(IntakeCrash, AGroupKilledAnywhereIsTakenInOnceWhenItRunsAgain) {
    const CrashPress& press = intake_press();
    FundAtWork site;
    three_packages(site);
    ASSERT_EQ(start(site.folders, {2020, 2, 10}).size(), 1u) << "the farewell alone";
    const fs::path installation = site.scratch.dir;
    const Files before = installation_files(site.folders);
    Files after;
    {
        Copy c(installation);
        ASSERT_EQ(run_press(c, press, february, 0), 0);
        start(c.folders, {2020, 2, 10});
        after = installation_files(c.folders);
        std::size_t kept = 0, waiting = 0;
        for (const auto& [name, bytes] : after) {
            kept += name.starts_with("INP/ARX/OMS_088_");
            waiting += name.starts_with("import/OMS_088_");
        }
        EXPECT_EQ(kept, 3u);
        EXPECT_EQ(waiting, 0u);
    }
    int n = 1, put_back = 0;
    std::set<std::string> journals;
    for (;; ++n) {
        Copy c(installation);
        const int status = run_press(c, press, february, n);
        if (status == 0) break;
        ASSERT_EQ(status, FileFaults::exit_status) << n;
        put_back += expect_put_back(c, press, n, before, after, {2020, 2, 10}, journals);
        ASSERT_EQ(run_press(c, press, february, 0), 0) << n;
        start(c.folders, {2020, 2, 10});
        EXPECT_EQ(differing(installation_files(c.folders), after), std::vector<std::string>{}) << "run again after " << n;
    }
    EXPECT_GT(put_back, 10);
}

// A start killed at each of its file operations while it puts a change
// back: the next start puts it back again, and between the two the notice
// is shown at least once; every file is as before the press.
TEST(StartCrash, AStartKilledDuringItsPutBackPutsItBackAgainAndSaysSoAtLeastOnce) {
    const CrashPress& press = *crash_press(fund::texts::n1_to_archive_button);
    FundAtWork site;
    three_organisations(site);
    ASSERT_EQ(start(site.folders, {2020, 2, 10}).size(), 1u) << "the farewell alone";
    const Files before = installation_files(site.folders);
    // The press killed as its journal is to go: every write point written.
    int removal = 0;
    run_here(site.scratch.dir, press, january, [&](const Copy& c, const std::vector<FileFaults::Op>& log, const platform::TestUi&) {
        for (std::size_t k = 0; k < log.size() && !removal; ++k)
            if (log[k].op == xbase::FileOp::remove && log[k].path == c.journal()) removal = int(k) + 1;
    });
    ASSERT_GT(removal, 0);
    Copy killed(site.scratch.dir);
    ASSERT_EQ(run_press(killed, press, january, removal), FileFaults::exit_status);
    ASSERT_TRUE(fs::exists(killed.journal()));
    auto notices = [](const std::vector<std::string>& texts) {
        return std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t == notice + fund::texts::n1_to_archive_button; });
    };
    int m = 1;
    for (;; ++m) {
        Copy c(killed.scratch.dir);
        const fs::path boxes = c.scratch.dir.string() + ".boxes";
        const int status = run_child({PRESS_CRASH_CHILD, c.scratch.dir.string(), "start", boxes.string(), std::to_string(m)});
        std::vector<std::string> shown;
        {
            std::ifstream in(boxes);
            for (std::string line; std::getline(in, line);) shown.push_back(line);
        }
        fs::remove(boxes);
        if (status == 0) break;
        ASSERT_EQ(status, FileFaults::exit_status) << m;
        // Killed once the journal was gone: the put-back was done.
        const bool done = !fs::exists(c.journal());
        std::vector<std::string> again;
        for (const auto& b : start(c.folders, {2020, 2, 10})) again.push_back(b.text);
        EXPECT_GE(notices(shown) + notices(again), 1) << "killed at " << m;
        EXPECT_EQ(differing(installation_files(c.folders), before), std::vector<std::string>{}) << m;
        EXPECT_EQ(change_leftovers(c.folders.database), std::vector<std::string>{}) << m;
        if (done) break;
    }
    EXPECT_GT(m, 10);
}
