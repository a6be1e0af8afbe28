#include "form14_fixture.h"

#include "form14/oms_smo_0.h"
#include "form14/section1_f14.h"

#include "db/work_area_map.h"
#include "sections/edition_fixture.h"
#include "sections/press_faults.h"
#include "sections/section1_screen.h"

#include <QLabel>
#include <QLineEdit>

namespace {

namespace fs = std::filesystem;
using xbase::Decimal;
using Strings = std::vector<std::string>;

Decimal cents(std::int64_t c) { return Decimal(c, 2); }
std::string pad(const std::string& s, std::size_t width) { return std::string(width - s.size(), ' ') + s; }

// Typed into a box and left with Return, as a person does.
constexpr auto type = &Edition::type;

// The demo's stored report of organisation 01 for September 2011, which
// passes every control, prepared by "РАСЧЕТ" with its screen open.
struct Report : Site {
    sections::Section1Screen* screen = nullptr;
    explicit Report(const char* code = "01") { prepare(code); }
    void prepare(const char* code) {
        for (platform::Window* w : session->windows.open_windows()) delete w;
        app().kod0 = code;
        form14::raschet(s(), {"2011", "3 ", "9 "});
        auto open = session->windows.open_windows("form_lpu_01_kop");
        screen = open.empty() ? nullptr : static_cast<sections::Section1Screen*>(open.back());
        ui.clear();
    }
    void add(int area_number, const char* cell, std::int64_t c) {
        xbase::Table& t = area(area_number);
        t.go_top();
        t.replace(cell, t.number(cell) + cents(c));
        t.commit();
    }
};

}  // namespace

TEST(Form14Section1, ThirtyOneControlsInTheirOrder) {
    const auto& checks = form14::form14_checks();
    ASSERT_EQ(checks.size(), 31u);
    EXPECT_EQ(checks.front().prefix, "Строка 16.3= ");
    EXPECT_EQ(checks[26].middle, " не <> стр.71.3= ");
    EXPECT_EQ(checks[27].prefix, "Строка 44.3= ");
    EXPECT_EQ(checks[28].prefix, "Строки(09.3+11.3+12.3+13.3) = ");
    EXPECT_EQ(checks.back().middle, " не <> стр.02.3= ");
}

// One case per kind of control: the one failure and its text, the sides in
// 15 characters for the pairs of sections 2 and 3, in 16 for the sums.
TEST(Form14Section1, EachControlFailsAloneWithItsText) {
    struct Case {
        int area;
        const char* cell;
        std::int64_t add;
        std::string failure;
    } cases[] = {
        {2, "str_16_3", 100,
         "Строка 16.3= " + pad("10251.00", 15) + " не <> стр.45.3= " + pad("10250.00", 15) + "  разн. = " + pad("-1.00", 15)},
        {3, "str_71_3", -1675000,
         "Строка 42.3= " + pad("16750.00", 15) + " не <> стр.71.3= " + pad("0.00", 15) + "  разн. = " + pad("-16750.00", 15)},
        {3, "str_44_3", 500,
         "Строка 44.3= " + pad("10005.00", 15) + " не <> стр.15.3= " + pad("10000.00", 15) + "  разн. = " + pad("-5.00", 15)},
        {1, "str_09_3", 100,
         "Строки(09.3+11.3+12.3+13.3) = " + pad("300001.00", 16) + " не <> стр.08.3= " + pad("300000.00", 16) + " разн.= " +
             pad("-1.00", 16)},
        {1, "str_06_3", -200,
         "Строки(04.3+06.3+07.3)= " + pad("499998.00", 16) + " не <> стр.03.3= " + pad("500000.00", 16) + " разн.= " +
             pad("2.00", 16)},
        {1, "str_14_3", 300,
         "Строки(03.3+08.3+14.3)= " + pad("900003.00", 16) + " не <> стр.02.3= " + pad("900000.00", 16) + " разн.= " +
             pad("-3.00", 16)},
    };
    Report r;
    for (const Case& c : cases) {
        r.prepare("01");
        ASSERT_NE(r.screen, nullptr);
        r.add(c.area, c.cell, c.add);
        sections::escape(*r.screen);
        EXPECT_EQ(r.failures(), Strings{c.failure}) << c.cell;
        xbase::Table& errors = r.area(23);
        ASSERT_EQ(errors.record_count(), 1u);
        EXPECT_EQ(errors.record(1).text("lpu_name"), "01");
        EXPECT_EQ(xbase::trim(errors.record(1).text("zn_str_ekr")), "");
        EXPECT_EQ(r.app().ohib_razd1, 1);
        EXPECT_TRUE(r.is_open("form_lpu_01_kop")) << c.cell;
        EXPECT_EQ(r.ui.boxes().back().text, "НЕОБХОДИМО ИСПРАВИТЬ ОШИБКИ В РАЗДЕЛЕ 1         1");
    }
}

