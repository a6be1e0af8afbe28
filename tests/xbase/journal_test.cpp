// A journal is read whole and checked before anything of it is used: a
// path that leaves its folder, or damage anywhere but in its last write
// point, keeps it and every file it names as they are; a journal of the
// earlier format is still put back.
#include "journal_bytes.h"
#include "scratch.h"
#include "xbase/journal.h"

#include <gtest/gtest.h>

using namespace xbase;
namespace jb = journal_bytes;

namespace {

// A database folder `db` with a table's bytes in it and a file beside it,
// outside it.
struct Folders {
    Scratch s;
    fs::path db = s / "db";
    Folders() {
        fs::create_directories(db);
        write_file(db / "c_1.dbf", "the table after");
        write_file(db / "c_1.dbf.old000001", "the table before");
        write_file(s / "outside.dbf", "a file of someone else");
    }
    std::map<std::string, std::string> files() const { return files_below(s.dir); }
    void journal(const std::string& bytes) const { write_file(db / journal_name, bytes); }
    std::string damaged() const { return std::string(journal_damaged) + (db / journal_name).string() + "\n" + keep_the_folder; }
};

}  // namespace

TEST(Journal, APathThatLeavesTheFolderKeepsTheJournalAndTouchesNothing) {
    Folders f;
    const std::string outside = (f.s / "outside.dbf").string();
    const struct {
        const char* what;
        std::string body;
    } cases[] = {
        {"absolute", jb::bytes_body(outside, 0, "x")},
        {"above the folder", jb::bytes_body("../outside.dbf", 0, "x")},
        {"above it by a detour", jb::bytes_body("INP/../../outside.dbf", 0, "x")},
        {"empty", jb::bytes_body("", 0, "x")},
        {"the folder itself", jb::bytes_body(".", 0, "x")},
        {"a kept link above it", jb::file_body("c_1.dbf", "c_1.dbf", "../outside.dbf", "")},
        {"a new file above it", jb::file_body("c_1.dbf", "", "", "../outside.dbf")},
    };
    for (const auto& c : cases)
        for (const bool legacy : {false, true}) {
            const std::string at = std::string(c.what) + (legacy ? ", earlier format" : "");
            // A sound entry after it, which would write into the table.
            const std::vector<std::string> bodies = {jb::bytes_body("c_1.dbf", 4, "BEFORE"), c.body};
            const std::string bytes = legacy ? jb::legacy("в АРХИВ ЛПУ", bodies) : jb::journal("в АРХИВ ЛПУ", {bodies});
            f.journal(bytes);
            const auto before = f.files();
            bool told = false;
            const auto put_back = put_back_interrupted_change(f.db, [&](const std::string&) { told = true; });
            ASSERT_TRUE(put_back) << at;
            EXPECT_TRUE(put_back->damaged) << at;
            EXPECT_EQ(put_back->failure, f.damaged()) << at;
            EXPECT_FALSE(told) << at;
            EXPECT_EQ(f.files(), before) << at;
            EXPECT_EQ(files_named_by_journal(f.db), std::nullopt) << at << ": no file of a change is a leftover";
        }
}

TEST(Journal, DamageBeforeAWholeRecordKeepsTheJournalAndTornLastOneIsIgnored) {
    const std::vector<std::string> first = {jb::bytes_body("c_1.dbf", 0, "THE")};
    const std::vector<std::string> second = {jb::bytes_body("c_1.dbf", 10, "AFTER")};
    const std::string whole = jb::journal("в АРХИВ ЛПУ", {first, second});
    std::string head_damaged = whole;
    head_damaged[10] ^= 0x55;
    const struct {
        const char* what;
        std::string bytes;
        bool damaged;
        const char* after;  // the table once put back
    } cases[] = {
        {"whole", whole, false, "THE table AFTER"},
        {"the first write point damaged", jb::journal("в АРХИВ ЛПУ", {first, second}, 0), true, nullptr},
        {"the last write point damaged", jb::journal("в АРХИВ ЛПУ", {first, second}, 1), false, "THE table after"},
        {"the last write point cut short", whole.substr(0, whole.size() - 3), false, "THE table after"},
        {"the head damaged", head_damaged, true, nullptr},
    };
    for (const auto& c : cases) {
        Folders f;
        f.journal(c.bytes);
        const auto before = f.files();
        const auto put_back = put_back_interrupted_change(f.db);
        ASSERT_TRUE(put_back) << c.what;
        if (c.damaged) {
            EXPECT_EQ(put_back->failure, f.damaged()) << c.what;
            EXPECT_EQ(f.files(), before) << c.what;
            continue;
        }
        EXPECT_EQ(put_back->failure, "") << c.what;
        EXPECT_EQ(put_back->press, "в АРХИВ ЛПУ") << c.what;
        EXPECT_EQ(read_file(f.db / "c_1.dbf"), c.after) << c.what;
        EXPECT_FALSE(fs::exists(f.db / journal_name)) << c.what;
    }
}

// A journal that a program of the earlier format left is put back in one
// pass, as that program would have put it back.
TEST(Journal, AJournalOfTheEarlierFormatIsPutBack) {
    Folders f;
    write_file(f.db / "notes.txt", "new notes");
    f.journal(jb::legacy("в АРХИВ ЛПУ", {jb::bytes_body("notes.txt", 0, "old"),
                                         jb::file_body("c_1.dbf", "c_1.dbf", "c_1.dbf.old000001", "c_1.dbf.new000002")}));
    std::string told;
    const auto put_back = put_back_interrupted_change(f.db, [&](const std::string& press) { told = press; });
    ASSERT_TRUE(put_back);
    EXPECT_EQ(put_back->failure, "");
    EXPECT_EQ(told, "в АРХИВ ЛПУ");
    EXPECT_EQ(read_file(f.db / "c_1.dbf"), "the table before");
    EXPECT_EQ(read_file(f.db / "notes.txt"), "old notes");
    EXPECT_FALSE(fs::exists(f.db / "c_1.dbf.old000001"));
    EXPECT_FALSE(fs::exists(f.db / journal_name));
}
