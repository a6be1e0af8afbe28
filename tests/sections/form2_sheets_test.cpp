// The sheets of sections 2 and 3 of form N-2: the insurer's, which carry the
// year-to-date of the previous month and compute, the fund's, which only
// take the month cells, and those of the insurer's correction chain.
#include "form2_fixture.h"

#include "sections/sheet_uses.h"

#include <QLabel>

namespace {

using sections::SectionSheet;
using Strings = std::vector<std::string>;

const sections::SheetUse& use(const std::string& name) {
    for (const sections::SheetUse& u : sections::sheet_uses())
        if (u.name == name) return u;
    throw std::logic_error(name);
}

// A sheet made the active window; section 3's, being modal, are made here
// rather than run by the registry.
SectionSheet* open_sheet(Form2& e, const char* name) {
    SectionSheet* w = nullptr;
    if (use(name).modal) {
        const sections::SheetUse& u = use(name);
        w = new SectionSheet(*e.session, u, u.own_chain.value_or(sections::Chain{}), std::make_shared<sections::SheetState>());
        w->show();
    } else {
        e.session->windows.open(name);
        auto open = e.session->windows.open_windows(name);
        if (open.empty()) return nullptr;
        w = static_cast<SectionSheet*>(open.back());
    }
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    return w;
}

// Leaves a box, so that its rule runs.
void leave(SectionSheet& w, const char* box, const char* to) {
    w.box(box)->setFocus();
    w.box(to)->setFocus();
}

bool has_label(platform::Form& w, const std::string& text) {
    for (QLabel* l : w.findChildren<QLabel*>())
        if (l->text().toStdString() == text) return true;
    return false;
}

TEST(Form2Sheets, Section2CarriesThePreviousMonthAndSumsItsTotals) {
    struct Case {
        const char* sheet;
        const char* mes;  // of the working records, and the current period
        const char* cell;
        std::int64_t expected;
    } cases[] = {
        {"form_smo_02_W", "3 ", "str_19_5", 10000 + 700},  // February's year-to-date + March's month
        {"form_smo_02_W", "3 ", "str_20_9", 100000 + 30000},
        {"form_smo_02_W", "3 ", "str_18_8", 30000 + 4000},         // rows 19-22 + the sub-rows
        {"form_smo_02_W", "3 ", "str_18_9", 130000 + 2000},        // their year-to-date cells
        {"form_smo_02_W", "3 ", "str_23_8", 5000 + 500},           // row 28 + 16b
        {"form_smo_02_W", "3 ", "str_23_9", 6000 + 5000 + 500},
        {"form_smo_02A", "3 ", "str_18_8", 30000},                 // without the sub-rows
        {"form_smo_02A", "3 ", "str_23_9", 0},                     // without row 28 and 16b
        {"form_smo_02A", "3 ", "str_19_5", 10700},                 // carried as the insurer's sheet
        {"form_smo_02_W", "1 ", "str_19_5", 700},                  // January carries nothing
        {"form_smo_02_foms_w", "3 ", "str_19_5", 3},               // the fund's sheet computes nothing
        {"form_smo_02_foms_w", "3 ", "str_18_8", 0},
    };
    for (const Case& c : cases) {
        Form2 e(std::string(c.sheet) == "form_smo_02_foms_w" ? "pr_oms_foms" : "pr_oms_smo");
        e.app().mes0 = c.mes;
        e.area(2).replace("mes_0", c.mes);
        e.set(2, {{"str_19_4", 700}, {"str_19_5", 3}, {"str_20_8", 30000}, {"str_11b_8", 4000}, {"str_11c_9", 2000},
                  {"str_28_8", 5000}, {"str_16b_8", 500}, {"str_16b_9", 500}});
        e.stored(2, {{"str_19_5", 10000}, {"str_20_9", 100000}, {"str_28_9", 6000}, {"str_18_9", 999999}}, "20201 2 ");
        e.stored(2, {{"str_19_5", 50000}}, "20191 2 ");  // another year's February
        e.stored(2, {{"str_19_5", 70000}}, "20201 2 ");  // the record after the first of its key
        e.record(5, {{"str_19_5", 80000}}, "20201 2 ", "60");  // another insurer's
        ASSERT_TRUE(open_sheet(e, c.sheet)) << c.sheet;
        EXPECT_EQ(e.cell(2, c.cell), cents(c.expected)) << c.sheet << " " << c.mes << " " << c.cell;
        EXPECT_TRUE(e.ui.boxes().empty()) << c.sheet << ": " << e.last_box();
    }
}

TEST(Form2Sheets, Section2ShowsThePreviousValuesAndFollowsTheBoxes) {
    Form2 e;
    e.app().mes0 = "3 ";
    e.area(2).replace("mes_0", "3 ");
    e.set(2, {{"str_19_4", 700}});
    e.stored(2, {{"str_19_5", 10000}, {"str_18_9", 4200}}, "20201 2 ");
    SectionSheet* w = open_sheet(e, "form_smo_02_W");
    EXPECT_EQ(w->box("str19_5")->text().toStdString(), "100.00");
    EXPECT_EQ(w->box("str18_9")->text().toStdString(), "42.00");  // shown only
    EXPECT_EQ(w->box("str25_9"), nullptr);
    EXPECT_EQ(w->box("str_11b_8"), nullptr);  // the sub-rows have no box
    EXPECT_EQ(w->box("str_25_4"), nullptr);
    EXPECT_EQ(e.cell(2, "str_19_5"), cents(10700));
    Edition::type(*w, "str_19_4", "9");
    leave(*w, "str_19_4", "str_19_6");
    EXPECT_EQ(e.cell(2, "str_19_5"), cents(10900));
    Edition::type(*w, "str_20_4", "2");
    leave(*w, "str_20_4", "str_20_6");
    EXPECT_EQ(e.cell(2, "str_20_5"), cents(200));
    EXPECT_EQ(e.cell(2, "str_18_8"), cents(0));  // a column 4 leaves the totals alone
    Edition::type(*w, "str_28_8", "3");
    leave(*w, "str_28_8", "str_28_4");
    EXPECT_EQ(e.cell(2, "str_28_9"), cents(300));
    EXPECT_EQ(e.cell(2, "str_23_8"), cents(300));
    EXPECT_EQ(e.cell(2, "str_23_9"), cents(300));
    w->release();

    // The fund's sheet: zeros beside, and a typed cell changes that cell alone.
    Form2 f("pr_oms_foms");
    f.set(2, {{"str_20_5", 1}});
    SectionSheet* v = open_sheet(f, "form_smo_02_foms_w");
    EXPECT_EQ(v->box("str19_5")->text().toStdString(), "0.00");
    Edition::type(*v, "str_20_8", "5");
    leave(*v, "str_20_8", "str_20_4");
    EXPECT_EQ(f.cell(2, "str_20_8"), cents(500));
    EXPECT_EQ(f.cell(2, "str_20_9"), cents(0));
    EXPECT_EQ(f.cell(2, "str_18_8"), cents(0));
    EXPECT_EQ(f.cell(2, "str_20_5"), cents(1));
    EXPECT_TRUE(v->box("str_20_9")->isReadOnly());
}

// With no previous period nothing is sought: a stored record of a blank
// period feeds no year-to-date cell of January.
TEST(Form2Sheets, JanuarySeeksNoPreviousRecordAtAll) {
    Form2 e;
    e.app().mes0 = "1 ";
    for (int n : {2, 3}) e.area(n).replace("mes_0", "1 ");
    e.set(2, {{"str_19_4", 700}});
    e.set(3, {{"str_29_3", 5}});
    e.stored(2, {{"str_19_5", 10000}}, "        ");
    e.stored(3, {{"str_29_4", 10000}}, "        ");
    open_sheet(e, "form_smo_02_W")->release();
    open_sheet(e, "form_smo_03")->release();
    EXPECT_EQ(e.cell(2, "str_19_5"), cents(700));
    EXPECT_EQ(e.cell(3, "str_29_4"), cents(5));
    EXPECT_TRUE(e.ui.boxes().empty()) << e.last_box();
}

TEST(Form2Sheets, Section2StoresItsCellsAndTheSubRowsUnderItsKeyAndLeadsOn) {
    struct Case {
        const char* sheet;
        const char* program;
        bool by_escape;
        const char* notice;
        const char* opens;
    } cases[] = {
        {"form_smo_02_W", "pr_oms_smo", true, " ВВЕДЕНО", "form_smo_01_146"},
        {"form_smo_02", "pr_oms_smo", false, "ВВЕДЕНО", "form_smo_01_146"},  // its earlier name
        {"form_smo_02_foms_w", "pr_oms_foms", true, " ВВЕДЕНО", "form_smo_01_foms"},
        {"form_smo_02A", "pr_oms_smo", false, "ВВЕДЕНО", "form_smo_01_146a"},
    };
    for (const Case& c : cases) {
        Form2 e(c.program);
        e.set(2, {{"str_19_4", 100}, {"str_25_6", 7}, {"str_23_6", 8}, {"str_11b_4", 9}, {"str_16b_9", 10},
                  {"str_19_5_1", 11}});
        e.area(2).replace("ver", "V-work");
        e.app().ohib_razd2 = 1;
        e.area(23).append_blank();
        e.session->windows.open(c.sheet);
        auto* w = static_cast<SectionSheet*>(e.session->windows.open_windows(c.sheet == std::string("form_smo_02") ? "form_smo_02_W" : c.sheet).at(0));
        if (c.by_escape) Edition::escape(*w);
        else Edition::press(*w, " <<<<< Лист");
        EXPECT_EQ(e.box_texts(), (Strings{c.notice})) << c.sheet;
        EXPECT_EQ(e.ui.boxes()[0].title, "ВНИМАНИЕ !!!!  2 РАЗДЕЛ");
        EXPECT_TRUE(e.is_open(c.opens)) << c.sheet;
        EXPECT_EQ(e.app().ohib_razd2, 0) << c.sheet;
        EXPECT_EQ(e.area(23).record_count(), 0u) << c.sheet;
        ASSERT_EQ(e.area(5).record_count(), 1u) << c.sheet;
        const xbase::Record r = e.store_record(2);
        EXPECT_EQ(r.text("lpu_cod") + r.text("god_0") + r.text("kvart") + r.text("mes_0"), "5820201 2 ");
        EXPECT_EQ(r.number("str_25_6"), cents(7)) << c.sheet;   // stored though not shown
        EXPECT_EQ(r.number("str_23_6"), cents(8)) << c.sheet;
        EXPECT_EQ(r.number("str_11b_4"), cents(9)) << c.sheet;  // the sub-rows as the record holds them
        EXPECT_EQ(r.number("str_16b_9"), cents(10)) << c.sheet;
        EXPECT_EQ(r.number("str_19_5_1"), cents(0)) << c.sheet;  // never the repeated cells
        EXPECT_EQ(xbase::trim(r.text("ver")), "") << c.sheet;     // nor the version
        EXPECT_EQ(r.date("data_ras"), (xbase::Date{2020, 3, 2}));
    }
    // An update keeps the stored version and repeated cells, and names
    // itself so.
    Form2 e;
    e.stored(2, {{"str_19_5_1", 11}}, "20201 2 ");
    e.area(5).replace("ver", "V-old");
    e.set(2, {{"str_12b_8", 12}});
    e.area(2).replace("mes_0", "2 ");
    Edition::press(*open_sheet(e, "form_smo_02_W"), " <<<<< Лист");
    EXPECT_EQ(e.box_texts(), (Strings{"ОТКОРРЕКТИРОВАНО"}));
    ASSERT_EQ(e.area(5).record_count(), 1u);
    EXPECT_EQ(e.store_record(2).number("str_19_5_1"), cents(11));
    EXPECT_EQ(xbase::trim(e.store_record(2).text("ver")), "V-old");
    EXPECT_EQ(e.store_record(2).number("str_12b_8"), cents(12));
}

// Section 2 waits under its modal section 3 and closes once that has
// closed, by which time section 3 has opened a section 2 of its own.
TEST(Form2Sheets, Section3IsModalAboveSection2AndLeavesOneSection2Open) {
    for (auto [two, three] : {std::pair{"form_smo_02_W", "form_smo_03"}, {"form_smo_02_foms_w", "form_smo_03_foms"},
                              {"form_smo_02A", "form_smo_03a"}}) {
        Form2 e(std::string(two) == "form_smo_02_foms_w" ? "pr_oms_foms" : "pr_oms_smo");
        bool was_modal = false;
        e.ui.when_modal(three, [&](platform::Window& w) {
            was_modal = w.options().modal;
            EXPECT_EQ(w.options().placement, platform::Placement::maximised);
            EXPECT_TRUE(e.is_open(two));  // waiting beneath
            Edition::press(static_cast<platform::Form&>(w), " <<<<< Лист");
        });
        Edition::press(*open_sheet(e, two), " >>>>> Лист");
        EXPECT_TRUE(was_modal) << three;
        EXPECT_EQ(e.session->windows.open_windows(two).size(), 1u) << two;
        EXPECT_FALSE(e.is_open(three));
        EXPECT_EQ(e.box_texts(), (Strings{"ВВЕДЕНО", " ВВЕДЕНО"})) << two;
        EXPECT_EQ(e.ui.boxes()[1].title, "ВНИМАНИЕ !!!!  3 РАЗДЕЛ");
        EXPECT_EQ(e.area(6).record_count(), 1u);
    }
}

TEST(Form2Sheets, Section3CarriesAndItsTotalsRenewTheirYearToDateCells) {
    Form2 e;
    e.set(3, {{"str_29_3", 100}, {"str_31_3", 200}, {"str_30_3", 200}});
    e.stored(3, {{"str_29_4", 1000}, {"str_30_4", 1000}, {"str_31_4", 1000}, {"str_35_6", 500}, {"str_36_6", 500}});
    SectionSheet* w = open_sheet(e, "form_smo_03");
    EXPECT_EQ(e.cell(3, "str_29_4"), cents(1100));
    EXPECT_EQ(e.cell(3, "str_30_4"), cents(1200));  // the total's own month and previous value
    EXPECT_EQ(e.cell(3, "str_31_4"), cents(1200));
    EXPECT_EQ(e.cell(3, "str_35_6"), cents(500));
    EXPECT_EQ(w->box("str31_4")->text().toStdString(), "10.00");
    EXPECT_EQ(w->box("str35_6")->text().toStdString(), "5.00");
    EXPECT_TRUE(w->box("str_30_3")->isReadOnly());
    EXPECT_TRUE(w->box("str31_4")->isReadOnly());
    // A part renews its total's month and year-to-date cells.
    Edition::type(*w, "str_32_3", "3");
    leave(*w, "str_32_3", "str_32_5");
    EXPECT_EQ(e.cell(3, "str_32_4"), cents(300));
    EXPECT_EQ(e.cell(3, "str_30_3"), cents(500));
    EXPECT_EQ(e.cell(3, "str_30_4"), cents(1500));
    Edition::type(*w, "str_37_5", "4");
    leave(*w, "str_37_5", "str_37_3");
    EXPECT_EQ(e.cell(3, "str_35_5"), cents(400));
    EXPECT_EQ(e.cell(3, "str_35_6"), cents(900));
    EXPECT_EQ(e.cell(3, "str_37_6"), cents(400));
    Edition::type(*w, "str_44_3", "6");
    leave(*w, "str_44_3", "str_44_5");
    EXPECT_EQ(e.cell(3, "str_44_4"), cents(600));
    EXPECT_EQ(e.cell(3, "str_29_4"), cents(1100));  // row 29 sums nothing
    // The total's own read-only box renews its year-to-date cell.
    e.area(3).replace("str_30_4", cents(0));
    leave(*w, "str_30_3", "str_31_3");
    EXPECT_EQ(e.cell(3, "str_30_4"), cents(1500));
    w->release();

    // Opening again gives the same year-to-date cells, not doubled.
    SectionSheet* again = open_sheet(e, "form_smo_03");
    EXPECT_EQ(e.cell(3, "str_30_4"), cents(1500));
    EXPECT_EQ(e.cell(3, "str_29_4"), cents(1100));
    again->release();
}

// Previous values of 10 in rows 30 and 31 of column 4, 5 typed into row
// 31 of column 3: the total's year-to-date cell follows, and Esc passes.
TEST(Form2Sheets, Section3PassesTheSumsItComputesItself) {
    Form2 e;
    e.stored(3, {{"str_30_4", 1000}, {"str_31_4", 1000}});
    SectionSheet* w = open_sheet(e, "form_smo_03");
    Edition::type(*w, "str_31_3", "5");
    leave(*w, "str_31_3", "str_32_3");
    Edition::escape(*w);
    EXPECT_TRUE(e.failures().empty()) << testing::PrintToString(e.failures());
    EXPECT_EQ(e.box_texts(), (Strings{" ВВЕДЕНО"}));
    EXPECT_EQ(e.store_record(3, 2).number("str_30_4"), cents(1500));
    EXPECT_TRUE(e.is_open("form_smo_02_W"));
    EXPECT_EQ(e.app().ohib_razd3, 0);
}

TEST(Form2Sheets, Section3sEscStaysOpenOnAFailureAndItsButtonStoresWithoutControls) {
    for (const char* name : {"form_smo_03", "form_smo_03_foms"}) {
        const bool fund = std::string(name) == "form_smo_03_foms";
        Form2 e(fund ? "pr_oms_foms" : "pr_oms_smo");
        e.set(3, {{"str_30_3", 500}, {"str_35_6", 700}, {"str_29_3", 9}});  // totals without their parts
        SectionSheet* w = open_sheet(e, name);
        Edition::escape(*w);
        // The insurer's sheet carried 30.4 from 30.3 and 35.6 from 35.5 as it opened.
        const Strings failed = e.failures();
        ASSERT_EQ(failed.size(), 2u) << name;
        EXPECT_EQ(failed[0], "Стр.30.3 =          5.00 не <> стр. 31.3+32.3+33.3 =           0.00 разн.=          5.00");
        EXPECT_TRUE(failed[1].starts_with(fund ? "Стр.35.6 =" : "Стр.30.4 =")) << failed[1];
        EXPECT_EQ(e.area(23).record(1).text("zn_str_ekr"), "          5.00");
        EXPECT_EQ(xbase::trim(e.area(23).record(1).text("lpu_name")), fund ? "WW" : "58");
        ASSERT_EQ(e.ui.boxes().size(), 1u);
        EXPECT_EQ(e.last_box(), "НЕОБХОДИМО ИСПРАВИТЬ ОШИБКИ =           2");
        EXPECT_EQ(e.ui.boxes()[0].timeout_ms, 2000);
        EXPECT_EQ(e.ui.boxes()[0].title, "ВНИМАНИЕ !!!!  ");
        EXPECT_EQ(e.ui.boxes()[0].icon, platform::Icon::stop);
        EXPECT_EQ(e.app().ohib_razd3, 1);
        EXPECT_EQ(e.area(6).record_count(), 0u);
        EXPECT_FALSE(w->is_closed());

        e.ui.clear();
        Edition::press(*w, " <<<<< Лист");
        EXPECT_EQ(e.box_texts(), (Strings{" ВВЕДЕНО"}));
        EXPECT_EQ(e.area(23).record_count(), 0u);
        EXPECT_EQ(e.app().ohib_razd3, 0);
        ASSERT_EQ(e.area(6).record_count(), 1u);
        const xbase::Record r = e.store_record(3);
        EXPECT_EQ(r.number("str_30_3"), cents(500));
        EXPECT_EQ(r.number("str_29_3"), cents(9));
        EXPECT_EQ(r.date("data_ras"), (xbase::Date{2020, 3, 2}));
        EXPECT_TRUE(e.is_open(fund ? "form_smo_02_foms_w" : "form_smo_02_W")) << name;
    }
}

// The fund's section 3 carries nothing and computes nothing.
TEST(Form2Sheets, TheFundsSection3ShowsTheRecordAsItCame) {
    Form2 e("pr_oms_foms");
    e.set(3, {{"str_29_4", 4400}, {"str_31_3", 100}});
    e.stored(3, {{"str_29_4", 1000}});
    SectionSheet* w = open_sheet(e, "form_smo_03_foms");
    EXPECT_EQ(w->box("str29_4")->text().toStdString(), "0.00");
    EXPECT_EQ(e.cell(3, "str_29_4"), cents(4400));
    Edition::type(*w, "str_31_3", "2");
    leave(*w, "str_31_3", "str_32_3");
    EXPECT_EQ(e.cell(3, "str_30_3"), cents(0));
    EXPECT_EQ(e.cell(3, "str_31_4"), cents(0));
    w->release();
}

// The correction chain's section 3 takes typed previous values, which a
// row's cell takes when its rule next runs; no table holds them.
TEST(Form2Sheets, TheCorrectionSection3TakesTypedPreviousValues) {
    Form2 e;
    e.set(3, {{"str_31_3", 200}, {"str_30_3", 200}});
    SectionSheet* w = open_sheet(e, "form_smo_03a");
    EXPECT_TRUE(has_label(*w, "сборка СМО"));
    ASSERT_FALSE(w->box("str31_4")->isReadOnly());
    Edition::type(*w, "str31_4", "5");
    leave(*w, "str31_4", "str31_6");
    EXPECT_EQ(w->box("str31_4")->text().toStdString(), "5.00");
    EXPECT_EQ(e.cell(3, "str_31_4"), cents(200));  // until its rule runs
    leave(*w, "str_31_3", "str_32_3");
    EXPECT_EQ(e.cell(3, "str_31_4"), cents(700));
    Edition::type(*w, "str31_6", "abc");
    leave(*w, "str31_6", "str31_4");
    EXPECT_EQ(e.last_box(), "НЕВЕРНОЕ ЧИСЛО: abc");
    EXPECT_EQ(w->box("str31_6")->text().toStdString(), "0.00");
    // A decimal comma is its point; beside a point it is no number.
    Edition::type(*w, "str31_6", "1,25");
    leave(*w, "str31_6", "str31_4");
    EXPECT_EQ(w->box("str31_6")->text().toStdString(), "1.25");
    Edition::type(*w, "str31_6", "1,2.5");
    leave(*w, "str31_6", "str31_4");
    EXPECT_EQ(e.last_box(), "НЕВЕРНОЕ ЧИСЛО: 1,2.5");
    EXPECT_EQ(w->box("str31_6")->text().toStdString(), "1.25");
    Edition::press(*w, " <<<<< Лист");
    EXPECT_TRUE(e.is_open("form_smo_02A"));
    EXPECT_EQ(e.store_record(3).number("str_31_4"), cents(700));
    EXPECT_EQ(e.area(6).record_count(), 1u);
}

// A sheet opened on an empty working table stores nothing and still leads
// on, so that no chain is trapped.
TEST(Form2Sheets, ASheetWithoutARecordStoresNothingAndGoesOn) {
    Form2 e;
    e.area(2).zap();
    e.area(3).zap();
    Edition::press(*open_sheet(e, "form_smo_02_W"), " <<<<< Лист");
    EXPECT_TRUE(e.is_open("form_smo_01_146"));
    SectionSheet* three = open_sheet(e, "form_smo_03");
    e.ui.clear();
    Edition::escape(*three);  // its controls see zeros and pass
    EXPECT_EQ(e.box_texts(), (Strings{"ЗАПИСЬ С НЕЗАПОЛНЕННЫМ КОДОМ ЛПУ ИЛИ ПЕРИОДОМ НЕ СОХРАНЯЕТСЯ !!!"}));
    EXPECT_TRUE(e.is_open("form_smo_02_W"));
    for (int store : {5, 6}) EXPECT_EQ(e.area(store).record_count(), 0u);
}

}  // namespace