// Every pair of sections 2 and 3 fails on its own row, named by both rows.
TEST(Form14Section1, EachPairOfTheSectionsIsChecked) {
    Report r;
    for (int row = 15; row <= 42; ++row) {
        r.prepare("01");
        const std::string two = (row < 10 ? "0" : "") + std::to_string(row), three = std::to_string(row + 29);
        r.add(2, ("str_" + two + "_3").c_str(), 1);
        sections::escape(*r.screen);
        const Strings failed = r.failures();
        ASSERT_EQ(failed.size(), 1u) << row;
        const std::string named = row == 15 ? "Строка 44.3= " : "Строка " + two + ".3= ";
        EXPECT_TRUE(failed[0].starts_with(named)) << failed[0];
        EXPECT_NE(failed[0].find(row == 15 ? "стр.15.3= " : "стр." + three + ".3= "), std::string::npos) << failed[0];
    }
}

// Without a working record of section 3 every pair fails against zero.
TEST(Form14Section1, AMissingSectionReadsAsZeros) {
    Report r;
    r.area(3).zap();
    sections::escape(*r.screen);
    EXPECT_EQ(r.failures().size(), 28u);
    EXPECT_EQ(r.ui.boxes().back().text, "НЕОБХОДИМО ИСПРАВИТЬ ОШИБКИ В РАЗДЕЛЕ 1        28");
    EXPECT_EQ(r.app().sss443, Decimal());
    EXPECT_EQ(r.app().sss153, cents(1000000));
}

// A failing Esc corrects row 43 in the working record only, and each run
// lists its own failures; the passing one stores section 1 and row 43 and
// builds the stores' index files again where they stand.
TEST(Form14Section1, RowFortyThreeIsStoredOnlyWhenTheControlsPass) {
    Report r;
    const Decimal was = r.area(5).number("str_43_3");
    r.add(1, "str_01_3", 10000);
    r.add(1, "str_09_3", 100);
    sections::escape(*r.screen);
    const Decimal x = was + cents(10000);
    EXPECT_EQ(r.box_texts(), (Strings{"ОCТАТОК  В СТРОКЕ 43.3 СТАЛ = " + pad("2140100.00", 16) + " БЫЛ = " + pad("2140000.00", 15),
                                      "НЕОБХОДИМО ИСПРАВИТЬ ОШИБКИ В РАЗДЕЛЕ 1         1"}));
    EXPECT_EQ(r.ui.boxes()[0].timeout_ms, 3000);
    EXPECT_EQ(r.area(2).number("str_43_3"), x);
    r.area(5).select_order(1);
    r.area(5).go_top();
    EXPECT_EQ(r.area(5).number("str_43_3"), was);
    sections::escape(*r.screen);
    EXPECT_EQ(r.failures().size(), 1u);

    r.ui.clear();
    for (const char* idx : {"s_1_0_1.idx", "s_2_0_3.idx", "s_3_0_2.idx"}) fs::remove(r.folders.database / idx);
    r.add(1, "str_09_3", -100);
    sections::escape(*r.screen);
    EXPECT_EQ(r.box_texts(), (Strings{"ДАННЫЕ ОТКОРРЕКТИРОВАНЫ", "КОНТРОЛЬНАЯ ПРОВЕРКА ПРОВЕДЕНА, ОШИБОК НЕТ !"}));
    EXPECT_EQ(r.ui.boxes()[0].title, "ВНИМАНИЕ !!!!  1 РАЗДЕЛ");
    EXPECT_EQ(r.ui.boxes()[0].timeout_ms, 500);
    EXPECT_EQ(r.ui.msgs(), (Strings{"Индексация файла  ----> 20%", "Индексация файла  ----> 40%", "Индексация файла  ----> 60%"}));
    for (const char* idx : {"s_1_0_1.idx", "s_2_0_3.idx", "s_3_0_2.idx"}) EXPECT_TRUE(fs::exists(r.folders.database / idx));
    EXPECT_FALSE(r.is_open("form_lpu_01_kop"));
    EXPECT_EQ(r.area(23).record_count(), 0u);
    EXPECT_EQ(r.app().ohib_razd1, 0);
    r.area(5).select_order(1);
    ASSERT_TRUE(r.area(5).seek("0120113 9 "));
    EXPECT_EQ(r.area(5).number("str_43_3"), x);
    r.area(4).select_order(1);
    ASSERT_TRUE(r.area(4).seek("0120113 9 "));
    EXPECT_EQ(r.area(4).number("str_01_3"), cents(125010000));
    EXPECT_EQ(r.area(4).record_count(), 1u);
}

