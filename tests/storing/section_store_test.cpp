/*
 * Checks how a section's working record is carried into its store table: appended when the key is
 * new, updated when it is there, refused when it is blank or no longer the bound one. The fixture
 * puts the working record in area 1 and the store in area 4. A store runs inside a press, and its
 * outcome is read from the table, its file on disk and the message boxes. Failing writes are
 * injected to show that a press which does not complete leaves files, records and notices
 * untouched. The last test widens this to three sections written by one press.
 */
#include "storing/section_store.h"

#include "sections/edition_fixture.h"
#include "platform/press.h"
#include "xbase/file_faults.h"

#include "db/keys.h"
#include "xbase/error.h"

namespace {

struct Store : Edition {
    FileFaults faults;
    // The arguments are the source area, 1, and the store area, 4; the tests change this copy when
    // they need another layout or more sections.
    storing::StoreUse use = storing::section1_store(1, 4);
    Store() : Edition("pr_zor_eve") { app().kod_fil = "WW"; }
    // The section stored as a screen's way out stores it, in a press of its
    // own, bound to the record it stands on unless told.
    bool store(std::optional<storing::BoundRecord> bound) {
        platform::Press press(*session, " >>>>> Лист");
        // A refusal comes back as false and the press is still committed; a failing write leaves
        // by exception instead, so the caller gets no result at all.
        const bool stored = storing::store_bound(press, *session, use, bound);
        press.commit();
        return stored;
    }
    // Binds at the moment of storing, so nothing can change in between; a test of a stale binding
    // has to take it earlier and use the other overload.
    bool store() { return store(storing::bound_record(*session, use)); }
    std::vector<std::string> notices() const {
        std::vector<std::string> n;
        for (const auto& b : ui.boxes()) n.push_back(b.text + " | " + b.title);
        return n;
    }
};

TEST(SectionStore, AppendsOnceThenUpdatesUnderTheRecipientsKey) {
    Store s;
    s.report(1, "WW", {{"str_01_3", 100}, {"str_07a_3", 7}});
    s.app().versi_p = "V-1";
    EXPECT_TRUE(s.store());
    s.set(1, {{"str_01_3", 250}});
    s.app().versi_p = "V-2";
    // The key is unchanged since the first store, so this one must find record 1 and overwrite it;
    // the single record asserted below depends on that.
    EXPECT_TRUE(s.store());
    EXPECT_EQ(s.notices(), (std::vector<std::string>{"ВВЕДЕНО | ВНИМАНИЕ !!!!  1 РАЗДЕЛ", "ОТКОРРЕКТИРОВАНО | ВНИМАНИЕ !!!!  1 РАЗДЕЛ"}));
    EXPECT_EQ(s.ui.boxes()[0].icon, platform::Icon::question);
    EXPECT_EQ(s.ui.boxes()[0].timeout_ms, 500);

    xbase::Table& store = s.area(4);
    ASSERT_EQ(store.record_count(), 1u);
    const xbase::Record r = store.record(1);
    // The texts are joined untrimmed, because the trailing blanks belong to the key: WW, then 01,
    // then 2020, then the padded quarter and month.
    EXPECT_EQ(r.text("smo") + r.text("lpu_cod") + r.text("god_0") + r.text("kvart") + r.text("mes_0"), "WW0120201 1 ");
    // Amounts are whole numbers with two decimals, so 250 here stands for 2.50 and replaces the
    // first store's 1.00.
    EXPECT_EQ(r.number("str_01_3"), xbase::Decimal(250, 2));
    EXPECT_EQ(r.number("str_07a_3"), xbase::Decimal(7, 2));
    EXPECT_EQ(r.date("data_ras"), (xbase::Date{2020, 2, 1}));  // copied, not today
    EXPECT_EQ(xbase::trim_right(r.text("ver")), "V-2");
    EXPECT_EQ(xbase::trim_right(s.area(1).text("ver")), "V-old");  // the working record keeps its own
    EXPECT_EQ(s.session->areas.selected(), 4);
    EXPECT_EQ(store.order(), 4);

    // Found at once by every order of the store.
    for (int order = 1; order <= 4; ++order) {
        store.select_order(order);
        // One key per order, picked by order - 1: provider with period, provider alone, period
        // alone, and payer with provider and period. Order 4 is the one the store left selected.
        const std::string key[] = {"0120201 1 ", "01", "20201 1 ", "WW0120201 1 "};
        EXPECT_TRUE(store.seek(key[order - 1])) << order;
    }
}

TEST(SectionStore, TheSameReportForTwoRecipientsIsTwoRecords) {
    Store s;
    s.report(1, "WW", {{"str_01_3", 100}});
    s.store();
    s.app().kod_fil = "58";  // the payer of the key is the recipient, not the record's smo
    // The key now begins with 58 instead of WW, so the search misses the first record and a second
    // one is appended, though the working record has not changed.
    s.store();
    ASSERT_EQ(s.area(4).record_count(), 2u);
    EXPECT_EQ(s.area(4).record(2).text("smo"), "58");
    EXPECT_EQ(s.notices().back(), "ВВЕДЕНО | ВНИМАНИЕ !!!!  1 РАЗДЕЛ");
}

TEST(SectionStore, ARecordWithABlankKeyIsRefusedWithoutANotice) {
    for (const char* blank : {"lpu_cod", "god_0", "kvart", "mes_0"}) {
        Store s;
        s.report(1, "WW");
        // Blanked after the report has filled the record, in a fresh fixture per field, so that
        // one blank field alone must be enough for the refusal.
        s.area(1).replace(blank, "");
        EXPECT_FALSE(s.store()) << blank;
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
             // Emptying and refilling the area gives a record with the same number and recipient
             // as the bound one, so comparing those two alone would not notice the change.
             s.area(1).zap();
             s.report(1, "WW");
         }},
        {"another recipient", [](Store& s) { s.app().kod_fil = "58"; }},
        {"another record", [](Store& s) { s.report(1, "WW"); }},
        {"reopened", [](Store& s) {
             // Same file, same area and same alias: opening the table again is enough to end the
             // binding.
             s.session->areas.open(1, s.area(1).path(), "r_1_0", xbase::OpenMode::exclusive);
         }},
    };
    for (const Case& c : cases) {
        Store s;
        s.report(1, "WW");
        const auto bound = storing::bound_record(*s.session, s.use);
        ASSERT_TRUE(bound);
        // Shows that the binding holds before the change, so the refusal below can only come from
        // the change itself.
        EXPECT_TRUE(storing::still_bound(*s.session, s.use, *bound));
        c.change(s);
        EXPECT_FALSE(s.store(bound)) << c.what;
        EXPECT_EQ(s.area(4).record_count(), 0u) << c.what;
        EXPECT_EQ(s.ui.boxes().back().icon, platform::Icon::stop) << c.what;
    }
}

