/*
 * Checks tables through real files in a scratch folder: moving among records, storing values,
 * deleting and packing, adding columns, failed rewrites, locks and field lookup. Most tests build
 * a small section table, change it through one handle, and then look at that handle, at the raw
 * bytes of the file or at a second handle. The environment is declared before the table in each
 * test, so it outlives the table that was given it.
 */
#include "file_faults.h"
#include "scratch.h"
#include "xbase/error.h"

#include <gtest/gtest.h>

using namespace xbase;

TEST(Table, AppendedRecordsStartBlankAndTheEndIsAPhantom) {
    Scratch s;
    Environment env = test_environment();
    auto t = make_section_table(s / "r_1_0.dbf", env);
    // With no records the table stands at its start and its end at once.
    EXPECT_TRUE(t->eof());
    EXPECT_TRUE(t->bof());
    // The phantom record reads blank and zero and cannot be written.
    EXPECT_EQ(t->text("lpu_cod"), "  ");
    EXPECT_EQ(t->number("str_01_3"), Decimal());
    EXPECT_FALSE(t->date("data_ras"));
    EXPECT_THROW(t->replace("lpu_cod", "01"), Error);

    t->append_blank();
    EXPECT_EQ(t->record_count(), 1u);
    EXPECT_FALSE(t->eof());
    EXPECT_EQ(t->text("smo"), "  ");
    // The name is given in capitals though the field was made in small letters: lookup ignores the
    // case.
    EXPECT_EQ(t->number("STR_01_3"), Decimal());
    t->replace("data_ras", Date{2020, 3, 1});
    EXPECT_EQ(t->date("data_ras"), (Date{2020, 3, 1}));
    t->skip();
    EXPECT_TRUE(t->eof());
    // Past the last record the number is one more than the count: one record, so 2.
    EXPECT_EQ(t->recno(), 2u);
    EXPECT_THROW(t->replace("str_01_3", money(1)), Error);
}

TEST(Table, ValuesAreWrittenInTheTablesPageAndWidth) {
    Scratch s;
    Environment env = test_environment();
    auto t = make_section_table(s / "s_1_0.dbf", env);
    t->append_blank();
    // The field is 23 bytes wide. In cp1251 the two Cyrillic letters take one byte each, so the
    // text up to the year fills it exactly and " and more" is cut off. Counted in UTF-8 the same
    // text would take 25 bytes and lose the end of its date.
    t->replace("ver", "V-1.3.7-1 от 06.03.2013 and more");
    // The largest amount that fits: 13 digits, the point and 2 decimals make 16 characters. The
    // amount refused below is one cent more, which needs 14 digits and so 17 characters.
    t->replace("str_01_3", money(999999999999999));
    EXPECT_EQ(t->record().raw("ver"), std::string("V-1.3.7-1 \xEE\xF2 06.03.2013", 23));
    EXPECT_EQ(t->record().raw("str_01_3"), "9999999999999.99");
    EXPECT_EQ(t->text("ver"), "V-1.3.7-1 от 06.03.2013");
    // A value that does not fit is refused and the field keeps its value.
    EXPECT_THROW(t->replace("str_01_3", money(10000000000000 * 100)), Error);
    EXPECT_EQ(t->number("str_01_3"), money(999999999999999));
    EXPECT_THROW(t->replace("lpu_cod", "Ω"), Error);  // not in cp1251
    // A number is refused by a character field rather than turned into text.
    EXPECT_THROW(t->replace("lpu_cod", money(1)), Error);
    EXPECT_THROW(t->replace("nothing", "x"), Error);

    // A flush commits the record and puts it on the disk.
    t->flush();
    // `t` still holds the table exclusively, so the second handle opens it read-only and without a
    // lock. It sees what is in the file, not what `t` has in memory.
    auto again = Table::open(s / "s_1_0.dbf", env, {OpenMode::shared, true, false});
    EXPECT_EQ(again->record(1).number("str_01_3"), money(999999999999999));
}

TEST(Table, DeletedRecordsStayVisibleUntilPacked) {
    Scratch s;
    Environment env = test_environment();
    auto t = make_section_table(s / "s_2_0.dbf", env);
    for (int i = 1; i <= 4; ++i) add_section_record(*t, "WW", "0" + std::to_string(i), "20201 3 ", i * 100);
    // Records 2 and 4 end up deleted; 3 is deleted and recalled, so it must count as live from
    // here on.
    t->go_to(2);
    t->delete_record();
    t->go_to(3);
    t->delete_record();
    t->recall();
    t->go_to(4);
    t->delete_record();
    EXPECT_EQ(t->record_count(), 4u);

    std::vector<std::uint32_t> seen;
    for (t->go_top(); !t->eof(); t->skip()) seen.push_back(t->recno());
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{1, 2, 3, 4}));

    // The flag is changed on the environment after the table was made from it, and the next walk
    // must already follow it.
    env.deleted_visible = false;
    seen.clear();
    for (t->go_top(); !t->eof(); t->skip()) seen.push_back(t->recno());
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{1, 3}));
    // Record 4 is deleted and hidden, so the bottom is the last visible record, 3.
    t->go_bottom();
    EXPECT_EQ(t->recno(), 3u);
    env.deleted_visible = true;

    const std::string before = read_file(s / "s_2_0.dbf");
    const std::size_t head = t->header().header_length, len = t->header().record_length;
    t->pack();
    EXPECT_EQ(t->record_count(), 2u);
    const std::string after = read_file(s / "s_2_0.dbf");
    EXPECT_EQ(after.substr(head, len), before.substr(head, len));
    // Record 3 moves up into the second place: its bytes stood two records behind the header and
    // now stand one behind it.
    EXPECT_EQ(after.substr(head + len, len), before.substr(head + 2 * len, len));
    // The file is cut to the header, the two records left and one end byte.
    EXPECT_EQ(after.size(), head + 2 * len + 1);

    t->zap();
    EXPECT_EQ(t->record_count(), 0u);
    EXPECT_TRUE(t->eof());
}

