/*
 * Checks the index orders of a table: the record sequence each one gives, how a seek matches the
 * beginning of a key, how orders keep up with deletions, changed fields, appends and a pack, and
 * how they are attached to one table or to several at once. Most tests start from Store, whose
 * seven records include equal keys, keys that differ only in letter case and two different months;
 * the expected record numbers are read off that list. Orders number from 1 as they are attached, 0
 * is plain record order, and a seek or walk uses the order selected last.
 */
#include "scratch.h"
#include "xbase/error.h"

#include <gtest/gtest.h>

#include <random>

using namespace xbase;

namespace {

// The fields join without separators: record 1 of Store has the key "0220201 3 " here and
// "580220201 3 " under arx_key.
const char* const lpu_period_key = "lpu_cod+god_0+kvart+mes_0";
const char* const arx_key = "smo+lpu_cod+god_0+kvart+mes_0";

// Follows the selected order and leaves the table at end of file, so a caller must position it
// again before using a record.
std::vector<std::uint32_t> walk(Table& t) {
    std::vector<std::uint32_t> seen;
    for (t.go_top(); !t.eof(); t.skip()) seen.push_back(t.recno());
    return seen;
}

// The table comes last so that it is destroyed first, before the environment and the folder it
// works in. It follows later changes of env, which the tests use to switch near and
// deleted_visible.
struct Store {
    Scratch s;
    Environment env = test_environment();
    std::unique_ptr<Table> t = make_section_table(s / "s_1_0.dbf", env);
    Store() {
        add_section_record(*t, "58", "02", "20201 3 ", 1);  // 1
        add_section_record(*t, "WW", "00", "20201 3 ", 2);  // 2
        add_section_record(*t, "58", "01", "20201 3 ", 3);  // 3
        add_section_record(*t, "WW", "p3", "20201 3 ", 4);  // 4
        add_section_record(*t, "WW", "P3", "20201 3 ", 5);  // 5
        add_section_record(*t, "58", "01", "20201 2 ", 6);  // 6
        add_section_record(*t, "58", "01", "20201 3 ", 7);  // 7, same key as 3
        // Attached once the records are there, so both orders are built from existing data; the
        // first one attached stays selected.
        t->attach_index(s / "s_1_0_1.idx", lpu_period_key);
        t->attach_index(s / "s_1_0_4.idx", arx_key);
    }
};

}  // namespace

TEST(Index, OrderIsTheCollationWithEqualKeysInRecordOrder) {
    Store st;
    Table& t = *st.t;
    EXPECT_EQ(t.order(), 1);
    // By code, then period: 00 (record 2), 01 in month 2 (6), 01 in month 3 (3 and 7), 02 (1), P3
    // (5), p3 (4). The capital sorts before the small letter, and the tie of 3 and 7 goes by
    // record number.
    EXPECT_EQ(walk(t), (std::vector<std::uint32_t>{2, 6, 3, 7, 1, 5, 4}));
    t.select_order(2);
    EXPECT_EQ(walk(t), (std::vector<std::uint32_t>{6, 3, 7, 1, 2, 5, 4}));
    t.select_order(0);
    EXPECT_EQ(walk(t), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7}));
    // Backwards from the end in index order.
    t.select_order(1);
    t.go_bottom();
    t.skip(-1);
    EXPECT_EQ(t.recno(), 5u);
    t.go_top();
    // A step back from the first record sets bof but stays on that record.
    t.skip(-1);
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(t.recno(), 2u);
}

