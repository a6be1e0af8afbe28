// A change over several files: after a failed write, a refusal or a kill the
// files hold what they held before the press, after its end what the press
// writes without a change; the journal reaches the disk before what it
// puts back is written.
#include "change_press.h"
#include "child_process.h"
#include "file_faults.h"
#include "journal_order.h"
#include "power_cut.h"
#include "scratch.h"
#include "xbase/error.h"
#include "xbase/journal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

using namespace xbase;

namespace {

// A database folder with the press's tables open.
struct Site {
    Scratch s;
    Environment env = test_environment();
    WorkAreas areas{env};
    explicit Site(bool changes_off = false) {
        env.changes_off = changes_off;
        make_change_fixture(s.dir, env);
        open_press_tables(areas, s.dir);
    }
    fs::path journal() const { return s.dir / journal_name; }
    // The new and kept files of a change left in the folder.
    std::vector<std::string> change_files() const {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(s.dir))
            if (change_file_name(e.path().filename().string()) || e.path().filename() == journal_name)
                out.push_back(e.path().lexically_relative(s.dir).string());
        return out;
    }
    // The own names of what the press writes.
    std::vector<fs::path> written() const {
        return {s / "c_1.dbf", s / "c_2.dbf", s / "c_3.dbf", s.dir / "INP" / "ARX" / "OMS_088_01.ZIP",
                s.dir / "INP" / "notes.txt", s.dir / "INP" / "extract.txt"};
    }
};

const std::vector<std::string> none;

// Whether the log holds the journal's removal: a fault after it met the
// change past its commit point.
bool journal_removed(const std::vector<FileFaults::Op>& log, const fs::path& journal) {
    return std::any_of(log.begin(), log.end(), [&](const auto& op) { return op.op == FileOp::remove && op.path == journal; });
}

// What the press leaves with its change on and off.
std::map<std::string, std::string> after_press(bool changes_off) {
    Site site(changes_off);
    run_press(site.areas, site.s.dir);
    site.areas.close_all();
    return files_below(site.s.dir);
}

}  // namespace

TEST(Change, AFailedWriteOrSyncInsideThePressPutsEveryFileBackAtOnce) {
    const auto after = after_press(false);
    const struct {
        const char* what;
        void (FileFaults::*arm)(int);
    } kinds[] = {{"write", nullptr}, {"sync", &FileFaults::fail_sync}};
    for (const auto& k : kinds) {
        int n = 1;
        for (;; ++n) {
            Site site;
            const auto before = files_below(site.s.dir);
            Table* s1 = site.areas.table(1);
            const std::uint64_t id = s1->contents_id();
            FileFaults faults;
            if (k.arm) {
                (faults.*k.arm)(n);
            } else {
                faults.fail_write(n);
            }
            std::string error;
            try {
                run_press(site.areas, site.s.dir);
            } catch (const Error& e) {
                error = e.what();
            }
            faults.mend();
            if (error.empty()) {
                site.areas.close_all();
                EXPECT_EQ(differing(files_below(site.s.dir), after), none) << k.what << " " << n << ": the press completed";
                break;
            }
            const std::string at = std::string(k.what) + " " + std::to_string(n) + ": " + error;
            if (journal_removed(faults.before_fault(), site.journal())) {
                // The folder's sync after the commit point: the press has
                // happened, and the run writes nothing more.
                EXPECT_EQ(error, site.s.dir.string() + ": ПАПКА НЕ ЗАПИСЫВАЕТСЯ НА ДИСК: ОШИБКА ВВОДА-ВЫВОДА");
                EXPECT_EQ(site.env.writes_stopped, "ОПЕРАЦИЯ ЗАПИСАНА: " + std::string(test_press) + "\n" + error +
                                                       "\nЗАПИСЬ НЕВОЗМОЖНА ДО ПЕРЕЗАПУСКА ПРОГРАММЫ");
                site.areas.close_all();
                EXPECT_EQ(differing(files_below(site.s.dir), after), none) << at;
                EXPECT_FALSE(fs::exists(site.journal())) << at;
                EXPECT_THROW(Change(site.env, site.s.dir, test_press), Error) << at;
                continue;
            }
            EXPECT_EQ(differing(files_below(site.s.dir), before), none) << at;
            EXPECT_EQ(site.change_files(), std::vector<std::string>{}) << at;
            const auto names = site.written();
            EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                                    [&](const fs::path& p) { return error.starts_with(p.string() + ": "); }))
                << at;
            // The same table in its area, read again, its order rebuilt.
            ASSERT_EQ(site.areas.table(1), s1) << at;
            EXPECT_NE(s1->contents_id(), id) << at;
            EXPECT_EQ(s1->record_count(), 3u) << at;
            EXPECT_TRUE(s1->seek("03")) << at;
            EXPECT_FALSE(s1->seek("09")) << at;
            EXPECT_FALSE(Change::open_in(site.env)) << at;
            // The run goes on: the next press completes.
            site.areas.close_all();
            open_press_tables(site.areas, site.s.dir);
            run_press(site.areas, site.s.dir);
            site.areas.close_all();
            EXPECT_EQ(differing(files_below(site.s.dir), after), none) << at;
        }
        EXPECT_GT(n, 3) << k.what;
    }
}

