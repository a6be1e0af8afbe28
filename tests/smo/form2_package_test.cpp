// A report N-2 entered on the insurer's sheets, unloaded by vgr_01 and taken
// in at the fund by zagr_03a_tfoms.
#include "insurer_fixture.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using xbase::Decimal;

// Moving the focus to `then` leaves the edited box as a person would, so what the sheet does on
// leaving a box takes place before the next step.
void enter(platform::Form& w, const char* box, const char* text, const char* then) {
    Edition::type(w, box, text);
    w.box(then)->setFocus();
}

TEST(Form2Package, AReportEnteredOnTheSheetsReachesTheFundsWorkingSet) {
    Insurer i;
    i.app().mes0 = "2 ";
    // 100000 hundredths is 1000.00 for January; the 12 entered for February below must bring the
    // year-to-date to 1012.00.
    i.stored_n2(2, "58", "str_19_5", 100000);  // January's year-to-date
    i.open_main();
    i.type_period("2020", "1", "2");
    i.click("raschet_smo");
    platform::Form* s1 = i.active("form_smo_01_146");
    ASSERT_TRUE(s1) << i.last_box();
    enter(*s1, "str_07_3", "250.50", "str_08_3");
    Edition::press(*s1, " >>>>> Лист");
    platform::Form* s2 = i.active("form_smo_02_W");
    ASSERT_TRUE(s2);
    enter(*s2, "str_19_4", "12", "str_19_6");
    enter(*s2, "str_27_8", "70", "str_27_4");
    // Set before the press that opens section 3, because that press returns only after the modal
    // sheet has closed. The sheet is activated first, since setFocus() takes effect only in an
    // active window.
    i.ui.when_modal("form_smo_03", [&](platform::Window& w) {
        auto& s3 = static_cast<platform::Form&>(w);
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        enter(s3, "str_40_5", "4", "str_40_3");
        Edition::escape(s3);
    });
    Edition::press(*s2, " >>>>> Лист");
    // The sheets are closed from the top down, section 2 before section 1, and the unloading
    // starts only after that.
    Edition::escape(*i.active("form_smo_02_W"));
    Edition::escape(*i.active("form_smo_01_146"));
    ASSERT_FALSE(i.is_open("form_smo_01_146")) << testing::PrintToString(i.box_texts());

    const fs::path to_fund = i.scratch.dir / "to_fund";
    fs::create_directories(to_fund);
    // The answer to the folder choice is queued before the click that asks for it.
    i.ui.choose_next(to_fund);
    i.click("unload");
    ASSERT_TRUE(fs::exists(to_fund / "OMS_088_058.ZIP")) << testing::PrintToString(i.box_texts());

    // A second session in the fund's edition; the ZIP is what the test hands over from the
    // insurer's session.
    Insurer fund(nullptr, "pr_oms_foms", "WW");
    EXPECT_TRUE(fund.take_in(to_fund / "OMS_088_058.ZIP"));
    EXPECT_EQ(fund.last_box(), "ЗАПРОС ОБРАБОТАН УСПЕШНО:") << testing::PrintToString(fund.box_texts());
    for (int n : {4, 5, 6}) {
        ASSERT_EQ(fund.area(n).record_count(), 1u) << n;
        const xbase::Record r = fund.area(n).record(1);
        EXPECT_EQ(r.text("lpu_cod") + r.text("god_0") + r.text("kvart") + r.text("mes_0"), "5820201 2 ") << n;
    }
    const xbase::Record one = fund.area(4).record(1), two = fund.area(5).record(1), three = fund.area(6).record(1);
    // The 250.50 typed in row 7 must arrive in rows 4 and 3 too, so the package carries calculated
    // cells as well as typed ones.
    EXPECT_EQ(one.number("str_04_3"), Decimal(25050, 2));
    EXPECT_EQ(one.number("str_03_3"), Decimal(25050, 2));
    EXPECT_EQ(two.number("str_19_5"), Decimal(101200, 2));  // carried at the insurer
    EXPECT_EQ(two.number("str_23_9"), Decimal(7000, 2));
    // The 4 typed in str_40_5 is expected both in row 35 of the same column and in column 6 of its
    // own row.
    EXPECT_EQ(three.number("str_35_5"), Decimal(400, 2));
    EXPECT_EQ(three.number("str_40_6"), Decimal(400, 2));
    EXPECT_EQ(fund.mark("58", 8), "+|0 |20201 2 ");
}

}  // namespace