TEST(Index, SeekFindsTheFirstKeyThatBeginsWithTheText) {
    Store st;
    Table& t = *st.t;
    t.select_order(2);
    // "5801" begins the keys of 6, 3 and 7 and lands on 6, the first in order; with "20201 3 "
    // after it the month 2 of record 6 is passed over and 3 is found. Trailing blanks count as
    // text, so "5801" and eight blanks match nothing.
    struct Case {
        const char* text;
        bool found;
        std::uint32_t at;  // 0: end of file
    } cases[] = {
        {"5801", true, 6},          {"58012020", true, 6},   {"58012020" "1 3 ", true, 3},
        {"WWp3", true, 4},          {"WWP3", true, 5},       {"WWp", true, 4},
        {"WW00" "2020" "1 3 ", true, 2},
        {"58022020" "1 4 ", false, 0}, {"WWp4", false, 0},  {"5801" "        ", false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.seek(c.text), c.found) << c.text;
        if (c.at) EXPECT_EQ(t.recno(), c.at) << c.text;
        else EXPECT_TRUE(t.eof()) << c.text;
    }
    // Near mode only moves the pointer: the next key, still not found.
    st.env.near = true;
    // The text sorts just after record 1, "580220201 3 ", so the pointer goes to the next key,
    // record 2. "ZZ" lies beyond every key, and there even near mode ends at end of file.
    EXPECT_FALSE(t.seek("58022020" "1 4 "));
    EXPECT_FALSE(t.eof());
    EXPECT_EQ(t.recno(), 2u);
    EXPECT_FALSE(t.seek("ZZ"));
    EXPECT_TRUE(t.eof());
}

TEST(Index, DeletedRecordsAreFoundAndOrdersFollowEveryChange) {
    Store st;
    Table& t = *st.t;
    t.select_order(2);
    ASSERT_TRUE(t.seek("WWp3"));
    // Deleting only marks the record; its key stays in the order, and deleted_visible decides
    // whether a seek may find it.
    t.delete_record();
    EXPECT_TRUE(t.seek("WWp3"));
    st.env.deleted_visible = false;
    EXPECT_FALSE(t.seek("WWp3"));
    st.env.deleted_visible = true;

    // A replaced key moves in every order at once; an append is found at once.
    ASSERT_TRUE(t.seek("WW00"));
    // The field is part of both keys while only order 2 is selected. In order 1 record 2 must
    // therefore move from the front, "00", to between record 1, "02", and record 5, "P3".
    t.replace("lpu_cod", "03");
    EXPECT_FALSE(t.seek("WW00"));
    EXPECT_TRUE(t.seek("WW03"));
    t.select_order(1);
    EXPECT_EQ(walk(t), (std::vector<std::uint32_t>{6, 3, 7, 1, 2, 5, 4}));
    add_section_record(t, "77", "05", "20201 3 ", 8);
    EXPECT_TRUE(t.seek("05"));
    t.select_order(2);
    EXPECT_TRUE(t.seek("7705"));
    // A skip goes on from the changed position.
    t.skip();
    // After "7705" the next key is "WW03", the record changed above.
    EXPECT_EQ(t.text("smo"), "WW");
}

TEST(Index, FilesAreWrittenWhereTheyAreNamedAndOrdersSurviveAPack) {
    Store st;
    Table& t = *st.t;
    fs::create_directories(st.s / "INP");
    // The same name in other letter case: attaching must leave one file under the name as given,
    // not a stale twin beside it.
    write_file(st.s / "INP" / "S_1_0_3.IDX", "stale");
    EXPECT_EQ(t.attach_index(st.s / "INP" / "s_1_0_3.idx", "god_0+kvart+mes_0"), 3);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(st.s / "INP")) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"s_1_0_3.idx"});
    EXPECT_TRUE(fs::exists(st.s / "s_1_0_1.idx"));
    EXPECT_TRUE(fs::exists(st.s / "s_1_0_4.idx"));

    t.select_order(3);
    ASSERT_TRUE(t.seek("20201 3 "));
    // Record 6, in month 2, sorts before this key; among the records that share month 3 the lowest
    // number comes first.
    EXPECT_EQ(t.recno(), 1u);
    t.go_to(1);
    t.delete_record();
    // Packing drops record 1 and renumbers the rest, so every order must be brought in line with
    // the new numbers while order 3 stays selected.
    t.pack();
    EXPECT_EQ(t.order(), 3);
    ASSERT_TRUE(t.seek("20201 3 "));
    EXPECT_EQ(t.recno(), 1u);  // the former record 2
    EXPECT_EQ(t.text("lpu_cod"), "00");

    for (const char* bad : {"no_such_field", "STR(lpu_cod,1)", "lpu_cod+", "str_01_3+lpu_cod", "ALLTRIM(str_01_3)"})
        EXPECT_THROW(t.attach_index(st.s / "bad.idx", bad), Error) << bad;
}