// The first store of a report appends it; the balance and out-of-region
// amount that differ are said when the screen opens and at Esc.
TEST(Form14Section1, AFirstStoreEntersTheReport) {
    Site site;
    site.app().kod0 = "02";
    form14::raschet(site.s(), {"2011", "3 ", "9 "});
    EXPECT_EQ(site.box_texts(), (Strings{"ОСТАТОК В СТРОКЕ(стр.01.3) = " + pad("0.00", 15) + " НЕ СООТВЕТСТВУЕТ РЕАЛЬНОМУ = " +
                                             pad("876543.21", 15),
                                         "ИНОГОРОДНИЕ В СТРОКЕ(стр.05.3) = " + pad("0.00", 15) +
                                             " НЕ СООТВЕТСТВУЮТ РЕАЛЬНОМУ = " + pad("3800.00", 16)}));
    auto* screen = static_cast<sections::Section1Screen*>(site.session->windows.open_windows("form_lpu_01_kop").at(0));
    site.ui.clear();
    sections::escape(*screen);
    EXPECT_EQ(site.box_texts(), (Strings{"ИНОГОРОДНИЕ ПО СТРОКЕ 05 НЕ CООТВЕТСТВУЮТ ДЕЙСТВИТЕЛЬНОСТИ ???????",
                                         "ДАННЫЕ ВВЕДЕНЫ", "КОНТРОЛЬНАЯ ПРОВЕРКА ПРОВЕДЕНА, ОШИБОК НЕТ !"}));
    EXPECT_EQ(site.area(4).record_count(), 2u);
}

TEST(Form14Section1, TheErrorFlagsOfTheOtherSectionsNameTheSection) {
    Report r;
    r.app().ohib_razd3 = 1;
    r.add(1, "str_09_3", 100);
    sections::escape(*r.screen);
    EXPECT_EQ(r.ui.boxes().back().text, "НЕОБХОДИМО ИСПРАВИТЬ ОШИБКИ В РАЗДЕЛЕ 3");
    // A passing Esc stores whatever the flags say.
    r.add(1, "str_09_3", -100);
    sections::escape(*r.screen);
    EXPECT_FALSE(r.is_open("form_lpu_01_kop"));
}

TEST(Form14Section1, TheEmergencyExitStoresWithoutControls) {
    Report r;
    r.app().ohib_razd1 = 1;
    r.add(1, "str_01_3", 10000);
    r.add(1, "str_09_3", 100);
    r.area(23).append_blank();
    Site::press(*r.screen, "Авар.выход");
    EXPECT_EQ(r.box_texts(), (Strings{"ОCТАТОК В СТРОКЕ 43.3 СТАЛ = " + pad("2140100.00", 16) + " БЫЛ = " + pad("2140000.00", 15),
                                      "ДАННЫЕ ОТКОРРЕКТИРОВАНЫ",
                                      "ВНИМАНИЕ АВАРИЙНЫЙ ВЫХОД ИЗ ПРОГРАММЫ ФОРМИРОВАНИЯ РАЗДЕЛОВ !"}));
    EXPECT_EQ(r.ui.boxes()[1].timeout_ms, 1000);
    EXPECT_EQ(r.ui.boxes()[2].timeout_ms, 3000);
    EXPECT_FALSE(r.is_open("form_lpu_01_kop"));
    EXPECT_EQ(r.app().ohib_razd1, 1);
    EXPECT_EQ(r.area(23).record_count(), 0u);
    r.area(5).select_order(1);
    ASSERT_TRUE(r.area(5).seek("0120113 9 "));
    EXPECT_EQ(r.area(5).number("str_43_3"), cents(214010000));
}

