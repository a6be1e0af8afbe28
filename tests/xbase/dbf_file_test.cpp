/*
 * Checks the table file format at byte level, from both sides: what opening refuses or accepts,
 * and what creating and packing write. Most tests get a file on disk, read it whole, change or
 * compare bytes at fixed header offsets, and open it again. A table is closed before its file is
 * read or overwritten as raw bytes, so that nothing is left pending in the open object. The last
 * test leaves tables aside and covers syncing a list of files and looking up field names.
 */
#include "scratch.h"
#include "xbase/error.h"
#include "xbase/field_names.h"
#include "xbase/file_io.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace xbase;

namespace {

// Header numbers are stored low byte first: 4000 is 0x0FA0 and goes in as A0 0F.
void put16(std::string& b, std::size_t at, int v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}

// Bytes of a small valid table: two fields, two records.
std::string valid_table(const Scratch& s, const Environment& env) {
    auto t = Table::create(s / "good.dbf", {{"name", 'C', 10, 0}, {"sum", 'N', 8, 2}}, env);
    t->append_blank();
    t->replace("name", "one");
    // The second record is left blank; it is there so that the file has a record count of 2.
    t->append_blank();
    t->close();
    t.reset();
    return read_file(s / "good.dbf");
}

// Gives the message of the Error thrown by opening, or an empty string when the file opens, which
// then fails the caller's searches for the path and the fault.
std::string open_error(const fs::path& p, const Environment& env) {
    try {
        Table::open(p, env);
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(DbfFile, BadFilesAreRefusedWithTheirFault) {
    Scratch s;
    Environment env = test_environment();
    const std::string good = valid_table(s, env);
    // header 32 + 2 * 32 + 1 = 97 bytes, records of 19 bytes.
    ASSERT_EQ(good.size(), 97u + 2 * 19 + 1);
    // The offsets follow the 97-byte header: the record count starts at byte 4, the header length
    // is at 8 and the record length at 10, the first descriptor starts at 32 with its width 16
    // bytes in, and the terminator is byte 96. Version 0x30 needs a 263-byte backlink after the
    // terminator, hence 97 + 263 = 360. A header length of 80 ends inside the second descriptor,
    // so it gives the same fault as a missing terminator.
    struct Case {
        const char* name;
        std::function<void(std::string&)> harm;
        const char* fault;
    } cases[] = {
        {"short", [](std::string& b) { b.resize(20); }, "ФАЙЛ КОРОЧЕ ЗАГОЛОВКА DBF"},
        {"header_past_end", [](std::string& b) { put16(b, 8, 4000); }, "ДЛИНА ЗАГОЛОВКА 4000 БОЛЬШЕ ФАЙЛА"},
        {"header_too_small", [](std::string& b) { put16(b, 8, 20); }, "СЛИШКОМ МАЛА"},
        {"record_length", [](std::string& b) { put16(b, 10, 30); }, "ДЛИНА ЗАПИСИ 30"},
        {"count_past_end", [](std::string& b) { b[4] = 50; }, "ЧИСЛО ЗАПИСЕЙ 50"},
        {"no_terminator", [](std::string& b) { b[96] = 'X'; }, "НЕ ЗАВЕРШАЮТСЯ 0x0D"},
        {"zero_width", [](std::string& b) { b[32 + 16] = 0; }, "ШИРИНУ 0"},
        {"no_name", [](std::string& b) { b[32] = 0; }, "БЕЗ ИМЕНИ"},
        {"backlink_missing", [](std::string& b) { b[0] = 0x30; }, "МЕНЬШЕ 360"},
        {"descriptors_cut", [](std::string& b) { put16(b, 8, 80); }, "НЕ ЗАВЕРШАЮТСЯ 0x0D"},
    };
    for (const Case& c : cases) {
        // Each case harms a fresh copy, so a file carries one fault and the message can be tied to
        // it.
        std::string bytes = good;
        c.harm(bytes);
        fs::path p = s / (std::string(c.name) + ".dbf");
        write_file(p, bytes);
        std::string e = open_error(p, env);
        EXPECT_NE(e.find(p.string()), std::string::npos) << c.name << ": " << e;
        EXPECT_NE(e.find(c.fault), std::string::npos) << c.name << ": " << e;
    }
}

TEST(DbfFile, ElevenCharacterNamesAndHeaderPaddingAreAccepted) {
    Scratch s;
    Environment env = test_environment();
    std::string bytes = valid_table(s, env);
    // An eleven-character name fills the name bytes with no NUL.
    std::memcpy(&bytes[32], "ABCDEFGHIJK", 11);
    // Sixteen bytes of padding after the terminator.
    bytes.insert(97, std::string(16, '\0'));
    // The header length has to grow with the padding, to 113; left at 97, the records would be
    // read from the padding bytes.
    put16(bytes, 8, 97 + 16);
    write_file(s / "padded.dbf", bytes);
    auto t = Table::open(s / "padded.dbf", env);
    EXPECT_EQ(t->fields()[0].name, "ABCDEFGHIJK");
    EXPECT_EQ(t->record_count(), 2u);
    EXPECT_EQ(t->record(1).text("abcdefghijk"), "one       ");
}

TEST(DbfFile, FixturesFromElsewhereOpenAndKeepEveryByteThroughARewrite) {
    Scratch s;
    Environment env = test_environment();
    for (const char* name : {"dbase_03.dbf", "dbase_30.dbf", "dbase_31.dbf", "dbase_8b.dbf", "cp1251.dbf"}) {
        fs::path p = s / name;
        fs::copy_file(fs::path(FIXTURES_DIR) / name, p);
        // A memo file, where the fixture has one, must lie beside the table under the same stem,
        // so it is copied along.
        for (const char* memo : {".fpt", ".dbt"})
            if (fs::exists(fs::path(FIXTURES_DIR) / p.stem().concat(memo)))
                fs::copy_file(fs::path(FIXTURES_DIR) / p.stem().concat(memo), s / p.stem().concat(memo));
        const std::string before = read_file(p);
        OpenOptions o;
        o.mode = OpenMode::exclusive;
        auto t = Table::open(p, env, o);
        const std::uint32_t count = t->record_count();
        // The lengths are taken from the opened header because they differ between fixtures; the
        // comparisons below use them to find where the records begin.
        const std::size_t head = t->header().header_length, len = t->header().record_length;
        // Deleting the first record makes pack move every later one down by a record length, so
        // the kept bytes are compared from head + len before with head after.
        t->go_to(1);
        t->delete_record();
        t->pack();
        EXPECT_EQ(t->record_count(), count - 1) << name;
        t.reset();
        const std::string after = read_file(p);
        // Version, flags, code-page mark, descriptors, backlink and padding are kept; only
        // the date and the count change.
        EXPECT_EQ(after.substr(0, 1), before.substr(0, 1)) << name;
        // Bytes 1 to 7 hold the date and the record count, so the comparison resumes at byte 8 and
        // runs to the end of the header.
        EXPECT_EQ(after.substr(8, head - 8), before.substr(8, head - 8)) << name;
        // Every kept record byte for byte.
        EXPECT_EQ(after.substr(head, (count - 1) * len), before.substr(head + len, (count - 1) * len)) << name;
    }
    // The memo file is left alone.
    EXPECT_TRUE(read_file(s / "dbase_30.fpt") == read_file(fs::path(FIXTURES_DIR) / "dbase_30.fpt"));
}

TEST(DbfFile, CodePageMarksDecideTheText) {
    Scratch s;
    Environment env = test_environment();
    auto t = Table::open(fs::path(FIXTURES_DIR) / "cp1251.dbf", env);
    EXPECT_EQ(t->code_page(), CodePage::cp1251);
    // Ten Cyrillic letters are 20 bytes in UTF-8, so the cut leaves the word without its padding.
    EXPECT_EQ(t->record(2).text("name").substr(0, 20), "больничное");

    // An unmarked table reads in the configured page, cp1251 unless told.
    auto u = Table::create(s / "plain.dbf", {{"name", 'C', 6, 0}}, env);
    u->append_blank();
    u->replace("name", "Ёж");
    u->close();
    u.reset();
    std::string bytes = read_file(s / "plain.dbf");
    // Byte 29 is the code-page mark. Created tables carry 0xC9 there, so it is cleared by hand to
    // get an unmarked file.
    bytes[29] = 0;
    write_file(s / "plain.dbf", bytes);
    EXPECT_EQ(Table::open(s / "plain.dbf", env)->record(1).text("name"), "Ёж    ");
    // The file itself is unchanged; the setting alone decides how an unmarked table is read at the
    // next open.
    env.unmarked_code_page = CodePage::cp866;
    EXPECT_EQ(Table::open(s / "plain.dbf", env)->code_page(), CodePage::cp866);
}

TEST(DbfFile, CreatedTablesFollowTheHouseConventions) {
    Scratch s;
    Environment env = test_environment();
    auto t = Table::create(s / "new.dbf", {{"lpu_cod", 'C', 2, 0}, {"ok", 'L', 1, 0}}, env);
    EXPECT_EQ(t->version(), 0x03);
    EXPECT_EQ(t->code_page_mark(), 0xC9);
    EXPECT_EQ(t->fields()[0].name, "LPU_COD");
    t.reset();
    std::string b = read_file(s / "new.dbf");
    EXPECT_EQ(b.substr(1, 3), std::string("\x78\x02\x0A", 3));  // 2020-02-10
    EXPECT_EQ(b.back(), '\x1A');
    EXPECT_THROW(Table::create(s / "bad.dbf", {{"a", 'C', 0, 0}}, env), Error);
    // Field names that differ only in case count as duplicates, since lookups ignore case.
    EXPECT_THROW(Table::create(s / "bad.dbf", {{"a", 'C', 2, 0}, {"A", 'N', 3, 0}}, env), Error);
}

// Files synced side by side: all of them, or an error that names the one
// that could not be, and the field names of a table found in any case.
TEST(DbfFile, FilesAreSyncedSideBySideAndAFailureIsNamed) {
    Scratch s;
    std::vector<std::filesystem::path> files;
    for (int i = 0; i < 40; ++i) {
        files.push_back(s.dir / ("f" + std::to_string(i)));
        write_file(files.back(), "x");
    }
    EXPECT_NO_THROW(xbase::sync_files(files));
    EXPECT_NO_THROW(xbase::sync_files({}));
    // The missing file comes after 40 good ones, so the error has to come through from the end of
    // the list.
    files.push_back(s.dir / "missing");
    try {
        xbase::sync_files(files);
        ADD_FAILURE() << "a missing file was synced";
    } catch (const xbase::Error& e) {
        EXPECT_NE(std::string(e.what()).find("missing"), std::string::npos) << e.what();
    }
    // The last number of each field is its offset in the record: 0, then 2, then 6. Two names
    // differ only in case, and the lookup must settle on the first, index 0.
    const xbase::FieldNames names({{"LPU_COD", 'C', 2, 0, 0}, {"god_0", 'C', 4, 0, 2}, {"Lpu_cod", 'C', 2, 0, 6}});
    EXPECT_EQ(names.find("lpu_cod"), 0);
    EXPECT_EQ(names.find("GOD_0"), 1);
    EXPECT_EQ(names.find("mes_0"), std::nullopt);
}