// A store of an older layout, without row 07а: a value there would be lost.
TEST(SectionStore, AValueInACellTheStoreLacksIsNotStored) {
    // 700 would be lost in a store without the column and is refused; 0 loses nothing, so the same
    // report is stored.
    for (const std::int64_t cents : {700, 0}) {
        Store s;
        auto fields = db::razd1_rec().fields();
        std::erase_if(fields, [](const xbase::FieldSpec& f) { return f.name == "str_07a_3"; });
        const fs::path older = s.folders.database / "older.dbf";
        xbase::Table::create(older, fields, s.session->environment);
        s.session->areas.open(90, older, "older", xbase::OpenMode::exclusive,
                              {{s.scratch.dir / "older.idx", db::lpu_period_key_expression}});
        s.use.store_area = 90;
        s.use.key_order = 1;
        // The older table has a single index, on provider and period, so the key searched for must
        // leave out the payer to match it.
        s.use.payer_in_key = false;
        s.report(1, "WW", {{"str_01_3", 100}, {"str_07a_3", cents}});
        EXPECT_EQ(s.store(), cents == 0) << cents;
        EXPECT_EQ(s.area(90).record_count(), cents == 0 ? 1u : 0u) << cents;
        if (cents != 0) {
            EXPECT_EQ(s.last_box(), "В ТАБЛИЦЕ OLDER НЕТ ПОЛЯ str_07a_3");
        }
    }
}

TEST(SectionStore, AWriteThatFailsLeavesTheStoreAsItWasAndShowsNoNotice) {
    // An append that fails at its record or its header, an update at its write.
    for (const bool update : {false, true}) {
        for (int failing : {1, 2}) {
            // An update is tested with its first table write only, while an append is tested with
            // a failure at either of two; that makes three runs.
            if (update && failing == 2) continue;
            Store s;
            s.report(1, "WW", {{"str_01_3", 100}});
            if (update) {
                // Stores 1.00 while writes still work, so that the later attempt with 9.99 is an
                // update with an old value to fall back to.
                s.store();
                s.set(1, {{"str_01_3", 999}});
            }
            // Drops the notice of the preparing store, which would otherwise break the check that
            // no box was shown.
            s.ui.clear();
            const fs::path file = s.folders.database / "s_1_0.dbf";
            const std::string before = read_file(file);
            s.faults.fail_write(failing, FileFaults::table_file);
            try {
                s.store();
                ADD_FAILURE() << "stored through a failing write";
            } catch (const xbase::Error& e) {
                EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
            }
            s.faults.mend();
            EXPECT_TRUE(s.ui.boxes().empty()) << "update " << update << ", write " << failing;
            EXPECT_EQ(read_file(file), before) << "update " << update << ", write " << failing;
            // Writes work again by now, so a change still pending in the table would reach the
            // file here and show up in the comparison.
            s.area(4).flush();
            EXPECT_EQ(read_file(file), before) << "nothing of it is left to commit later";
            EXPECT_EQ(s.area(4).record_count(), update ? 1u : 0u);
            if (update) {
                // The record in memory must be back at 1.00 as well, not only the bytes on disk.
                EXPECT_EQ(s.area(4).record(1).number("str_01_3"), xbase::Decimal(100, 2));
            }
        }
    }
}