// A new month typed whole through the boxes, row 02 included, is stored by
// Esc; nothing computes row 02, and the closing balance takes it as typed.
TEST(Form14Section1, ANewMonthTypedWholeIsStoredByEsc) {
    Site site;
    site.app().kod0 = "02";
    form14::raschet(site.s(), {"2011", "3 ", "9 "});
    auto* screen = static_cast<sections::Section1Screen*>(site.session->windows.open_windows("form_lpu_01_kop").at(0));
    const std::pair<const char*, const char*> typed[] = {
        {"str_01_3", "876543.21"}, {"str_02_3", "750"}, {"str_03_3", "600"}, {"str_04_3", "100"}, {"str_05_3", "3800"},
        {"str_06_3", "200"},       {"str_07_3", "300"}, {"str_08_3", "100"}, {"str_09_3", "10"},  {"str_11_3", "20"},
        {"str_12_3", "30"},        {"str_13_3", "40"},  {"str_14_3", "50"}};
    for (auto [cell, text] : typed) type(*screen, cell, text);
    EXPECT_EQ(screen->box("str_02_3")->text().toStdString(), "750.00");
    site.ui.clear();
    Site::escape(*screen);
    EXPECT_EQ(site.box_texts(), (Strings{"ОCТАТОК  В СТРОКЕ 43.3 СТАЛ = " + pad("877293.21", 16) + " БЫЛ = " + pad("0.00", 15),
                                         "ДАННЫЕ ВВЕДЕНЫ", "КОНТРОЛЬНАЯ ПРОВЕРКА ПРОВЕДЕНА, ОШИБОК НЕТ !"}));
    EXPECT_FALSE(site.is_open("form_lpu_01_kop"));
    xbase::Table& store = site.area(4);
    store.select_order(1);
    ASSERT_TRUE(store.seek("0220113 9 "));
    for (auto [cell, text] : typed) EXPECT_EQ(store.number(cell), *xbase::parse_stored_number(text)) << cell;
    EXPECT_EQ(site.area(2).number("str_43_3"), cents(87729321));
}

// A typed row 02 that is not 03 + 08 + 14 fails its control and nothing is
// stored; row 43 takes the 02 typed, as the balance always does.
TEST(Form14Section1, ATypedRowTwoIsStillChecked) {
    Report r;
    const std::uint32_t stored = r.area(4).record_count();
    r.area(4).select_order(1);
    ASSERT_TRUE(r.area(4).seek("0120113 9 "));
    const Decimal row02 = r.area(4).number("str_02_3");
    type(*r.screen, "str_02_3", "900001");
    Site::escape(*r.screen);
    EXPECT_EQ(r.failures(), Strings{"Строки(03.3+08.3+14.3)= " + pad("900000.00", 16) + " не <> стр.02.3= " +
                                    pad("900001.00", 16) + " разн.= " + pad("1.00", 16)});
    EXPECT_TRUE(r.is_open("form_lpu_01_kop"));
    EXPECT_EQ(r.area(4).record_count(), stored);
    ASSERT_TRUE(r.area(4).seek("0120113 9 "));
    EXPECT_EQ(r.area(4).number("str_02_3"), row02);
    EXPECT_EQ(r.box_texts().at(0), "ОCТАТОК  В СТРОКЕ 43.3 СТАЛ = " + pad("2140001.00", 16) + " БЫЛ = " + pad("2140000.00", 15));
    r.area(2).go_top();
    EXPECT_EQ(r.area(2).number("str_43_3"), cents(214000100));
}

// A balance of row 43 beyond its cell is said as the sheet names the cell,
// at Esc and at the emergency exit alike, and row 43 stays as it was.
TEST(Form14Section1, ABalanceThatDoesNotFitNamesRowFortyThree) {
    for (const char* way : {"Esc", "Авар.выход"}) {
        Report r;
        const Decimal was = r.area(2).number("str_43_3");
        xbase::Table& one = r.area(1);
        for (const char* cell : {"str_01_3", "str_02_3"}) one.replace(cell, cents(999999999999900));
        one.commit();
        if (std::string(way) == "Esc") sections::escape(*r.screen);
        else Site::press(*r.screen, way);
        EXPECT_EQ(r.box_texts().at(0), "СУММА НЕ ПОМЕЩАЕТСЯ В ПОЛЕ Стр.43.3") << way;
        r.area(2).go_top();
        EXPECT_EQ(r.area(2).number("str_43_3"), was) << way;
    }
}

