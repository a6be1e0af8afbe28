/*
 * Copies records between tables, directly and through work areas, and checks what arrives. A test
 * fills a source in a scratch folder, moves records into a table with another layout or name, then
 * reads the result back by record number, through an index or after a fresh open. Tables notice
 * changes made to the Environment after they were created, so one test switches deleted_visible
 * between two appends. The work-area test drops the tables it creates before the areas open the
 * same files exclusively.
 */
#include "scratch.h"
#include "xbase/error.h"
#include "xbase/text_compare.h"
#include "xbase/work_areas.h"

#include <gtest/gtest.h>

using namespace xbase;

TEST(Copy, AppendFromMatchesFieldsByNameAndConvertsByValue) {
    Scratch s;
    Environment env = test_environment();
    auto store = make_section_table(s / "s_1_0.dbf", env);
    // The last argument counts hundredths: 150 is stored as 1.50, which the one-decimal target
    // receives as 1.5, that is Decimal(15, 1).
    add_section_record(*store, "WW", "01", "20201 3 ", 150);
    add_section_record(*store, "58", "01", "20201 3 ", 275);
    add_section_record(*store, "WW", "02", "20201 3 ", 300);
    // Record 3 is deleted and also gets a ver longer than the target's five characters, so this
    // one record later shows both the kept deletion flag and the cut to "V-1.3".
    store->go_to(3);
    store->delete_record();
    store->replace("ver", "V-1.3.7-1 от 06.03.2013");

    // Another layout: other order and case, narrower text, other decimals,
    // a field the source lacks.
    auto work = Table::create(s / "r_1_0.dbf",
                              {{"STR_01_3", 'N', 12, 1}, {"Smo", 'C', 2, 0}, {"lpu_cod", 'C', 2, 0},
                               {"ver", 'C', 5, 0}, {"str_07a_3", 'N', 16, 2}},
                              env);
    // The index is attached while work is still empty, so append_from has to add the keys itself;
    // otherwise the seek for WW02 (smo WW, lpu_cod 02) finds nothing.
    work->attach_index(s / "r_1_0_1.idx", "smo+lpu_cod");
    work->append_from(*store, [](const Record& r) { return prefix_equal(r.text("smo"), "WW"); });
    ASSERT_EQ(work->record_count(), 2u);
    EXPECT_EQ(work->record(1).number("str_01_3"), Decimal(15, 1));
    EXPECT_EQ(work->record(2).number("str_01_3"), Decimal(30, 1));
    EXPECT_EQ(work->record(2).text("ver"), "V-1.3");
    EXPECT_TRUE(work->record(2).deleted());  // copied while deleted records are visible
    // A target field with no namesake in the source stays blank, all 16 spaces, and is not filled
    // with a formatted 0.00.
    EXPECT_EQ(work->record(1).raw("str_07a_3"), std::string(16, ' '));
    EXPECT_TRUE(work->seek("WW02"));

    // With deleted records hidden and no filter, the store yields records 1 and 2, so the count
    // goes from 2 to 4. It would be 5 if the deleted record 3 still took part.
    env.deleted_visible = false;
    work->append_from(*store);
    EXPECT_EQ(work->record_count(), 4u);
    env.deleted_visible = true;
}

TEST(Copy, AValueThatDoesNotFitStopsTheWholeAppend) {
    Scratch s;
    Environment env = test_environment();
    auto store = make_section_table(s / "s_1_0.dbf", env);
    add_section_record(*store, "WW", "01", "20201 3 ", 100);
    // N 6,2 holds at most 999.99. Record 1 is 1.00 and fits; record 2 is 1000000.00 and does not,
    // so the fault comes after a record that could have been appended.
    add_section_record(*store, "WW", "02", "20201 3 ", 100000000);
    auto narrow = Table::create(s / "narrow.dbf", {{"lpu_cod", 'C', 2, 0}, {"str_01_3", 'N', 6, 2}}, env);
    try {
        narrow->append_from(*store);
        ADD_FAILURE() << "the append went through";
    } catch (const Error& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("narrow.dbf"), std::string::npos) << m;
        EXPECT_NE(m.find("ЗАПИСЬ 2"), std::string::npos) << m;
        EXPECT_NE(m.find("STR_01_3"), std::string::npos) << m;
    }
    // Record 1 must not remain either: a failed append leaves the target as it was.
    EXPECT_EQ(narrow->record_count(), 0u);
}