namespace {

// Each section is stored with data_ras and its cells, the sub-rows of
// section 2 among them, never the repeated cells nor the version.
TEST(Form2Stores, EachSectionStoresItsCellsAndNoOther) {
    for (const char* program : {"pr_oms_smo", "pr_oms_foms"}) {
        const bool fund = std::string(program) == "pr_oms_foms";
        Form2 e(program);
        std::int64_t v = 100;
        for (int n : {1, 2, 3}) {
            for (const db::Cell& c : db::section_layout(db::Form::n2, n).cells()) e.area(n).replace(c.name, cents(++v));
            e.area(n).replace("ver", "V-work");
        }
        Edition::press(*e.open(fund ? "form_smo_01_foms" : "form_smo_01_146"), " >>>>> Лист");
        e.ui.when_modal(fund ? "form_smo_03_foms" : "form_smo_03",
                        [](platform::Window& w) { Edition::press(static_cast<platform::Form&>(w), " <<<<< Лист"); });
        Edition::press(*e.active(fund ? "form_smo_02_foms_w" : "form_smo_02_W"), " >>>>> Лист");
        for (int n : {1, 2, 3}) {
            ASSERT_EQ(e.area(3 + n).record_count(), 1u) << program << " " << n;
            const xbase::Record stored = e.store_record(n), shown = e.area(n).record();
            int same = 0, zero = 0;
            for (const db::Cell& c : db::section_layout(db::Form::n2, n).cells()) {
                if (stored.number(c.name) == shown.number(c.name)) ++same;
                if (c.repeat && stored.number(c.name).is_zero()) ++zero;
            }
            const int cells[] = {17, 84, 64};
            EXPECT_EQ(same, cells[n - 1]) << program << " " << n;
            EXPECT_EQ(zero, n == 2 ? 31 : 0) << program << " " << n;
            EXPECT_EQ(xbase::trim(stored.text("ver")), "") << program << " " << n;
            EXPECT_EQ(stored.date("data_ras"), (xbase::Date{2020, 3, 2})) << program << " " << n;
        }
    }
}

}  // namespace
