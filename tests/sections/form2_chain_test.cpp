// The chain of form N-2's sheets, 1 → 2 → 3 → 2 → 1, in the insurer's and
// in the fund's use, with what each store holds afterwards.
#include "form2_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// Moves the focus into a box and out again, because a sheet recalculates its totals when a box is
// left. The second box must be a different one, or nothing is left.
void leave_box(platform::Form& w, const char* box, const char* to) {
    w.box(box)->setFocus();
    w.box(to)->setFocus();
}

TEST(Form2Chain, TheInsurersSheetsFromSection1ToSection3AndBack) {
    Form2 e;
    // January comes first, so it is record 1 in the stores of sections 2 and 3, and February is
    // appended as record 2.
    e.stored(2, {{"str_19_5", 1000}});  // January
    e.stored(3, {{"str_31_4", 200}, {"str_30_4", 200}});
    e.open("form_smo_01_146");
    platform::Form* s1 = e.active("form_smo_01_146");
    Edition::type(*s1, "str_05_3", "100");
    leave_box(*s1, "str_05_3", "str_06_3");
    Edition::press(*s1, " >>>>> Лист");

    platform::Form* s2 = e.active("form_smo_02_W");
    ASSERT_TRUE(s2);
    // Column 5 carries January forward: 10.00 stored plus 4.00 typed gives the 14.00 checked after
    // the return from section 3.
    Edition::type(*s2, "str_19_4", "4");
    leave_box(*s2, "str_19_4", "str_19_6");
    Edition::type(*s2, "str_19_8", "30");
    leave_box(*s2, "str_19_8", "str_19_4");
    // The handler is registered before the press that opens the modal sheet, and it has to close
    // that sheet for the chain to go on.
    e.ui.when_modal("form_smo_03", [&](platform::Window& w) {
        auto& s3 = static_cast<platform::Form&>(w);
        // Qt delivers focus changes only in an active window, so without this wait leaving a box
        // would not recalculate anything.
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        EXPECT_EQ(s3.box("str31_4")->text().toStdString(), "2.00");
        // 31.3 becomes 3.00, so 31.4 is 2.00 from January plus 3.00, and row 30 follows with 3.00
        // and 5.00.
        Edition::type(s3, "str_31_3", "3");
        leave_box(s3, "str_31_3", "str_32_3");
        Edition::escape(s3);
    });
    Edition::press(*s2, " >>>>> Лист");
    EXPECT_EQ(e.session->windows.open_windows("form_smo_02_W").size(), 1u);

    s2 = e.active("form_smo_02_W");
    ASSERT_TRUE(s2);
    EXPECT_EQ(s2->box("str_19_5")->text().toStdString(), "14.00");  // carried again, not doubled
    Edition::escape(*s2);
    s1 = e.active("form_smo_01_146");
    ASSERT_TRUE(s1);
    EXPECT_EQ(s1->box("str_03_3")->text().toStdString(), "100.00");
    // Drops the notices of the earlier stores, so the list below holds only what this Esc says.
    e.ui.clear();
    Edition::escape(*s1);  // sections 2 and 3 agree with their totals
    EXPECT_EQ(e.box_texts(), (Strings{"ОТКОРРЕКТИРОВАНО"}));
    EXPECT_TRUE(e.session->windows.open_windows().empty());

    // Section 1 had no January record, hence one record in area 4 against two in the others.
    // Storing a sheet repeatedly must update February's record, not append another.
    for (int n : {4, 5, 6}) EXPECT_EQ(e.area(n).record_count(), n == 4 ? 1u : 2u) << n;
    EXPECT_EQ(e.store_record(1).number("str_03_3"), cents(10000));
    const xbase::Record two = e.store_record(2, 2), three = e.store_record(3, 2);
    EXPECT_EQ(two.text("lpu_cod") + two.text("god_0") + two.text("kvart") + two.text("mes_0"), "5820201 2 ");
    EXPECT_EQ(two.number("str_19_5"), cents(1400));
    EXPECT_EQ(two.number("str_18_8"), cents(3000));
    EXPECT_EQ(two.number("str_18_9"), cents(3000));
    EXPECT_EQ(three.number("str_30_3"), cents(300));
    EXPECT_EQ(three.number("str_30_4"), cents(500));
    EXPECT_EQ(three.number("str_31_4"), cents(500));
    EXPECT_EQ(e.app().ohib_razd1 + e.app().ohib_razd2 + e.app().ohib_razd3, 0);
}

TEST(Form2Chain, TheFundsSheetsOfTheRegionTotal) {
    Form2 e("pr_oms_foms", nullptr, "WW");
    // Row 18 starts out equal to its parts, 5.00 on both sides. The 2.00 typed in 21.8 then makes
    // the parts 7.00 and leaves the difference of -2.00.
    e.set(2, {{"str_18_8", 500}, {"str_22_8", 500}});
    e.open("form_smo_01_foms");
    Edition::press(*e.active("form_smo_01_foms"), " >>>>> Лист");
    platform::Form* s2 = e.active("form_smo_02_foms_w");
    ASSERT_TRUE(s2);
    Edition::type(*s2, "str_21_8", "2");
    leave_box(*s2, "str_21_8", "str_21_4");
    EXPECT_EQ(e.cell(2, "str_18_8"), cents(500));  // the fund's sheet sums nothing
    e.ui.when_modal("form_smo_03_foms", [&](platform::Window& w) {
        auto& s3 = static_cast<platform::Form&>(w);
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        Edition::type(s3, "str_31_3", "1");
        leave_box(s3, "str_31_3", "str_32_3");
        Edition::escape(s3);  // 30.3 is no longer the sum: it stays
        EXPECT_FALSE(w.is_closed());
        // Esc refuses to close on a failed control, while the sheet button leaves regardless, so
        // the error travels back to section 1.
        Edition::press(s3, " <<<<< Лист");
    });
    Edition::press(*s2, " >>>>> Лист");
    Edition::press(*e.active("form_smo_02_foms_w"), " <<<<< Лист");
    platform::Form* s1 = e.active("form_smo_01_foms");
    ASSERT_TRUE(s1);
    e.ui.clear();
    Edition::escape(*s1);  // row 18 no longer its parts
    // The 2 counts one failure from section 2 and one from section 3, since section 1's Esc checks
    // all three sections.
    EXPECT_EQ(e.box_texts(), (Strings{"ОТКОРРЕКТИРОВАНО", "НЕОБХОДИМО ИСПРАВИТЬ ОШИБКИ В РАЗДЕЛЕ 1         2"}));
    EXPECT_EQ(e.failures().at(0),
              "Стр.18.8 =          5.00 не <> стр. 19.8+20.8+21.8+22.8 =           7.00 разн.=         -2.00");
    EXPECT_TRUE(e.failures().at(1).starts_with("Стр.30.3 ="));
    EXPECT_TRUE(e.is_open("form_smo_01_foms"));
    for (int n : {4, 5, 6}) {
        ASSERT_EQ(e.area(n).record_count(), 1u) << n;
        EXPECT_EQ(e.area(n).record(1).text("lpu_cod"), "WW") << n;
    }
    // The typed parts are stored even though the totals disagree: a failed control keeps the
    // screen open but does not hold back the data.
    EXPECT_EQ(e.store_record(2).number("str_21_8"), cents(200));
    EXPECT_EQ(e.store_record(3).number("str_31_3"), cents(100));
}

}  // namespace