// Every record once, in key order with equal keys in record order.
void expect_in_key_order(Table& t, int order) {
    t.select_order(order);
    // Records number from 1, hence the extra slot.
    std::vector<bool> seen(t.record_count() + 1);
    std::string key, last;
    std::uint32_t last_record = 0, count = 0;
    for (t.go_top(); !t.eof(); t.skip(), ++count) {
        t.index_expression(order).evaluate(t.record().bytes(), key);
        // A record met twice ends the walk, so an order that runs in a circle cannot hang the
        // test. The assertion returns from this helper only; the calling test goes on.
        ASSERT_FALSE(seen[t.recno()]) << t.name() << " order " << order;
        seen[t.recno()] = true;
        if (count) {
            ASSERT_TRUE(last < key || (last == key && last_record < t.recno())) << t.name() << " " << t.recno();
        }
        last = key;
        last_record = t.recno();
    }
    // With no record met twice, an equal count means that none was left out.
    EXPECT_EQ(count, t.record_count());
}

// The orders of several tables are built side by side, a large table's on
// threads of their own; each table gets its own.
TEST(Index, OrdersOfSeveralTablesAreBuiltSideBySide) {
    Scratch s;
    Environment env = test_environment();
    {
        auto big = make_section_table(s / "t_1_0.dbf", env);
        // The fixed seed gives the same table on every run. 20 x 20 codes and 12 months make at
        // most 4800 different keys of lpu_period_key for 5000 records, so equal keys are certain
        // to occur.
        std::mt19937 rng(15);
        const char* codes = "0123456789ABCDEFGHIJ";
        for (int i = 0; i < 5000; ++i) {
            const std::string lpu{codes[rng() % 20], codes[rng() % 20]};
            const int month = 1 + int(rng() % 12);
            // Month 5 gives quarter (5 + 2) / 3 = 2 and the period "20202  5"; the blank before a
            // one-digit month keeps the text at eight characters.
            add_section_record(*big, i % 3 ? "58" : "WW", lpu,
                               "2020" + std::to_string((month + 2) / 3) + " " + (month < 10 ? " " : "") + std::to_string(month), i);
        }
        big->close();
    }
    auto big = Table::open(s / "t_1_0.dbf", env, {OpenMode::exclusive});
    Store st;
    Table& small = *st.t;
    const std::vector<IndexSpec> big_orders = {{s / "t_1_0_1.idx", lpu_period_key}, {s / "t_1_0_4.idx", arx_key}};

    // An expression that does not hold stops every table before anything is built.
    EXPECT_THROW(Table::attach_indexes({{big.get(), big_orders}, {&small, {{st.s / "x.idx", "no_such_field"}}}}), Error);
    // The big table stands first and its own expressions are sound, yet it gets no order and no
    // file: the expressions of all the tables are checked beforehand.
    EXPECT_EQ(big->index_count(), 0);
    EXPECT_FALSE(fs::exists(s / "t_1_0_1.idx"));

    Table::attach_indexes({{big.get(), big_orders}, {&small, {{st.s / "s_1_0_3.idx", "god_0+kvart+mes_0"}}}});
    ASSERT_EQ(big->index_count(), 2);
    EXPECT_EQ(big->order(), 1);
    expect_in_key_order(*big, 1);
    expect_in_key_order(*big, 2);
    ASSERT_EQ(small.index_count(), 3);
    // New orders are added behind the existing ones and leave the selection alone; the big table
    // had none, so its first became the selected one.
    EXPECT_EQ(small.order(), 1);
    small.select_order(3);
    EXPECT_EQ(walk(small), (std::vector<std::uint32_t>{6, 1, 2, 3, 4, 5, 7}));
    for (const char* file : {"t_1_0_1.idx", "t_1_0_4.idx"}) EXPECT_TRUE(fs::exists(s / file)) << file;
    EXPECT_TRUE(fs::exists(st.s / "s_1_0_3.idx"));

    // A file that cannot be written: the tables from that one on go without
    // their new orders.
    auto other = make_section_table(s / "s_2_0.dbf", env);
    EXPECT_THROW(Table::attach_indexes({{&small, {{st.s / "s_1_0_2.idx", "lpu_cod"}}},
                                        {big.get(), {{s / "no_such_folder" / "t_1_0_2.idx", "lpu_cod"}}},
                                        {other.get(), {{s / "s_2_0_1.idx", "lpu_cod"}}}}),
                 Error);
    // The small table comes before the failure and keeps its new order, 3 + 1 = 4; the big one,
    // where it happens, stays at 2, and the one after it gets nothing.
    EXPECT_EQ(small.index_count(), 4);
    EXPECT_EQ(big->index_count(), 2);
    EXPECT_EQ(other->index_count(), 0);
    EXPECT_FALSE(fs::exists(s / "s_2_0_1.idx"));
}