TEST(Table, AddedColumnsKeepEveryRecordFlagAndValue) {
    Scratch s;
    Environment env = test_environment();
    auto t = make_section_table(s / "s_1_0.dbf", env);
    add_section_record(*t, "WW", "01", "20201 1 ", 150);
    add_section_record(*t, "58", "02", "20201 2 ", -275);
    // Marks the record just appended, number 2, so that the rewrite has a deletion flag to carry
    // over.
    t->delete_record();
    t->add_fields({{"str_07a_3", 'N', 16, 2}, {"str_07b_3", 'N', 16, 2}});
    ASSERT_EQ(t->fields().size(), 11u);
    // The table had nine fields, so the first new one is at index 9, its name now in capitals.
    EXPECT_EQ(t->fields()[9].name, "STR_07A_3");
    EXPECT_EQ(t->record(1).number("str_01_3"), money(150));
    EXPECT_EQ(t->record(2).number("str_01_3"), money(-275));
    EXPECT_TRUE(t->record(2).deleted());
    // A new numeric column is filled with a written zero at full width, not with blanks.
    EXPECT_EQ(t->record(2).raw("str_07b_3"), "            0.00");
    EXPECT_THROW(t->add_fields({{"STR_01_3", 'N', 16, 2}}), Error);

    // Both calls rewrite the whole file, and a table opened shared must refuse them.
    auto shared = make_section_table(s / "f_zor_eve.dbf", env, OpenMode::shared);
    EXPECT_THROW(shared->add_fields({{"x", 'N', 16, 2}}), Error);
    EXPECT_THROW(shared->pack(), Error);
}

TEST(Table, AFailedRewriteLeavesTheTableAsItWas) {
    FileFaults faults;
    Scratch s;
    Environment env = test_environment();
    auto t = make_section_table(s / "s_3_0.dbf", env);
    for (int i = 0; i < 3; ++i) add_section_record(*t, "WW", "01", "20201 1 ", i);
    t->go_to(2);
    t->delete_record();
    const std::string before = read_file(s / "s_3_0.dbf");
    // Each round breaks a later write to the table file. The fault is set anew before each call,
    // so `pack` and `add_fields` both meet it at the same write.
    for (int failing : {1, 2, 3}) {
        faults.fail_write(failing, FileFaults::table_file);
        EXPECT_THROW(t->pack(), Error);
        faults.fail_write(failing, FileFaults::table_file);
        EXPECT_THROW(t->add_fields({{"str_31_4", 'N', 16, 2}}), Error);
        EXPECT_EQ(read_file(s / "s_3_0.dbf"), before);
    }
    faults.mend();
    // Six rewrites have failed by now; none may leave a half-made file beside the table.
    std::vector<fs::path> left;
    for (const auto& e : fs::directory_iterator(s.dir)) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<fs::path>{"s_3_0.dbf"});
    // The table still works on its old contents.
    EXPECT_EQ(t->record_count(), 3u);
    t->pack();
    EXPECT_EQ(t->record_count(), 2u);
}

TEST(Table, LocksHoldAgainstEveryOtherHandle) {
    Scratch s;
    Environment env = test_environment();
    // The handle is dropped at once, for its exclusive lock would make the opens below fail.
    make_section_table(s / "r_1_0.dbf", env).reset();
    OpenOptions exclusive{OpenMode::exclusive};
    OpenOptions shared{OpenMode::shared};
    {
        auto held = Table::open(s / "r_1_0.dbf", env, exclusive);
        EXPECT_THROW(Table::open(s / "r_1_0.dbf", env, exclusive), Error);
        // Caught by hand because the message matters too: it must say that the table is in use.
        try {
            Table::open(s / "r_1_0.dbf", env, shared);
            ADD_FAILURE() << "a shared open of an exclusive table succeeded";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("ЗАНЯТА"), std::string::npos);
        }
        // The lock moves with a rewrite.
        held->pack();
        EXPECT_THROW(Table::open(s / "r_1_0.dbf", env, shared), Error);
    }
    // `held` is gone with its block, so the lock is free again and two shared handles can stand
    // side by side.
    auto a = Table::open(s / "r_1_0.dbf", env, shared);
    auto b = Table::open(s / "R_1_0.DBF", env, shared);  // found whatever the letter case
    EXPECT_THROW(Table::open(s / "r_1_0.dbf", env, exclusive), Error);
    EXPECT_THROW(Table::open(s / "missing.dbf", env), Error);
}

TEST(Table, FieldNamesIgnoreLetterCaseAndTheFirstOfTwoWins) {
    Environment env = test_environment();
    auto t = Table::open(fs::path(FIXTURES_DIR) / "dbase_03.dbf", env, {OpenMode::shared, true, false});
    EXPECT_EQ(t->field("point_id").type, 'C');
    EXPECT_EQ(t->fields().back().name, "Point_ID");
    EXPECT_TRUE(t->has_field("MAX_PDOP"));
    // `Decimal` takes the digits and the number of decimals: 52 with 1 is 5.2.
    EXPECT_EQ(t->record(1).number("max_pdop"), Decimal(52, 1));
    EXPECT_THROW(t->append_blank(), Error);  // read-only
}
