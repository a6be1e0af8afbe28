#pragma once
// A press met by every failure of the disk, one at a time: the N-th write,
// and apart from it the N-th sync, of the press fails, for every N until
// the press completes without meeting its fault. After each failure every
// file below the database folder (index files aside) is as it was before
// the press and the stop box names a table by its own name; once the press
// completes, it has written what it writes with changes switched off; and
// no table is written before the journal entry that puts it back is synced.
#include "platform/guard.h"
#include "platform/test_ui.h"
#include "startup/session.h"
#include "xbase/file_faults.h"
#include "xbase/journal_order.h"
#include "xbase/scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

template <class Site>
struct Press {
    std::function<std::unique_ptr<Site>()> site;  // a fresh site before the press, its answers given
    std::function<void(Site&)> run;               // the press as its button runs it
    // More to check after a failure (that no box of the outcome was shown).
    std::function<void(Site&, const std::string& at)> after_failure = {};
};

// The bytes of every file below the database folder, the site's own folder
// written out of them, so that two sites compare.
inline std::map<std::string, std::string> installation_files(const startup::Folders& folders) {
    std::map<std::string, std::string> files = files_below(folders.database);
    const std::string root = folders.root.string();
    for (auto& [name, bytes] : files)
        for (std::size_t at = bytes.find(root); at != std::string::npos; at = bytes.find(root, at))
            bytes.replace(at, root.size(), std::string(root.size(), '#'));
    return files;
}
template <class Site>
std::map<std::string, std::string> site_files(const Site& site) {
    return installation_files(site.folders);
}

template <class Site>
std::string last_stop_box(const Site& site) {
    std::string last;
    for (const auto& b : site.ui.boxes())
        if (b.icon == platform::Icon::stop) last = b.text;
    return last;
}

// The last stop box names a table's own file, never a file of the engine's.
template <class Site>
void expect_table_named(const Site& site, const std::string& at) {
    const std::string last = last_stop_box(site);
    EXPECT_TRUE(last.starts_with("ОШИБКА ТАБЛИЦЫ: ")) << at << ": " << last;
    for (const char* engine_name : {".tmp", ".new", ".old", ".jrn"})
        EXPECT_EQ(last.find(engine_name), std::string::npos) << at << ": " << last;
}

// The writes of everything but index files, which are derived and which a
// press may write again after its change has ended.
inline bool not_index_file(const fs::path& p) { return p.extension() != ".idx"; }

// Whether the log holds the removal of the journal in `folder`: a fault
// after it met the change past its commit point.
inline bool journal_removed(const std::vector<FileFaults::Op>& log, const fs::path& folder) {
    const fs::path journal = folder / xbase::journal_name;
    return std::any_of(log.begin(), log.end(), [&](const auto& op) { return op.op == xbase::FileOp::remove && op.path == journal; });
}

// Whether the log ends inside a change: its journal made and not removed.
inline bool journal_open(const std::vector<FileFaults::Op>& log, const fs::path& folder) {
    const fs::path journal = folder / xbase::journal_name;
    bool open = false;
    for (const auto& op : log)
        if (op.path == journal && (op.op == xbase::FileOp::create || op.op == xbase::FileOp::remove))
            open = op.op == xbase::FileOp::create;
    return open;
}

// Every failure, writes (those `which` takes, every one without it) and
// syncs; gives how many presses failed. A failed sync of the database
// folder after the journal's removal meets a press that has happened: every
// file is as after it, the run writes nothing more, and no box promises a
// put-back.
template <class Site>
int expect_every_failure_puts_back(const Press<Site>& press, int most = 5000, const FileFaults::Filter& which = {}) {
    std::map<std::string, std::string> after;
    {
        const std::unique_ptr<Site> site = press.site();
        EXPECT_TRUE(platform::guarded(site->ui, [&] { press.run(*site); }));
        site->session->areas.commit_all();
        after = site_files(*site);
    }
    int failed = 0;
    for (const bool syncs : {false, true}) {
        for (int n = 1; n <= most; ++n) {
            const std::unique_ptr<Site> site = press.site();
            site->session->areas.commit_all();
            const auto before = site_files(*site);
            FileFaults faults;
            if (syncs) faults.fail_sync(n);
            else faults.fail_write(n, which);
            platform::guarded(site->ui, [&] { press.run(*site); });
            const std::string at = std::string(syncs ? "sync " : "write ") + std::to_string(n);
            if (!faults.fired()) break;
            ++failed;
            expect_table_named(*site, at);
            if (journal_removed(faults.before_fault(), site->folders.database)) {
                const std::string& stopped = site->session->environment.writes_stopped;
                EXPECT_EQ(differing(site_files(*site), after), std::vector<std::string>{}) << at;
                EXPECT_TRUE(stopped.starts_with("ОПЕРАЦИЯ ЗАПИСАНА: ")) << at << ": " << stopped;
                EXPECT_EQ(stopped.find("ОТМЕНЕНА ПРИ СЛЕДУЮЩЕМ ЗАПУСКЕ"), std::string::npos) << at;
                continue;
            }
            EXPECT_EQ(differing(site_files(*site), before), std::vector<std::string>{}) << at;
            if (journal_open(faults.before_fault(), site->folders.database)) {
                EXPECT_TRUE(last_stop_box(*site).ends_with("\nОПЕРАЦИЯ ОТМЕНЕНА ПОСЛЕ ОШИБКИ ЗАПИСИ"))
                    << at << ": the box says so: " << last_stop_box(*site);
            }
            if (press.after_failure) press.after_failure(*site, at);
        }
    }
    return failed;
}

// Without a failure the press writes what it writes with changes off.
template <class Site>
void expect_same_as_without_changes(const Press<Site>& press) {
    auto after = [&press](bool changes_off) {
        const std::unique_ptr<Site> site = press.site();
        site->session->environment.changes_off = changes_off;
        EXPECT_TRUE(platform::guarded(site->ui, [&] { press.run(*site); }));
        site->session->areas.commit_all();
        return site_files(*site);
    };
    const auto with = after(false), without = after(true);
    EXPECT_EQ(differing(with, without), std::vector<std::string>{});
}

// The press once, its file operations logged: every change of a file of
// its own comes after the journal was last written and then synced (so a
// power cut finds the entry that puts it back), and the journal is synced
// `write_points` times, once a write point. Gives the journal's syncs.
template <class Site>
int expect_journal_synced_before_every_table_write(const Press<Site>& press, int write_points) {
    const std::unique_ptr<Site> site = press.site();
    site->session->areas.commit_all();
    const fs::path journal = site->folders.database / xbase::journal_name;
    FileFaults faults;
    EXPECT_TRUE(platform::guarded(site->ui, [&] { press.run(*site); }));
    const JournalOrder order = journal_order(faults.log(), journal);
    EXPECT_GT(faults.table_writes(), 0u);
    EXPECT_EQ(order.unguarded, std::vector<std::string>{});
    EXPECT_EQ(order.unkept, std::vector<std::string>{});
    EXPECT_EQ(order.syncs, write_points);
    EXPECT_FALSE(fs::exists(journal));
    return order.syncs;
}
