/*
 * Exercises the copying of a section 1 working record from area 1 into a store table: when it is
 * appended, when it updates the record already there, and when it is refused. A test prepares the
 * record with report(), may change it or the recipient in app().kod_fil, then calls
 * store_section() and checks the table, the boxes shown and the result. The settings in `use` are
 * read at each call, so a test that redirects them does so before storing.
 */
#include "sections/section_store.h"

#include "edition_fixture.h"

#include "db/keys.h"

namespace {

struct Store : Edition {
    sections::StoreUse use = sections::section1_store(1, 4);
    Store() : Edition("pr_zor_eve") { app().kod_fil = "WW"; }
    // Joins text and title so that one comparison covers both; the order is that of ui.boxes(),
    // with the latest box at the back.
    std::vector<std::string> notices() const {
        std::vector<std::string> n;
        for (const auto& b : ui.boxes()) n.push_back(b.text + " | " + b.title);
        return n;
    }
};

TEST(SectionStore, AppendsOnceThenUpdatesUnderTheRecipientsKey) {
    Store s;
    // Amounts are whole hundredths: 100 is 1.00, and the 250 set later reads back as 2.50.
    // str_07a_3 is not set again, so its 0.07 also shows that the update keeps the other values.
    s.report(1, "WW", {{"str_01_3", 100}, {"str_07a_3", 7}});
    s.app().versi_p = "V-1";
    EXPECT_TRUE(sections::store_section(*s.session, s.use));
    s.set(1, {{"str_01_3", 250}});
    s.app().versi_p = "V-2";
    EXPECT_TRUE(sections::store_section(*s.session, s.use));
    EXPECT_EQ(s.notices(), (std::vector<std::string>{"ВВЕДЕНО | ВНИМАНИЕ !!!!  1 РАЗДЕЛ", "ОТКОРРЕКТИРОВАНО | ВНИМАНИЕ !!!!  1 РАЗДЕЛ"}));
    EXPECT_EQ(s.ui.boxes()[0].icon, platform::Icon::question);
    EXPECT_EQ(s.ui.boxes()[0].timeout_ms, 500);

    xbase::Table& store = s.area(4);
    ASSERT_EQ(store.record_count(), 1u);
    const xbase::Record r = store.record(1);
    // The key is recipient, organisation, year, quarter and month, the last two padded to two
    // characters: WW, 01, 2020, "1 ", "1 ".
    EXPECT_EQ(r.text("smo") + r.text("lpu_cod") + r.text("god_0") + r.text("kvart") + r.text("mes_0"), "WW0120201 1 ");
    EXPECT_EQ(r.number("str_01_3"), xbase::Decimal(250, 2));
    EXPECT_EQ(r.number("str_07a_3"), xbase::Decimal(7, 2));
    EXPECT_EQ(r.date("data_ras"), (xbase::Date{2020, 2, 1}));  // copied, not today
    EXPECT_EQ(xbase::trim_right(r.text("ver")), "V-2");
    EXPECT_EQ(xbase::trim_right(s.area(1).text("ver")), "V-old");  // the working record keeps its own
    // Storing moves the selection to the store and leaves it in order 4, the one whose key begins
    // with the recipient.
    EXPECT_EQ(s.session->areas.selected(), 4);
    EXPECT_EQ(store.order(), 4);

    // Found at once by every order of the store.
    for (int order = 1; order <= 4; ++order) {
        store.select_order(order);
        const std::string key[] = {"0120201 1 ", "01", "20201 1 ", "WW0120201 1 "};
        EXPECT_TRUE(store.seek(key[order - 1])) << order;
    }
}

TEST(SectionStore, TheSameReportForTwoRecipientsIsTwoRecords) {
    Store s;
    s.report(1, "WW", {{"str_01_3", 100}});
    sections::store_section(*s.session, s.use);
    s.app().kod_fil = "58";  // the payer of the key is the recipient, not the record's smo
    sections::store_section(*s.session, s.use);
    // The keys "WW0120201 1 " and "580120201 1 " differ only in the recipient, so the second call
    // appends instead of updating the first record.
    ASSERT_EQ(s.area(4).record_count(), 2u);
    EXPECT_EQ(s.area(4).record(2).text("smo"), "58");
    EXPECT_EQ(s.notices().back(), "ВВЕДЕНО | ВНИМАНИЕ !!!!  1 РАЗДЕЛ");
}

TEST(SectionStore, ARecordWithABlankKeyIsRefusedWithoutANotice) {
    for (const char* blank : {"lpu_cod", "god_0", "kvart", "mes_0"}) {
        Store s;
        s.report(1, "WW");
        // One field is blanked in a fresh store on each pass, so each blank is shown to be enough
        // for a refusal by itself. The single box expected below is the refusal, with no "entered"
        // notice beside it.
        s.area(1).replace(blank, "");
        EXPECT_FALSE(sections::store_section(*s.session, s.use)) << blank;
        EXPECT_EQ(s.area(4).record_count(), 0u);
        ASSERT_EQ(s.ui.boxes().size(), 1u);
        EXPECT_EQ(s.ui.boxes()[0].icon, platform::Icon::stop);
        EXPECT_EQ(s.ui.boxes()[0].text, "ЗАПИСЬ С НЕЗАПОЛНЕННЫМ КОДОМ ЛПУ ИЛИ ПЕРИОДОМ НЕ СОХРАНЯЕТСЯ !!!");
    }
}

TEST(SectionStore, ARecordNoLongerTheOneBoundIsNotStored) {
    struct Case {
        const char* what;
        std::function<void(Store&)> change;
    } cases[] = {
        {"prepared again", [](Store& s) {
             // The new record is made by the same call as the bound one, so comparing values alone
             // could not tell them apart.
             s.area(1).zap();
             s.report(1, "WW");
         }},
        {"another recipient", [](Store& s) { s.app().kod_fil = "58"; }},
        {"another record", [](Store& s) { s.report(1, "WW"); }},
        {"reopened", [](Store& s) {
             s.session->areas.open(1, s.area(1).path(), "r_1_0", xbase::OpenMode::exclusive);
         }},
    };
    for (const Case& c : cases) {
        Store s;
        s.report(1, "WW");
        const auto bound = sections::bound_record(*s.session, s.use);
        ASSERT_TRUE(bound);
        EXPECT_TRUE(sections::still_bound(*s.session, s.use, *bound));
        c.change(s);
        // Passing the binding makes the store conditional on it; the tests above omit it and store
        // whatever record is current.
        EXPECT_FALSE(sections::store_section(*s.session, s.use, &*bound)) << c.what;
        EXPECT_EQ(s.area(4).record_count(), 0u) << c.what;
        EXPECT_EQ(s.ui.boxes().back().icon, platform::Icon::stop) << c.what;
    }
}

}  // namespace