TEST(Change, WithoutAFailureThePressWritesWhatItWritesWithChangesSwitchedOff) {
    const auto with = after_press(false), without = after_press(true);
    EXPECT_EQ(differing(with, without), none);
    Site site;
    EXPECT_NE(with, files_below(site.s.dir)) << "the press changes something";
    EXPECT_EQ(with.at("INP/notes.txt"), "the notes after");
    EXPECT_EQ(with.at("INP/ARX/OMS_088_01.ZIP"), "the package");
    EXPECT_FALSE(with.contains("INP/extract.txt"));
}

TEST(Change, EveryTableWriteFollowsTheSyncOfItsEntryAndTheJournalIsSyncedOncePerWritePoint) {
    Site site;
    const auto before = files_below(site.s.dir);
    FileFaults faults;
    // Before its first write point the press has written nothing of its own.
    bool checked = false;
    faults.before = [&](const FileFaults::Op& op) {
        if (!checked && op.path == site.journal()) {
            checked = true;
            auto now = files_below(site.s.dir);
            EXPECT_EQ(differing(now, before), none) << "held in memory, flushed or not";
        }
    };
    run_press(site.areas, site.s.dir);
    ASSERT_TRUE(checked);
    const auto& log = faults.log();
    const auto names = site.written();
    auto own = [&](const fs::path& p) { return std::find(names.begin(), names.end(), p) != names.end(); };
    int journal_syncs = 0, folder_syncs = 0;
    bool journal_written = false, synced_since = false;
    for (const auto& op : log) {
        if (op.path == site.journal()) {
            if (op.op == FileOp::write) journal_written = true, synced_since = false;
            if (op.op == FileOp::sync) ++journal_syncs, synced_since = true;
            continue;
        }
        if (op.op == FileOp::sync_folder && op.path == site.s.dir && journal_syncs == 1) ++folder_syncs;
        const bool changes_own = ((op.op == FileOp::write || op.op == FileOp::truncate || op.op == FileOp::remove) &&
                                  own(op.path)) ||
                                 ((op.op == FileOp::rename || op.op == FileOp::link) && own(op.to));
        if (changes_own) {
            EXPECT_TRUE(journal_written && synced_since) << int(op.op) << " " << op.path << " " << op.to;
        }
    }
    EXPECT_EQ(journal_syncs, 3) << "a table's close, a read by path, the end";
    // An old file goes, or is renamed over, only once its link is synced.
    EXPECT_EQ(journal_order(log, site.journal()).unkept, std::vector<std::string>{});
    EXPECT_GE(folder_syncs, 1) << "the folder after the journal was made";
    EXPECT_FALSE(fs::exists(site.journal()));
    EXPECT_EQ(site.change_files(), std::vector<std::string>{}) << "the kept files go after the commit";
}

