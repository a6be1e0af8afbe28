// The section 1 screens of form N-2: the insurer's, the fund's, the
// insurer's correction screen and the earlier one, each opened by name.
#include "form2_fixture.h"

#include <QLabel>

#include <filesystem>
#include <fstream>

namespace {

using sections::Section1Screen;
using Strings = std::vector<std::string>;

Strings captions(platform::Form& w) {
    Strings c;
    for (QPushButton* b : w.findChildren<QPushButton*>()) c.push_back(b->text().toStdString());
    return c;
}

// The labels on the line of a box: its caption, then its row number.
Strings line_of(platform::Form& w, const std::string& cell) {
    const QRect box = w.box(cell)->geometry();
    Strings texts;
    for (QLabel* l : w.findChildren<QLabel*>())
        if (l->geometry().top() <= box.top() && box.top() < l->geometry().bottom() && l->x() < box.x())
            texts.push_back(l->text().toStdString());
    return texts;
}

const char* const n2_screens[] = {"form_smo_01_146", "form_smo_01_foms", "form_smo_01_146a", "form_smo_01"};
const char* program_of(const std::string& screen) { return screen == "form_smo_01_foms" ? "pr_oms_foms" : "pr_oms_smo"; }

TEST(Form2Section1, EachScreenShowsTheFormsRowsHeaderAndButtons) {
    const Strings errors_next = {"ПРОСМОТР ОШИБОК", " >>>>> Лист"};
    struct Case {
        const char* name;
        Strings buttons;
        const char* row12_caption;  // the line of cell str_12_3
        const char* row12_number;
    } cases[] = {
        {"form_smo_01_146", {"ПРОСМОТР ОШИБОК", " >>>>> Лист", "Авар.выход", " № 1"},
         " Остаток целевых средств, подлежащий возврату в территориальный фонд", "17"},
        {"form_smo_01_foms", {"ПРОСМОТР ОШИБОК", " >>>>> Лист", " № 1", "Авар.выход", "Печать ф. №2"},
         " Остаток целевых средств, подлежащий возврату в территориальный фонд", "17"},
        {"form_smo_01_146a", {"ПРОСМОТР ОШИБОК", " >>>>> Лист", " № 1", "Авар.выход"},
         " Остаток целевых средств, подлежащий возврату в территориальный фонд", "17"},
        {"form_smo_01",
         {"ПРОСМОТР ОШИБОК", " >>>>> Лист", "Авар.выход", " № 1", "Печать ч. №1", "Печать ч. №2(2)", "Печать ч. №2(2)"},
         " штрафы, уплаченные медицинскими организациями за неоказание, несвоевременное оказание или оказание медицинской "
         "помощи ненадлежащащего качества",
         "12"},
    };
    for (const Case& c : cases) {
        Form2 e(program_of(c.name));
        Section1Screen* w = e.open(c.name);
        ASSERT_TRUE(w) << c.name;
        EXPECT_EQ(w->windowTitle().toStdString(), "РАЗДЕЛ 1.  ИСПОЛЬЗОВАНИЕ СРЕДСТВ ОБЯЗАТЕЛЬНОГО МЕДИЦИНСКОГО СТРАХОВАНИЯ");
        EXPECT_EQ(captions(*w), c.buttons) << c.name;
        Strings read_only;
        int boxes = 0;
        for (const db::Cell& cell : db::smo_razd1_rec().cells()) {
            QLineEdit* box = w->box(cell.name);
            ASSERT_TRUE(box) << c.name << " " << cell.name;
            ++boxes;
            if (box->isReadOnly()) read_only.push_back(cell.name);
        }
        EXPECT_EQ(boxes, 17);
        EXPECT_EQ(read_only, (Strings{"str_03_3", "str_04_3", "str_13_3"})) << c.name;
        EXPECT_EQ(line_of(*w, "str_12_3"), (Strings{c.row12_caption, c.row12_number})) << c.name;
        if (std::string(c.name) != "form_smo_01") {
            EXPECT_EQ(line_of(*w, "str_13_3"),
                      (Strings{"Израсходовано средств в отчетном месяце(стр.13+стр.14+стр.15+стр.16)", "12"}));
            EXPECT_EQ(line_of(*w, "str_17_3"), (Strings{" прочие расходы", "16"}));
        } else {
            EXPECT_EQ(line_of(*w, "str_13_3"),
                      (Strings{"Израсходовано средств в отчетном месяце(стр.14+стр.15+стр.16+стр.17)", "13"}));
        }
        // The header: no version and no recipient, the insurer's name and
        // the closing balance.
        EXPECT_EQ(w->box("ver"), nullptr) << c.name;
        EXPECT_EQ(w->box("naim_fil"), nullptr) << c.name;
        EXPECT_EQ(w->box("name")->text().toStdString(), "СМК «Надёжность»") << c.name;
        // The earlier screen takes it from the register's row of the code.
        EXPECT_EQ(w->box("ostkon")->text().toStdString(), std::string(c.name) == "form_smo_01" ? "0.00" : "0") << c.name;
        EXPECT_EQ(w->box("lpu_cod")->text().toStdString() + w->box("mes_0")->text().toStdString() +
                      w->box("kvart")->text().toStdString() + w->box("god_0")->text().toStdString(),
                  "58212020");
        EXPECT_EQ(w->options().close_box, platform::CloseBox::absent) << c.name;
        EXPECT_FALSE(w->options().modal) << c.name;
        w->release();
    }
}

// The totals follow the boxes of their parts as they are left or clicked,
// and a total that is a part follows in turn; opening computes nothing.
TEST(Form2Section1, TheTotalsFollowTheirPartsAndOpeningComputesNothing) {
    struct Case {
        const char* box;
        const char* typed;  // nullptr: only clicked
        std::vector<std::pair<const char*, std::int64_t>> expected;
    } cases[] = {
        {"str_05_3", "100", {{"str_04_3", 12000}, {"str_03_3", 12500}}},  // 100 + 07 + 09, then + 10
        {"str_10_3", nullptr, {{"str_04_3", 99900}, {"str_03_3", 100400}}},  // 03 from the 04 that stands
        {"str_14_3", "7", {{"str_13_3", 800}}},
        {"str_01_3", "3", {{"str_04_3", 99900}, {"str_03_3", 99900}, {"str_13_3", 99900}}},
        {"str_12_3", "3", {{"str_13_3", 99900}}},  // printed row 17 feeds nothing
    };
    for (const Case& c : cases) {
        Form2 e;
        e.set(1, {{"str_03_3", 99900}, {"str_04_3", 99900}, {"str_13_3", 99900}, {"str_07_3", 1500}, {"str_09_3", 500},
                  {"str_10_3", 500}, {"str_15_3", 100}});
        Section1Screen* w = e.open("form_smo_01_146");
        EXPECT_EQ(w->box("str_03_3")->text().toStdString(), "999.00");
        if (c.typed) Edition::type(*w, c.box, c.typed);
        else w->box(c.box)->setFocus();
        w->box("str_02_3")->setFocus();  // the box left
        for (auto [cell, value] : c.expected) EXPECT_EQ(e.cell(1, cell), cents(value)) << c.box << " " << cell;
    }
}

TEST(Form2Section1, EscStoresTheSeventeenCellsAndClosesOnlyWhenNothingFailed) {
    Form2 e;
    e.area(1).replace("ver", "V-old");
    e.set(1, {{"str_03_3", 500}, {"str_12_3", 42}});  // row 03 stored wrong: control 1
    Section1Screen* w = e.open("form_smo_01_146");
    Edition::escape(*w);
    EXPECT_EQ(e.box_texts(), (Strings{"ВВЕДЕНО", "НЕОБХОДИМО ИСПРАВИТЬ ОШИБКИ В РАЗДЕЛЕ 1         1"}));
    EXPECT_EQ(e.ui.boxes()[0].title, "ВНИМАНИЕ !!!!  1 РАЗДЕЛ");
    EXPECT_EQ(e.ui.boxes()[0].timeout_ms, 500);
    EXPECT_EQ(e.ui.boxes()[1].timeout_ms, 1000);
    EXPECT_EQ(e.ui.boxes()[1].title, "ВНИМАНИЕ !!!!  ");
    EXPECT_TRUE(e.is_open("form_smo_01_146"));
    EXPECT_EQ(e.app().ohib_razd1, 1);
    ASSERT_EQ(e.area(4).record_count(), 1u);
    const xbase::Record r = e.store_record(1);
    EXPECT_EQ(r.text("lpu_cod") + r.text("god_0") + r.text("kvart") + r.text("mes_0"), "5820201 2 ");
    EXPECT_EQ(r.date("data_ras"), (xbase::Date{2020, 3, 2}));
    EXPECT_EQ(r.number("str_03_3"), cents(500));
    EXPECT_EQ(r.number("str_12_3"), cents(42));
    EXPECT_EQ(xbase::trim(r.text("ver")), "");  // no store of form N-2 writes the version
    const Strings first = e.failures();

    e.ui.clear();
    Edition::escape(*w);  // the same failures once, and an update
    EXPECT_EQ(e.box_texts().front(), "ОТКОРРЕКТИРОВАНО");
    EXPECT_EQ(e.failures(), first);

    e.ui.clear();
    Edition::type(*w, "str_10_3", "5");
    w->box("str_11_3")->setFocus();  // box 10 left: 03 := 04 + 10
    Edition::escape(*w);
    EXPECT_EQ(e.box_texts(), (Strings{"ОТКОРРЕКТИРОВАНО"}));
    EXPECT_FALSE(e.is_open("form_smo_01_146"));
    EXPECT_EQ(e.app().ohib_razd1, 0);
    EXPECT_EQ(e.area(4).record_count(), 1u);
    EXPECT_EQ(e.store_record(1).number("str_03_3"), cents(500));
}

// The closing message follows the flags of sections 2 and 3, section 3's
// first; without failures the screen closes whatever they say.
TEST(Form2Section1, TheClosingMessageFollowsTheFlags) {
    struct Case {
        int razd2, razd3;
        bool fails;
        const char* message;  // nullptr: closed without one
    } cases[] = {
        {0, 0, true, "НЕОБХОДИМО ИСПРАВИТЬ ОШИБКИ В РАЗДЕЛЕ 1         1"},
        {1, 0, true, "НЕОБХОДИМО ИСПРАВИТЬ ОШИБКИ В РАЗДЕЛЕ 2"},
        {1, 1, true, "НЕОБХОДИМО ИСПРАВИТЬ ОШИБКИ В РАЗДЕЛЕ 3"},
        {1, 1, false, nullptr},
    };
    for (const Case& c : cases) {
        Form2 e("pr_oms_foms");
        if (c.fails) e.set(2, {{"str_19_8", 100}});  // only section 2 fails
        e.app().ohib_razd2 = c.razd2;
        e.app().ohib_razd3 = c.razd3;
        Section1Screen* w = e.open("form_smo_01_foms");
        Edition::escape(*w);
        EXPECT_EQ(e.is_open("form_smo_01_foms"), c.message != nullptr);
        EXPECT_EQ(e.last_box(), c.message ? c.message : "ВВЕДЕНО");
        EXPECT_EQ(e.app().ohib_razd1, c.fails ? 1 : 0);
        if (c.fails) {
            ASSERT_EQ(e.failures().size(), 1u);
            EXPECT_EQ(xbase::trim(e.area(23).record(1).text("lpu_name")), "WW");  // the fund's kod0
        }
    }
}

TEST(Form2Section1, TheNextSheetAndTheEmergencyExitStoreWithoutControls) {
    for (auto [screen, next] : {std::pair{"form_smo_01_146", "form_smo_02_W"}, {"form_smo_01_foms", "form_smo_02_foms_w"},
                                {"form_smo_01_146a", "form_smo_02A"}, {"form_smo_01", "form_smo_02_W"}}) {
        Form2 e(program_of(screen));
        e.set(1, {{"str_03_3", 100}});
        e.app().ohib_razd1 = 1;
        e.area(23).append_blank();
        Edition::press(*e.open(screen), " >>>>> Лист");
        EXPECT_EQ(e.box_texts(), (Strings{"ВВЕДЕНО"})) << screen;
        EXPECT_EQ(e.app().ohib_razd1, 0) << screen;
        EXPECT_EQ(e.area(23).record_count(), 0u) << screen;
        EXPECT_EQ(e.store_record(1).number("str_03_3"), cents(100)) << screen;
        EXPECT_FALSE(e.is_open(screen));
        EXPECT_TRUE(e.is_open(next)) << screen;
    }
    // After a failed Esc: its own notices of a second, the exit's box, the flags as they were.
    Form2 e;
    e.set(1, {{"str_03_3", 100}});
    Section1Screen* w = e.open("form_smo_01_146");
    Edition::escape(*w);
    e.ui.clear();
    e.app().ohib_razd2 = 1;
    Edition::press(*w, "Авар.выход");
    ASSERT_EQ(e.box_texts(), (Strings{"ДАННЫЕ ОТКОРРЕКТИРОВАНЫ", "ВНИМАНИЕ АВАРИЙНЫЙ ВЫХОД ИЗ ПРОГРАММЫ ФОРМИРОВАНИЯ РАЗДЕЛОВ !"}));
    EXPECT_EQ(e.ui.boxes()[0].timeout_ms, 1000);
    EXPECT_EQ(e.ui.boxes()[0].title, "ВНИМАНИЕ !!!!  1 РАЗДЕЛ");
    EXPECT_EQ(e.ui.boxes()[1].timeout_ms, 3000);
    EXPECT_EQ(e.ui.boxes()[1].icon, platform::Icon::stop);
    EXPECT_EQ(e.app().ohib_razd1, 1);
    EXPECT_EQ(e.app().ohib_razd2, 1);
    EXPECT_EQ(e.area(23).record_count(), 0u);
    EXPECT_FALSE(e.is_open("form_smo_01_146"));

    Form2 fresh;
    Edition::press(*fresh.open("form_smo_01_146"), "Авар.выход");
    EXPECT_EQ(fresh.box_texts().front(), "ДАННЫЕ ВВЕДЕНЫ");
}

// A screen opened on an empty working table shows blanks and stores
// nothing: its Esc refuses and keeps it open, its emergency exit leaves.
TEST(Form2Section1, AnEmptyWorkingTableStoresNothing) {
    Form2 e;
    e.area(1).zap();
    Section1Screen* w = e.open("form_smo_01_146");
    Edition::escape(*w);
    EXPECT_EQ(e.box_texts(), (Strings{"ЗАПИСЬ С НЕЗАПОЛНЕННЫМ КОДОМ ЛПУ ИЛИ ПЕРИОДОМ НЕ СОХРАНЯЕТСЯ !!!"}));
    EXPECT_TRUE(e.is_open("form_smo_01_146"));
    Edition::press(*w, "Авар.выход");
    EXPECT_FALSE(e.is_open("form_smo_01_146"));
    EXPECT_EQ(e.area(4).record_count(), 0u);
}

TEST(Form2Section1, TheFundsScreenPrintsTheThreeSheetsOfTheForm) {
    Form2 e("pr_oms_foms", nullptr, "WW");
    e.set(1, {{"str_12_3", 31415}});
    Edition::press(*e.open("form_smo_01_foms"), "Печать ф. №2");
    EXPECT_EQ(e.ui.previews(), (Strings{"forma_smo_01_146", "forma_smo_02_146", "forma_smo_03"}));
    EXPECT_NE(e.ui.report_texts().at(0).find("314.15"), std::string::npos);
}

// The earlier screen: no controls, its balance from the register, the
// earlier name of the error list, and the prints of its time.
TEST(Form2Section1, TheEarlierScreenStoresWithoutControlsAndPrintsItsLayouts) {
    Form2 e;
    // The register of medical organisations holds a row of the code shown.
    xbase::Table& reg = e.area(db::area::lpu_register);
    ASSERT_TRUE(db::find_by_code(reg, "58"));
    reg.replace("ost_kon", cents(123456));
    e.set(1, {{"str_03_3", 500}, {"str_12_3", 777}});
    Section1Screen* w = e.open("form_smo_01");
    EXPECT_EQ(e.app().ostkon, cents(123456));
    EXPECT_EQ(w->box("ostkon")->text().toStdString(), "1234.56");

    Edition::press(*w, "ПРОСМОТР ОШИБОК");
    EXPECT_TRUE(e.is_open("form_lpu_ohib"));  // the list under its earlier name
    EXPECT_EQ(e.session->areas.selected(), 1);

    e.ui.clear();
    Edition::press(*w, "Печать ч. №1");
    EXPECT_EQ(e.ui.previews(), (Strings{"forma_cmo_01", "forma_cmo_02", "forma_cmo_03"}));
    const std::string section1 = e.ui.report_texts().at(0);
    const auto fines = section1.find("штрафы, уплаченные медицинскими организациями");
    ASSERT_NE(fines, std::string::npos) << section1;
    EXPECT_NE(section1.find("7.77", fines), std::string::npos) << section1;

    // The form 14-Ф application's layouts, from its own folder, with the
    // variables of their header, over the tables of form N-2: a cell that
    // the table lacks prints blank and nothing stops.
    e.ui.clear();
    e.set(2, {{"str_19_4", 1919}});
    const std::filesystem::path n14 = e.folders.root / "pr_n14";
    std::ofstream(n14 / "forma_f14_05.layout") << "[body]\n<p>[{{nomdog}}]{{kolzap}}[{{sumfio}}]</p>\n";
    std::vector<QPushButton*> part2;
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == "Печать ч. №2(2)") part2.push_back(b);
    ASSERT_EQ(part2.size(), 2u);
    QTest::mouseClick(part2[0], Qt::LeftButton);
    EXPECT_TRUE(e.ui.boxes().empty()) << testing::PrintToString(e.box_texts());
    EXPECT_EQ(e.ui.previews(), (Strings{"forma_f14_04", "forma_f14_05"}));
    EXPECT_NE(e.ui.report_texts().at(0).find("19.19"), std::string::npos) << e.ui.report_texts().at(0);
    EXPECT_NE(e.ui.report_texts().at(1).find("[ ]0[]"), std::string::npos) << e.ui.report_texts().at(1);
    e.ui.clear();
    QTest::mouseClick(part2[1], Qt::LeftButton);
    EXPECT_TRUE(e.ui.boxes().empty()) << testing::PrintToString(e.box_texts());
    EXPECT_EQ(e.ui.previews(), (Strings{"forma_f14_04_02", "forma_f14_05_01"}));
    EXPECT_NE(e.ui.report_texts().at(0).find("19.19"), std::string::npos) << e.ui.report_texts().at(0);

    // Esc stores what it shows and closes without a word of control.
    e.ui.clear();
    Edition::escape(*w);
    EXPECT_EQ(e.box_texts(), (Strings{"ВВЕДЕНО"}));
    EXPECT_FALSE(e.is_open("form_smo_01"));
    EXPECT_EQ(e.app().ohib_razd1, 0);
    EXPECT_EQ(e.store_record(1).number("str_03_3"), cents(500));
}

// At the fund the register's code "WW" prints the fund's layout of form 14-Ф.
TEST(Form2Section1, TheEarlierScreenPrintsTheFundsForm14LayoutForTheFund) {
    Form2 e("pr_oms_smo", nullptr, "58");
    e.app().kod0 = "WW";
    Section1Screen* w = e.open("form_smo_01");
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == "Печать ч. №2(2)") {
            QTest::mouseClick(b, Qt::LeftButton);
            break;
        }
    EXPECT_TRUE(e.ui.boxes().empty()) << testing::PrintToString(e.box_texts());
    EXPECT_EQ(e.ui.previews(), (Strings{"forma_f14_04", "forma_f14_05_foms"}));
}

}  // namespace