TEST(Copy, CopyToWritesChosenFieldsInIndexOrder) {
    Scratch s;
    Environment env = test_environment();
    auto reg = Table::create(s / "f_zor_eve.dbf",
                             {{"lpu_cod", 'C', 2, 0}, {"lpu_name", 'C', 20, 0}, {"ost_kon", 'N', 16, 2}}, env,
                             OpenMode::shared, 0x30);
    // The codes go in as P3, 01, 02 while the index orders them 01, 02, P3, so a copy in index
    // order has 01 first and P3 third.
    for (auto [code, name] : {std::pair{"P3", "Поликлиника 3"}, {"01", "Больница 1"}, {"02", "ЦРБ"}}) {
        reg->append_blank();
        reg->replace("lpu_cod", code);
        reg->replace("lpu_name", name);
    }
    reg->attach_index(s / "f14_2.idx", "lpu_cod");
    reg->copy_to(s / "f_zor_eve0.dbf", {"lpu_cod", "LPU_NAME"});
    auto copy = Table::open(s / "f_zor_eve0.dbf", env);
    EXPECT_EQ(copy->version(), 0x30);
    EXPECT_EQ(copy->code_page_mark(), 0xC9);
    ASSERT_EQ(copy->fields().size(), 2u);
    EXPECT_EQ(copy->fields()[1].name, "LPU_NAME");
    EXPECT_EQ(copy->record(1).text("lpu_cod"), "01");
    // text() gives UTF-8 padded to the field width, and substr counts bytes: eleven Cyrillic
    // letters take 22, the space and the digit 2 more, so 24 bytes drop just the padding.
    EXPECT_EQ(copy->record(3).text("lpu_name").substr(0, 24), "Поликлиника 3");
    EXPECT_THROW(reg->copy_to(s / "x.dbf", {"nothing"}), Error);

    // A copy made afresh whenever it is needed is the same file, and the only
    // spelling of its name.
    const std::string durable = read_file(s / "f_zor_eve0.dbf");
    // The copy is closed before its file is renamed and written again under the first name.
    copy.reset();
    fs::rename(s / "f_zor_eve0.dbf", s / "F_ZOR_EVE0.DBF");
    reg->copy_to(s / "f_zor_eve0.dbf", {"lpu_cod", "LPU_NAME"}, Table::Copy::derived);
    EXPECT_EQ(read_file(s / "f_zor_eve0.dbf"), durable);
    EXPECT_FALSE(fs::exists(s / "F_ZOR_EVE0.DBF"));
}

TEST(WorkAreas, AreasKeepTheirTablesAliasesAndPositions) {
    Scratch s;
    Environment env = test_environment();
    make_section_table(s / "s_1_0.dbf", env).reset();
    make_section_table(s / "r_1_0.dbf", env).reset();
    make_section_table(s / "t_1_0.dbf", env).reset();
    fs::create_directories(s / "INP");
    fs::copy_file(s / "r_1_0.dbf", s / "INP" / "r_1_0.dbf");

    WorkAreas areas(env);
    Table& store = areas.open(4, s / "s_1_0.dbf", "s_1_0", OpenMode::exclusive,
                              {{s / "s_1_0_1.idx", "lpu_cod+god_0+kvart+mes_0"}});
    add_section_record(store, "WW", "01", "20201 3 ", 100);
    add_section_record(store, "58", "01", "20201 3 ", 200);
    areas.open(1, s / "r_1_0.dbf", "r_1_0", OpenMode::exclusive);
    // The same file name from another folder needs its own alias.
    EXPECT_THROW(areas.open(31, s / "INP" / "r_1_0.dbf", "R_1_0", OpenMode::exclusive), Error);
    areas.open(31, s / "INP" / "r_1_0.dbf", "v_1_0", OpenMode::exclusive);

    areas.select("S_1_0");
    EXPECT_EQ(areas.selected(), 4);
    areas.current().go_to(2);
    // Selecting another area must not move the record pointer of the one left behind, so area 4 is
    // still on record 2.
    areas.select(1);
    EXPECT_EQ(areas["s_1_0"].recno(), 2u);

    // The store is held exclusively, yet the same run appends from its file.
    areas.append_from(areas["r_1_0"], s / "S_1_0.DBF",
                      [](const Record& r) { return prefix_equal(r.text("smo"), "58"); });
    EXPECT_EQ(areas["r_1_0"].record_count(), 1u);
    EXPECT_EQ(areas["r_1_0"].record(1).number("str_01_3"), money(200));

    // Opening into an occupied area closes what was there.
    areas.open(1, s / "t_1_0.dbf", "t_1_0", OpenMode::shared);
    EXPECT_EQ(areas.table(1)->name(), "t_1_0");
    EXPECT_FALSE(areas.area_of("r_1_0"));
    EXPECT_EQ(areas.alias(2), "");
    // Closing an area that holds no table is allowed, and so is selecting it; only asking for its
    // current table throws.
    areas.close(2);
    areas.select(2);
    EXPECT_THROW(areas.current(), Error);
}