TEST(Change, ARefusalThatIsNoWriteFailurePutsTheChangeBackWhenItIsLeft) {
    for (int refuse_after : {1, 2}) {
        Site site;
        const auto before = files_below(site.s.dir);
        Table* s2 = site.areas.table(2);
        EXPECT_THROW(run_press(site.areas, site.s.dir, refuse_after), std::runtime_error);
        EXPECT_EQ(differing(files_below(site.s.dir), before), none) << refuse_after;
        EXPECT_EQ(site.change_files(), std::vector<std::string>{}) << refuse_after;
        EXPECT_EQ(site.areas.table(2), s2);
        EXPECT_EQ(s2->record_count(), 2u) << "the pack is undone in memory too";
        EXPECT_TRUE(s2->record(1).deleted());
    }
}

TEST(Change, ANestedChangeIsPartOfTheOpenOneAndAFileReadByItsPathIsAWritePoint) {
    Site site;
    const auto before = files_below(site.s.dir);
    {
        Change outer(site.env, site.s.dir, test_press);
        {
            Change inner(site.env, site.s.dir, "другая");
            add_section_record(*site.areas.table(2), "WW", "08", "20201 1 ", 8);
            site.areas.table(2)->commit();
            inner.commit();
        }
        EXPECT_EQ(differing(files_below(site.s.dir), before), none) << "the inner change's end writes nothing";
        // The table read by its path shows what the change holds.
        auto read = Table::open(site.s / "c_2.dbf", site.env, {.read_only = true, .lock = false});
        EXPECT_EQ(read->record_count(), 3u);
        EXPECT_TRUE(fs::exists(site.journal()));
    }
    EXPECT_EQ(differing(files_below(site.s.dir), before), none) << "the outer one was left without its commit";
    EXPECT_EQ(site.areas.table(2)->record_count(), 2u);
}

TEST(Change, APutBackThatFailsKeepsTheJournalStopsEveryWriteAndTheNextStartPutsItBack) {
    Site site;
    const auto before = files_below(site.s.dir);
    bool told = false;
    site.env.on_writes_stopped = [&] { told = true; };
    FileFaults faults;
    // c_1 is written at the first write point; the write of c_3 after it
    // fails, and so does every write that would put c_1 back.
    faults.before = [&](const FileFaults::Op& op) {
        if (op.op == FileOp::write && op.path == site.s / "c_3.dbf") {
            faults.fail_writes_to(site.s / "c_1.dbf");
            faults.fail_write(1);
        }
    };
    try {
        run_press(site.areas, site.s.dir);
        ADD_FAILURE() << "the press completed";
    } catch (const Error& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with((site.s / "c_3.dbf").string() + ": ОШИБКА ЗАПИСИ")) << e.what();
    }
    faults.before = {};
    EXPECT_TRUE(told);
    EXPECT_TRUE(site.env.writes_stopped.starts_with(std::string("НЕЗАВЕРШЕННАЯ ОПЕРАЦИЯ НЕ ОТМЕНЕНА: ") + test_press + "\n"))
        << site.env.writes_stopped;
    EXPECT_TRUE(site.env.writes_stopped.ends_with("\nОНА БУДЕТ ОТМЕНЕНА ПРИ СЛЕДУЮЩЕМ ЗАПУСКЕ"));
    ASSERT_TRUE(fs::exists(site.journal()));
    faults.mend();
    faults.clear_log();
    // Nothing more is written: no change opens, no table takes a write, and
    // the areas close without a word.
    EXPECT_THROW(Change(site.env, site.s.dir, test_press), Error);
    Table& s2 = *site.areas.table(2);
    s2.go_to(2);
    s2.replace("lpu_cod", "10");
    EXPECT_THROW(s2.commit(), Error);
    EXPECT_NO_THROW(site.areas.close_all());
    EXPECT_EQ(faults.writes(), 0u);

    const auto put_back = put_back_interrupted_change(site.s.dir);
    ASSERT_TRUE(put_back);
    EXPECT_EQ(put_back->press, test_press);
    EXPECT_EQ(put_back->failure, "");
    EXPECT_EQ(differing(files_below(site.s.dir), before), none);
    EXPECT_FALSE(fs::exists(site.journal()));
}