// The section 2 screen is not there: its box, and nothing is stored.
TEST(Form14Section1, TheNextSheetStoresNothing) {
    Report r;
    r.add(1, "str_09_3", 100);
    Site::press(*r.screen, " >>>>> Лист");
    EXPECT_EQ(r.box_texts(), Strings{});
    EXPECT_TRUE(r.is_open("form_n14_02"));
    EXPECT_FALSE(r.is_open("form_lpu_01_kop"));
    r.area(4).select_order(1);
    ASSERT_TRUE(r.area(4).seek("0120113 9 "));
    EXPECT_EQ(r.area(4).number("str_09_3"), cents(20000000));
}

// Rows 01-09 under the earlier screens' captions, 10-14.3 by number, no
// box for rows 10 and 14.1-14.3; row 02 takes typing as rows 03 and 08 do.
TEST(Form14Section1, TheScreenShowsItsRows) {
    Report r;
    for (const char* cell : {"str_01_3", "str_09_3", "str_11_3", "str_14_3"}) EXPECT_NE(r.screen->box(cell), nullptr) << cell;
    for (const char* cell : {"str_10_3", "str_14_1_3", "str_14_3_3"}) EXPECT_EQ(r.screen->box(cell), nullptr) << cell;
    for (const char* cell : {"str_02_3", "str_03_3", "str_08_3"}) EXPECT_FALSE(r.screen->box(cell)->isReadOnly()) << cell;
    EXPECT_EQ(r.screen->windowTitle().toStdString(), "РАЗДЕЛ 1.  ИСПОЛЬЗОВАНИЕ СРЕДСТВ ОБЯЗАТЕЛЬНОГО МЕДИЦИНСКОГО СТРАХОВАНИЯ");
    Strings labels;
    for (QLabel* l : r.screen->findChildren<QLabel*>()) labels.push_back(l->text().toStdString());
    for (const char* want : {"14.3", "10", "в том числе:", "Сумма средств по счетам, предоставленным территориальному фонду "
                                                           "в отчетном месяце на оплату медицинской помощи"})
        EXPECT_NE(std::find(labels.begin(), labels.end(), want), labels.end()) << want;
}

// Esc and the emergency exit are each one change: the controls' failures,
// row 43 of section 2 in the working record and, once stored, in the store,
// and section 1. Whatever write or sync fails, every table holds what it
// held and row 43's notice, told only once the change has ended, is not
// shown; one that completes writes what it writes without the change. A
// passing Esc, a failing one, and the emergency exit.
TEST(Form14Section1, AFailedWriteAnywhereLeavesBothStoresAsBefore) {
    const struct Case {
        const char* way;
        bool failing;
        void (*leave)(sections::Section1Screen&);
    } cases[] = {{"Esc", false, [](sections::Section1Screen& w) { sections::escape(w); }},
                 {"Esc", true, [](sections::Section1Screen& w) { sections::escape(w); }},
                 {"Авар.выход", true, [](sections::Section1Screen& w) { Site::press(w, "Авар.выход"); }}};
    for (const Case& c : cases) {
        const Press<Report> press{[&c] {
                                      auto r = std::make_unique<Report>();
                                      r->add(1, "str_01_3", 10000);  // row 43 follows
                                      if (c.failing) r->add(1, "str_09_3", 100);
                                      r->area(23).append_blank();
                                      return r;
                                  },
                                  [&c](Report& r) { c.leave(*r.screen); },
                                  [](Report& r, const std::string& at) {
                                      for (const std::string& t : r.box_texts())
                                          EXPECT_EQ(t.find("СТАЛ = "), std::string::npos) << at << ": " << t;
                                  }};
        // A passing Esc builds the stores' index files after its change.
        EXPECT_GT(expect_every_failure_puts_back(press, 5000, not_index_file), 0) << c.way << c.failing;
        expect_same_as_without_changes(press);
    }
}