TEST(SectionStore, SeveralSectionsAreOneChange) {
    // The stores of sections 1-3 from the working records of areas 1-3.
    const auto uses = [](Store& s) {
        std::vector<storing::StoreUse> u = {s.use, s.use, s.use};
        for (int n : {1, 2}) {
            // Entry 0 keeps areas 1 and 4; entry 1 goes from area 2 to 5 and entry 2 from area 3
            // to 6.
            u[n].source_area = n + 1;
            u[n].store_area = n + 4;
            u[n].data_fields = {"data_ras"};
            u[n].stamp_version = false;
        }
        return u;
    };
    const std::vector<std::string> stores = {"s_1_0.dbf", "s_2_0.dbf", "s_3_0.dbf"};
    const auto files = [&](Store& s) {
        std::vector<std::string> f;
        for (const auto& n : stores) f.push_back(read_file(s.folders.database / n));
        return f;
    };
    const struct {
        const char* what;
        std::function<void(Store&)> harm;
    } cases[] = {
        {"section 3 refused for its blank key", [](Store& s) { s.area(3).replace("lpu_cod", "  "); }},
        {"section 3's write fails",
         [](Store& s) {
             s.faults.fail_writes_to(s.folders.database / "s_3_0.dbf");
         }},
    };
    for (const auto& c : cases) {
        Store s;
        // The amount goes into a different cell in each section, since the three tables have their
        // own rows and columns.
        for (int n : {1, 2, 3}) s.report(n, "WW", {{n == 1 ? "str_01_3" : n == 2 ? "str_11_4" : "str_22_4", 100}});
        // Section 1 was stored before and is updated; sections 2 and 3 are new.
        s.store();
        s.set(1, {{"str_01_3", 555}});
        s.ui.clear();
        // Taken after section 1's first store, so the state to return to holds its 1.00 and not
        // the 5.55 waiting in the working record.
        const auto before = files(s);
        c.harm(s);
        try {
            platform::Press press(*s.session, "ВЫХОД");
            const bool written = storing::write_sections(press, *s.session, uses(s));
            if (written) press.commit();  // a write fails here, at the press's end
            // With the blank key this is reached with false and no commit. With the failing write
            // the commit throws first, so arriving here with true means that the failure went
            // unnoticed.
            EXPECT_FALSE(written) << c.what;
        } catch (const xbase::Error& e) {
            EXPECT_NE(std::string(e.what()).find("s_3_0.dbf"), std::string::npos) << c.what << ": " << e.what();
        }
        s.faults.mend();
        EXPECT_EQ(files(s), before) << c.what;
        // Section 1 was valid and came first, yet its update must be undone along with the section
        // that failed.
        EXPECT_EQ(s.area(4).record(1).number("str_01_3"), xbase::Decimal(100, 2)) << c.what;
        EXPECT_EQ(s.area(5).record_count(), 0u) << c.what;
        EXPECT_EQ(s.area(6).record_count(), 0u) << c.what;
        // A refusal may leave a box of its own, so the two success texts are looked for rather
        // than an empty list.
        for (const auto& b : s.ui.boxes()) EXPECT_NE(b.text, "ВВЕДЕНО") << c.what;
        for (const auto& b : s.ui.boxes()) EXPECT_NE(b.text, "ОТКОРРЕКТИРОВАНО") << c.what;
    }
    // All three written, then the notices in their order.
    Store s;
    for (int n : {1, 2, 3}) s.report(n, "WW");
    platform::Press press(*s.session, "ВЫХОД");
    ASSERT_TRUE(storing::write_sections(press, *s.session, uses(s)));
    // Between writing and commit the press can still fail, so a notice shown at this point could
    // announce records that are then put back.
    EXPECT_TRUE(s.notices().empty()) << "told once the press has happened";
    press.commit();
    EXPECT_EQ(s.notices().size(), 3u);
    for (int area : {4, 5, 6}) EXPECT_EQ(s.area(area).record_count(), 1u) << area;
}

}  // namespace