TEST(Change, AJournalCutAtAnyLengthIsPutBackOrIgnoredNeverHalfApplied) {
    // The journal of the whole press, as it was before its removal.
    std::string whole;
    {
        Site site;
        FileFaults faults;
        faults.before = [&](const FileFaults::Op& op) {
            if (op.op == FileOp::remove && op.path == site.journal()) whole = read_file(site.journal());
        };
        run_press(site.areas, site.s.dir);
    }
    // Each journal read in a folder of its own.
    Scratch s;
    auto read = [&](std::string_view bytes) {
        write_file(s / journal_name, std::string(bytes));
        return *JournalFile::open(s.dir);
    };
    const JournalFile all = read(whole);
    ASSERT_EQ(all.state(), JournalFile::State::whole);
    ASSERT_EQ(all.write_points(), 3u);
    EXPECT_EQ(all.put_back_from(), 3u);
    std::vector<std::vector<JournalEntry>> points;
    for (std::size_t k = 0; k < 3; ++k) points.push_back(all.entries(k));
    ASSERT_GE(points[0].size() + points[1].size() + points[2].size(), 8u);
    for (std::size_t cut = 0; cut <= whole.size(); cut += 3) {
        const JournalFile part = read(std::string_view(whole).substr(0, cut));
        ASSERT_NE(part.state(), JournalFile::State::damaged) << "cut " << cut;
        if (part.state() == JournalFile::State::cut_head) continue;  // the head itself cut short
        EXPECT_EQ(part.press(), test_press);
        ASSERT_LE(part.write_points(), 3u);
        EXPECT_EQ(part.put_back_from(), part.write_points());
        for (std::size_t k = 0; k < part.write_points(); ++k) {
            const auto entries = part.entries(k);
            ASSERT_EQ(entries.size(), points[k].size()) << "cut " << cut;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                const JournalEntry &a = entries[i], &b = points[k][i];
                EXPECT_TRUE(a.kind == b.kind && a.path == b.path && a.offset == b.offset && a.bytes == b.bytes &&
                            a.length == b.length && a.header == b.header && a.old == b.old && a.kept == b.kept &&
                            a.staged == b.staged)
                    << "cut " << cut << ", write point " << k << ", entry " << i;
            }
        }
    }
    // A byte changed inside the last write point ignores it alone; inside an
    // earlier one, with a whole one after it, or inside the head with a
    // whole write point after it, the journal is damaged.
    const struct {
        const char* what;
        std::size_t at;
        JournalFile::State state;
        std::size_t points;
    } changed[] = {{"the last write point", whole.size() - 3, JournalFile::State::whole, 2},
                   {"the first write point", 4096 + 40, JournalFile::State::damaged, 0},
                   {"the head", 20, JournalFile::State::damaged, 0}};
    for (const auto& c : changed) {
        std::string bad = whole;
        bad[c.at] ^= 0x55;
        const JournalFile read_bad = read(bad);
        EXPECT_EQ(read_bad.state(), c.state) << c.what;
        if (c.state == JournalFile::State::whole) {
            EXPECT_EQ(read_bad.write_points(), c.points) << c.what;
        }
    }

    // Killed after the first write point's entries were synced and before
    // anything they cover was written: every cut of that journal puts the
    // folder back as it was.
    Site first;
    const auto before = files_below(first.s.dir);
    std::string synced;
    int syncs = 0;
    {
        FileFaults faults;
        faults.before = [&](const FileFaults::Op& op) {
            if (op.op == FileOp::sync && op.path == first.journal() && ++syncs == 1) synced = read_file(first.journal());
        };
        run_press(first.areas, first.s.dir);
    }
    ASSERT_FALSE(synced.empty());
    for (std::size_t cut = 0; cut <= synced.size(); cut += 7) {
        Site site;
        write_file(site.journal(), synced.substr(0, cut));
        const auto put_back = put_back_interrupted_change(site.s.dir);
        EXPECT_EQ(differing(files_below(site.s.dir), before), none) << "cut " << cut;
        EXPECT_FALSE(fs::exists(site.journal())) << "cut " << cut;
        if (put_back) {
            EXPECT_EQ(put_back->failure, "") << "cut " << cut;
        }
    }
}