namespace {

// A store of an older layout, without row 07а: a value there would be lost.
TEST(SectionStore, AValueInACellTheStoreLacksIsNotStored) {
    // With 700 the missing column would lose 7.00, so nothing is stored; with 0 there is nothing
    // to lose and the record goes in.
    for (const std::int64_t cents : {700, 0}) {
        Store s;
        auto fields = db::razd1_rec().fields();
        std::erase_if(fields, [](const xbase::FieldSpec& f) { return f.name == "str_07a_3"; });
        const fs::path older = s.scratch.dir / "older.dbf";
        xbase::Table::create(older, fields, s.session->environment);
        s.session->areas.open(90, older, "older", xbase::OpenMode::exclusive,
                              {{s.scratch.dir / "older.idx", db::lpu_period_key_expression}});
        // The older table has a single index, on organisation and period, so the key must be
        // sought in order 1 and without the recipient in front.
        s.use.store_area = 90;
        s.use.key_order = 1;
        s.use.payer_in_key = false;
        s.report(1, "WW", {{"str_01_3", 100}, {"str_07a_3", cents}});
        EXPECT_EQ(sections::store_section(*s.session, s.use), cents == 0) << cents;
        EXPECT_EQ(s.area(90).record_count(), cents == 0 ? 1u : 0u) << cents;
        if (cents != 0) EXPECT_EQ(s.last_box(), "В ТАБЛИЦЕ OLDER НЕТ ПОЛЯ str_07a_3");
    }
}

}  // namespace
