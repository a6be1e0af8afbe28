// The file layer's hook: it sees every operation that changes a file, in
// order, and a fault it injects fails as the system call would.
#include "file_faults.h"
#include "scratch.h"
#include "xbase/error.h"

#include <gtest/gtest.h>

using namespace xbase;

namespace {

// Runs a step and gives its Error message, or "no error" if it finishes, so a fault that never
// fired shows up as a failed comparison. Other exceptions pass through.
std::string what_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace

TEST(FileHook, SeesEveryChangeOfAFileInOrder) {
    Scratch s;
    // Declared after the scratch folder, so it is destroyed first and the hook is gone before the
    // folder object is.
    FileFaults faults;
    const fs::path target = s / "a.dbf", second = s / "b.dbf";
    // This one call accounts for the first five log entries: the text is written and synced under
    // a temporary name, renamed over the target, and then the folder is synced.
    write_file_atomically(target, "one");
    link_file(target, second, target);
    File::open(second, true, File::Lock::none).truncate(1);
    rename_file(second, s / "c.dbf", second);
    EXPECT_TRUE(remove_file(s / "c.dbf"));
    // The second removal finds no file and returns false, yet it is logged like the first, which
    // makes ten entries.
    EXPECT_FALSE(remove_file(s / "c.dbf"));

    const auto& log = faults.log();
    ASSERT_EQ(log.size(), 10u);
    // The temporary name is not known beforehand, so it is taken from the log and only its folder
    // and prefix are checked.
    const fs::path temp = log[0].path;
    EXPECT_EQ(temp.parent_path(), s.dir);
    EXPECT_TRUE(temp.filename().string().starts_with("a.dbf.tmp")) << temp;
    const struct {
        FileOp op;
        fs::path path, to;
    } expected[] = {{FileOp::create, temp, {}},          {FileOp::write, temp, {}},
                    {FileOp::sync, temp, {}},            {FileOp::rename, temp, target},
                    {FileOp::sync_folder, s.dir, {}},    {FileOp::link, target, second},
                    {FileOp::truncate, second, {}},      {FileOp::rename, second, s / "c.dbf"},
                    {FileOp::remove, s / "c.dbf", {}},   {FileOp::remove, s / "c.dbf", {}}};
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].op, expected[i].op) << i;
        EXPECT_EQ(log[i].path, expected[i].path) << i;
        EXPECT_EQ(log[i].to, expected[i].to) << i;
    }
    EXPECT_EQ(read_file(target), "o") << "a link is the same file";
}

TEST(FileHook, AnInjectedFaultFailsAsTheDiskWouldAndNamesTheFileItIsFor) {
    Scratch s;
    Environment env = test_environment();
    auto t = make_section_table(s / "s_3_0.dbf", env);
    for (int i = 0; i < 3; ++i) add_section_record(*t, "WW", "01", "20201 1 ", i);
    t->delete_record();
    // Committed before the hook is installed, so no pending write uses up the countdown meant for
    // the pack.
    t->commit();
    const std::string table = (s / "s_3_0.dbf").string();
    FileFaults faults;
    const struct {
        const char* what;
        std::function<void()> arm;
        std::string error;
    } cases[] = {
        // A rewrite's new file is a temporary one: its errors name the table.
        {"write of a rewrite", [&] { faults.fail_write(1); }, table + ": ОШИБКА ЗАПИСИ: ОШИБКА ВВОДА-ВЫВОДА"},
        {"sync of a rewrite", [&] { faults.fail_sync(1); }, table + ": НЕ ЗАПИСЫВАЕТСЯ НА ДИСК: ОШИБКА ВВОДА-ВЫВОДА"},
        {"sync of its folder", [&] { faults.fail_sync(2); },
         s.dir.string() + ": ПАПКА НЕ ЗАПИСЫВАЕТСЯ НА ДИСК: ОШИБКА ВВОДА-ВЫВОДА"},
    };
    // The cases share one table, and their order matters. The first two faults strike before the
    // rename, so the old file stays and there is still a record to pack; the third lets the rename
    // through.
    for (const auto& c : cases) {
        c.arm();
        EXPECT_EQ(what_of([&] { t->pack(); }), c.error) << c.what;
        faults.mend();
    }
    // The folder's sync failed after the rename: the new file is the table.
    EXPECT_EQ(t->record_count(), 2u);
    EXPECT_EQ(Table::open(s / "s_3_0.dbf", env, {.read_only = true, .lock = false})->record_count(), 2u);
    std::vector<fs::path> left;
    for (const auto& e : fs::directory_iterator(s.dir)) left.push_back(e.path().filename());
    // The failed packs must also have removed their temporary files.
    EXPECT_EQ(left, std::vector<fs::path>{"s_3_0.dbf"});
    // A commit writes into the table file itself, not a temporary one, so a fault tied to the
    // table's path catches it. The replace runs outside what_of and must not write yet.
    faults.fail_writes_to(s / "s_3_0.dbf");
    t->go_to(1);
    t->replace("lpu_cod", "02");
    EXPECT_EQ(what_of([&] { t->commit(); }), table + ": ОШИБКА ЗАПИСИ: ОШИБКА ВВОДА-ВЫВОДА");
}

TEST(FileHook, SyncsOnSeveralThreadsAreAllSeen) {
    Scratch s;
    std::vector<fs::path> files;
    for (int i = 0; i < 40; ++i) {
        files.push_back(s / ("f" + std::to_string(i)));
        write_file(files.back(), "x");
    }
    FileFaults faults;
    sync_files(files);
    // FileFaults takes no lock of its own, so the count comes out at one entry per file only if
    // the hook calls from the threads do not overlap.
    EXPECT_EQ(faults.log().size(), files.size());
    // The countdown starts here, not at the first sync_files. Which file is seventeenth depends on
    // the threads, so only the error type is checked.
    faults.fail_sync(17);
    EXPECT_THROW(sync_files(files), Error);
}