TEST(Change, APressKilledAtAnyFileOperationIsPutBackByTheNextStart) {
    const auto after = after_press(false);
    std::set<std::string> journals;
    std::size_t repeated = 0;
    int n = 1;
    for (;; ++n) {
        Site site;
        site.areas.close_all();  // the child opens them
        const auto before = files_below(site.s.dir);
        const int status = run_child({CHANGE_CRASH_CHILD, "press", site.s.dir.string(), std::to_string(n)});
        if (status == 0) {
            EXPECT_EQ(differing(files_below(site.s.dir), after), none) << n;
            break;
        }
        ASSERT_EQ(status, FileFaults::exit_status) << n;
        const bool journal = fs::exists(site.journal());
        // Each journal a kill leaves is also put back twice, and killed
        // during its put-back and put back again.
        Scratch saved;
        if (journal && journals.insert(read_file(site.journal())).second) copy_over(site.s.dir, saved.dir);
        const auto put_back = put_back_interrupted_change(site.s.dir);
        EXPECT_EQ(put_back.has_value(), journal && put_back && !put_back->press.empty()) << n;
        if (put_back) {
            EXPECT_EQ(put_back->press, test_press) << n;
            EXPECT_EQ(put_back->failure, "") << n;
        }
        const auto now = files_below(site.s.dir);
        // No journal: killed before its first write point, or after its end.
        if (put_back || now != after) {
            EXPECT_EQ(differing(now, before), none) << n;
        }
        EXPECT_FALSE(fs::exists(site.journal())) << n;
        if (!fs::is_empty(saved.dir))
            repeated += expect_put_back_repeatable(
                saved.dir, site.s.dir, site.s.dir, [](const fs::path& root) { put_back_interrupted_change(root); }, files_below,
                put_back ? before : now, "killed at " + std::to_string(n));
    }
    EXPECT_GT(n, 20);
    EXPECT_GT(journals.size(), 2u);
    EXPECT_GT(repeated, 20u);
}

TEST(Change, ALockThatAnEndingProgramStillHoldsIsWaitedForWhenAsked) {
    Scratch s;
    Environment env = test_environment();
    make_section_table(s / "c_1.dbf", env)->close();
    for (const int patience : {0, 1000}) {
        std::thread holder([&] { run_child({CHANGE_CRASH_CHILD, "hold", (s / "c_1.dbf").string(), "500"}); });
        while (!fs::exists(s / "c_1.dbf.held")) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        env.lock_patience = std::chrono::milliseconds(patience);
        if (patience == 0) {
            EXPECT_THROW(Table::open(s / "c_1.dbf", env, {OpenMode::exclusive}), Error);
        } else {
            EXPECT_NO_THROW(Table::open(s / "c_1.dbf", env, {OpenMode::exclusive}));
        }
        holder.join();
        fs::remove(s / "c_1.dbf.held");
    }
}