TEST(Index, TrimmedNumberAndNumericKeys) {
    Scratch s;
    Environment env = test_environment();
    auto t = Table::create(s / "otdlpu.dbf",
                           {{"typelpu", 'N', 1, 0}, {"cod_otd", 'C', 3, 0}, {"naim_0", 'C', 8, 0}, {"nom_por", 'N', 5, 0}},
                           env);
    struct Row {
        int type;
        const char *otd, *name;
        int nom;
    } rows[] = {{2, "118", "  Жук", 30}, {1, "205", "Ёж", 4}, {1, "118", " Ель  ", 100}, {2, "001", "Жаба", -2}};
    for (const Row& r : rows) {
        t->append_blank();
        t->replace("typelpu", Decimal(r.type, 0));
        t->replace("cod_otd", r.otd);
        t->replace("naim_0", r.name);
        t->replace("nom_por", Decimal(r.nom, 0));
    }
    // The keys are "2118", "1205", "1118" and "2001", so a seek for "1" lands on "1118", record 3.
    t->attach_index(s / "kod01.idx", "STR(typelpu,1)+cod_otd");
    t->attach_index(s / "naim.idx", "ALLTRIM(naim_0)");
    t->attach_index(s / "nom.idx", "nom_por");
    EXPECT_TRUE(t->seek("2118"));
    EXPECT_EQ(t->recno(), 1u);
    EXPECT_TRUE(t->seek("1"));
    EXPECT_EQ(t->recno(), 3u);
    t->select_order(2);
    // Е, Ё, Ж: trimmed names in alphabetical order; a prefix of the name finds it.
    EXPECT_EQ(walk(*t), (std::vector<std::uint32_t>{3, 2, 4, 1}));
    EXPECT_TRUE(t->seek("Жу"));
    EXPECT_EQ(t->recno(), 1u);
    EXPECT_FALSE(t->seek("жу"));
    t->select_order(3);
    // By value: -2, 4, 30, 100. As text, 100 would come before 30.
    EXPECT_EQ(walk(*t), (std::vector<std::uint32_t>{4, 2, 1, 3}));
    EXPECT_TRUE(t->seek(Decimal(30, 0)));
    EXPECT_EQ(t->recno(), 1u);
    // Numbers are compared by value, not by scale: 3000 with two decimals is 30.00 and matches 30,
    // while 30.01 does not. Text is refused as a key of a numeric order.
    EXPECT_TRUE(t->seek(Decimal(3000, 2)));
    EXPECT_FALSE(t->seek(Decimal(3001, 2)));
    EXPECT_THROW(t->seek("30"), Error);
}