// A table made inside a change is a new file until a write point renames it
// over any spelling of its name; a put-back takes it away again.
TEST(Change, ATableMadeInsideAChangeReplacesItsNameOnlyAtAWritePoint) {
    const struct {
        const char* what;
        const char* existing;  // a spelling already there, or none
        bool commit;
    } cases[] = {{"new, committed", nullptr, true},
                 {"new, put back", nullptr, false},
                 {"over another spelling, committed", "NEW.DBF", true},
                 {"over another spelling, put back", "NEW.DBF", false}};
    for (const auto& c : cases) {
        Scratch s;
        Environment env = test_environment();
        if (c.existing) write_file(s / c.existing, "the old table");
        const auto before = files_below(s.dir);
        std::unique_ptr<Table> t;
        {
            Change change(env, s.dir, test_press);
            t = make_section_table(s / "new.dbf", env);
            add_section_record(*t, "WW", "01", "20201 1 ", 1);
            t->commit();
            EXPECT_EQ(differing(files_below(s.dir), before), none) << c.what;
            if (c.commit) change.commit();
        }
        if (!c.commit) {
            EXPECT_EQ(differing(files_below(s.dir), before), none) << c.what;
            EXPECT_EQ(t->record_count(), 0u) << c.what;
            continue;
        }
        t->close();
        const auto files = files_below(s.dir);
        EXPECT_EQ(files.size(), 1u) << c.what;
        ASSERT_TRUE(files.contains("new.dbf")) << c.what;
        Scratch plain;
        auto without = make_section_table(plain / "new.dbf", env);
        add_section_record(*without, "WW", "01", "20201 1 ", 1);
        without->close();
        EXPECT_EQ(files.at("new.dbf"), read_file(plain / "new.dbf")) << c.what;
    }
}

// A press that catches the failure and goes on writing writes nothing more
// through its change: no half of it reaches the files after the put-back.
TEST(Change, AfterAFailedWriteTheChangeRefusesEveryWriteUntilItIsLeft) {
    Site site;
    const auto before = files_below(site.s.dir);
    Table& c1 = *site.areas.table(1);
    {
        Change change(site.env, site.s.dir, test_press);
        add_section_record(c1, "WW", "04", "20201 1 ", 404);
        FileFaults faults;
        faults.fail_writes_to(site.s / "c_1.dbf");
        EXPECT_THROW(site.areas.commit_all(), Error);
        faults.mend();
        add_section_record(c1, "WW", "05", "20201 1 ", 405);
        try {
            c1.commit();
            ADD_FAILURE() << "a write into a failed change";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), (site.s / "c_1.dbf").string() + ": ОПЕРАЦИЯ ОТМЕНЕНА ПОСЛЕ ОШИБКИ ЗАПИСИ");
        }
        EXPECT_THROW(change.put_file(site.s.dir / "INP" / "notes.txt", "x"), Error);
        EXPECT_THROW(change.commit(), Error);
        EXPECT_EQ(c1.record_count(), 3u);
    }
    site.areas.close_all();
    EXPECT_EQ(differing(files_below(site.s.dir), before), none);
}

// A record first changed inside a change and not yet committed when the
// change ends is committed by its end, so that no write of the press comes
// after it; a record pending from before the change (a value typed in a
// window) is left as it was, for its own commit.
TEST(Change, ARecordFirstChangedInsideAChangeIsWrittenByItsEndAndOnePendingFromBeforeItStays) {
    Site site;
    Table& c1 = *site.areas.table(1);
    Table& c2 = *site.areas.table(2);
    const std::uint32_t count = c1.record_count();
    c2.go_to(2);
    c2.replace("str_02_3", money(77));  // typed before the press
    {
        Change change(site.env, site.s.dir, test_press);
        add_section_record(c1, "WW", "04", "20201 1 ", 404);
        add_section_record(c1, "WW", "05", "20201 1 ", 405);  // commits the one before
        FileFaults faults;
        change.commit();
        // Every write of the press precedes the journal's removal.
        const auto& log = faults.log();
        const auto removal = std::find_if(log.begin(), log.end(), [&](const auto& op) {
            return op.op == FileOp::remove && op.path == site.journal();
        });
        ASSERT_NE(removal, log.end());
        EXPECT_TRUE(std::none_of(removal, log.end(), [](const auto& op) { return op.op == FileOp::write; }));
    }
    EXPECT_EQ(c1.record_count(), count + 2);
    EXPECT_FALSE(c1.uncommitted());
    EXPECT_TRUE(c2.uncommitted()) << "the value typed before the press";
    {
        auto read = Table::open(site.s / "c_1.dbf", site.env, {.read_only = true, .lock = false});
        ASSERT_EQ(read->record_count(), count + 2);
        EXPECT_EQ(read->record(count + 2).number("str_01_3"), money(405));
        auto c2_read = Table::open(site.s / "c_2.dbf", site.env, {.read_only = true, .lock = false});
        EXPECT_EQ(c2_read->record(2).number("str_02_3"), money(0));
    }
    site.areas.close_all();
    auto read = Table::open(site.s / "c_2.dbf", site.env);
    EXPECT_EQ(read->record(2).number("str_02_3"), money(77));
}

// A plain file put new or removed inside a change is written or goes only
// at a write point, whatever spelling of its name the folder holds; a
// put-back brings the folder back as it was.
TEST(Change, APlainFilePutNewOrRemovedChangesTheFolderOnlyAtAWritePoint) {
    const struct {
        const char* what;
        const char* existing;  // a spelling already there, or none
        bool put, removed, removed_later, commit;  // later: after a write point
        std::vector<std::string> after;            // the folder's files at the end
    } cases[] = {
        {"removed, committed", "Extract.TXT", false, true, false, true, {}},
        {"removed, put back", "Extract.TXT", false, true, false, false, {"Extract.TXT"}},
        {"put new, committed", nullptr, true, false, false, true, {"extract.txt"}},
        {"put new, put back", nullptr, true, false, false, false, {}},
        {"put new, then removed", nullptr, true, true, false, true, {}},
        {"put new, written, then removed", nullptr, true, false, true, true, {}},
        {"put new, written, removed, put back", nullptr, true, false, true, false, {}},
        {"removed where nothing is", nullptr, false, true, false, true, {}},
    };
    for (const auto& c : cases) {
        Scratch s;
        Environment env = test_environment();
        if (c.existing) write_file(s / c.existing, "the old file");
        const auto before = files_below(s.dir);
        {
            Change change(env, s.dir, test_press);
            if (c.put) change.put_new_file(s / "extract.txt", "the new file");
            if (c.removed) change.remove_file(s / "extract.txt");
            // A new file waits under a name of the journal's own.
            EXPECT_EQ(differing(files_below(s.dir), before), none) << c.what;
            change.write_point();
            if (c.removed_later) change.remove_file(s / "extract.txt");
            if (c.commit) change.commit();
        }
        std::vector<std::string> names;
        for (const auto& [name, bytes] : files_below(s.dir)) names.push_back(name);
        EXPECT_EQ(names, c.after) << c.what;
        if (!names.empty()) {
            EXPECT_EQ(read_file(s / names[0]), c.put ? "the new file" : "the old file") << c.what;
        }
    }
}

// A journal in the folder is a change that no start has put back yet: no
// change opens over it, though no write was stopped.
TEST(Change, NoChangeOpensWhileAJournalIsInItsFolder) {
    Site site;
    write_file(site.journal(), "a journal");
    ASSERT_TRUE(site.env.writes_stopped.empty());
    try {
        Change change(site.env, site.s.dir, test_press);
        ADD_FAILURE() << "a change opened over a journal";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), site.journal().string() + ": ЗАПИСЬ НЕВОЗМОЖНА ДО ПЕРЕЗАПУСКА ПРОГРАММЫ");
    }
    EXPECT_EQ(read_file(site.journal()), "a journal");
}

// The commit point is the journal's name gone from its folder: a removal
// that fails while the journal is still there puts the change back, and
// one that removed it, whatever it said, leaves the change done.
TEST(Change, TheJournalsRemovalIsTheCommitPoint) {
    const auto after = after_press(false);
    for (const bool removed : {false, true}) {
        Site site;
        const auto before = files_below(site.s.dir);
        bool failed = false;
        set_file_hook([&](FileOp op, const fs::path& p, const fs::path&) {
            if (op != FileOp::remove || p != site.journal() || failed) return 0;
            failed = true;
            if (removed) fs::remove(p);
            return EIO;
        });
        std::string error;
        try {
            run_press(site.areas, site.s.dir);
        } catch (const Error& e) {
            error = e.what();
        }
        set_file_hook({});
        ASSERT_TRUE(failed) << removed;
        EXPECT_FALSE(fs::exists(site.journal())) << removed;
        EXPECT_EQ(site.change_files(), std::vector<std::string>{}) << removed;
        EXPECT_TRUE(site.env.writes_stopped.empty()) << removed;
        if (removed) {
            EXPECT_EQ(error, "") << "the change happened";
            site.areas.close_all();
            EXPECT_EQ(differing(files_below(site.s.dir), after), none);
        } else {
            EXPECT_TRUE(error.ends_with(": НЕ УДАЛЯЕТСЯ: ОШИБКА ВВОДА-ВЫВОДА\nОПЕРАЦИЯ ОТМЕНЕНА ПОСЛЕ ОШИБКИ ЗАПИСИ")) << error;
            EXPECT_EQ(error.find(journal_name), std::string::npos) << error;
            EXPECT_EQ(differing(files_below(site.s.dir), before), none);
        }
    }
}

// Every file a change writes lies inside its folder: one outside it is a
// fault of the program, refused before anything of it is written, and the
// change is put back.
TEST(Change, AFileOutsideItsFolderIsRefusedAsAFaultOfTheProgram) {
    Scratch elsewhere;
    const auto outside = [&] { return files_below(elsewhere.dir); };
    write_file(elsewhere / "notes.txt", "someone else's");
    {
        const auto env = test_environment();
        auto t = make_section_table(elsewhere / "c_9.dbf", env);
        add_section_record(*t, "WW", "01", "20201 1 ", 1);
        t->close();
    }
    const struct {
        const char* what;
        std::function<void(Change&, Site&)> write;
        fs::path named;
    } cases[] = {
        {"a record", [&](Change&, Site& site) {
             auto t = Table::open(elsewhere / "c_9.dbf", site.env, {OpenMode::exclusive});
             t->go_to(1);
             t->replace("str_01_3", money(5));
         }, elsewhere / "c_9.dbf"},
        {"a new table", [&](Change&, Site& site) { make_section_table(elsewhere / "c_8.dbf", site.env); },
         elsewhere / "c_8.dbf"},
        {"a plain file", [&](Change& c, Site&) { c.put_file(elsewhere / "notes.txt", "x"); }, elsewhere / "notes.txt"},
        {"a removal", [&](Change& c, Site&) { c.remove_file(elsewhere / "notes.txt"); }, elsewhere / "notes.txt"},
    };
    for (const auto& c : cases) {
        Site site;
        const auto before = files_below(site.s.dir), there = outside();
        try {
            Change change(site.env, site.s.dir, test_press);
            add_section_record(*site.areas.table(1), "WW", "04", "20201 1 ", 404);
            site.areas.commit_all();  // a write point: written, to be put back
            c.write(change, site);
            change.commit();
            ADD_FAILURE() << c.what << ": written";
        } catch (const Error& e) {
            ADD_FAILURE() << c.what << ": " << e.what();
        } catch (const std::logic_error& e) {
            EXPECT_EQ(std::string(e.what()), c.named.string() + ": ФАЙЛ ВНЕ ПАПКИ БАЗЫ ДАННЫХ") << c.what;
        }
        EXPECT_EQ(differing(files_below(site.s.dir), before), none) << c.what;
        EXPECT_EQ(differing(outside(), there), none) << c.what;
        EXPECT_FALSE(fs::exists(site.journal())) << c.what;
    }
}
