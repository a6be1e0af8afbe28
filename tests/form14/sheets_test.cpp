// The section 2 and 3 sheets of form 14-Ф (form_n14_02, form_n14_03): uses
// of the one sheet window over r_2_0 and r_3_0, stored into s_2_0 and s_3_0.
#include "fund_fixture.h"

#include "form14/oms_smo_0.h"

#include "db/work_area_map.h"
#include "sections/section_sheet.h"
#include "xbase/file_faults.h"

#include <QLabel>
#include <QLineEdit>

namespace {

namespace fs = std::filesystem;
using namespace f14_fund;
using Strings = std::vector<std::string>;

// Organisation 01's demo report prepared by "РАСЧЕТ", section 1 left for
// section 2 by its next-sheet button.
struct Sheets : Site {
    Sheets() {
        app().kod0 = "01";
        form14::raschet(s(), {"2011", "3 ", "9 "});
        Site::press(*form("form_lpu_01_kop"), " >>>>> Лист");
        ui.clear();
    }
    platform::Form* form(const char* name) {
        auto open = session->windows.open_windows(name);
        return open.empty() ? nullptr : static_cast<platform::Form*>(open.back());
    }
    void type(platform::Form& w, const char* cell, const char* text) {
        QLineEdit* box = w.box(cell);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    Decimal stored(int area_number, const char* cell) {
        xbase::Table& t = area(area_number);
        t.select_order(1);
        EXPECT_TRUE(t.seek("0120113 9 "));
        return t.number(cell);
    }
};

std::vector<std::string> cell_boxes(platform::Form& w) {
    std::vector<std::string> names;
    for (QLineEdit* b : w.findChildren<QLineEdit*>())
        if (b->objectName().startsWith("str_")) names.push_back(b->objectName().toStdString());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// Every cell of the record layout, typed, under its row and column number;
// section 2 has a way on and a way back, section 3 a way back.
TEST(Form14Sheets, EachSheetShowsItsLayoutsCells) {
    Sheets s;
    platform::Form* two = s.form("form_n14_02");
    ASSERT_NE(two, nullptr);
    EXPECT_FALSE(s.is_open("form_lpu_01_kop"));
    EXPECT_EQ(two->windowTitle().toStdString(), "РАЗДЕЛ 2.  ФОРМА №14-Ф(ОМС)");
    EXPECT_EQ(s.s().areas.selected(), db::area::working[2]);
    struct Case {
        const char* sheet;
        int section;
        std::size_t cells;
        Strings buttons;
    } cases[] = {{"form_n14_02", 2, 116, {" >>>>> Лист", " <<<<< Лист"}}, {"form_n14_03", 3, 168, {" <<<<< Лист"}}};
    for (const Case& c : cases) {
        platform::Form* w = s.form(c.sheet);
        ASSERT_NE(w, nullptr) << c.sheet;
        const Strings cells = cell_boxes(*w);
        ASSERT_EQ(cells.size(), c.cells) << c.sheet;
        Strings want;
        for (const db::Cell& cell : db::section_layout(db::Form::f14, c.section).cells()) want.push_back(cell.name);
        std::sort(want.begin(), want.end());
        EXPECT_EQ(cells, want) << c.sheet;
        for (const std::string& cell : cells) EXPECT_FALSE(w->box(cell)->isReadOnly()) << cell;
        Strings labels;
        for (QLabel* l : w->findChildren<QLabel*>()) labels.push_back(l->text().toStdString());
        for (const char* text : {c.section == 2 ? "43" : "71", c.section == 2 ? "6" : "8", "ESC - Выход"})
            EXPECT_NE(std::find(labels.begin(), labels.end(), text), labels.end()) << c.sheet << " " << text;
        Strings buttons;
        for (QPushButton* b : w->findChildren<QPushButton*>()) buttons.push_back(b->text().toStdString());
        EXPECT_EQ(buttons, c.buttons) << c.sheet;
        if (c.section == 2) Site::press(*w, " >>>>> Лист");
    }
}

// A typed cell goes into the working record as the box is left; every way
// out stores the shown section (the notices of form 14-Ф's section 1, the
// section's own title), clears its flag, keeps the error table and leads
// on: 2 to 3, 3 back to 2, 2 back to section 1 over the report's record.
TEST(Form14Sheets, EachWayOutStoresTheShownSectionAndLeadsOn) {
    Sheets s;
    s.area(23).append_blank();
    s.area(23).commit();
    s.app().ohib_razd2 = s.app().ohib_razd3 = 1;
    s.type(*s.form("form_n14_02"), "str_30_5", "123.45");
    EXPECT_EQ(s.area(2).number("str_30_5"), cents(12345));
    Site::press(*s.form("form_n14_02"), " >>>>> Лист");
    EXPECT_EQ(s.stored(5, "str_30_5"), cents(12345));
    ASSERT_EQ(s.ui.boxes().size(), 1u);
    EXPECT_EQ(s.ui.boxes()[0].text, "ДАННЫЕ ОТКОРРЕКТИРОВАНЫ");
    EXPECT_EQ(s.ui.boxes()[0].title, "ВНИМАНИЕ !!!!  2 РАЗДЕЛ");
    EXPECT_EQ(s.ui.boxes()[0].timeout_ms, 500);
    EXPECT_EQ(s.app().ohib_razd2, 0);
    EXPECT_FALSE(s.is_open("form_n14_02"));
    EXPECT_EQ(s.s().areas.selected(), db::area::working[3]);

    s.ui.clear();
    s.type(*s.form("form_n14_03"), "str_60_8", "9");
    Site::escape(*s.form("form_n14_03"));
    EXPECT_EQ(s.stored(6, "str_60_8"), cents(900));
    EXPECT_EQ(s.box_texts(), Strings{"ДАННЫЕ ОТКОРРЕКТИРОВАНЫ"});
    EXPECT_EQ(s.ui.boxes()[0].title, "ВНИМАНИЕ !!!!  3 РАЗДЕЛ");
    EXPECT_EQ(s.app().ohib_razd3, 0);
    ASSERT_NE(s.form("form_n14_02"), nullptr);

    s.ui.clear();
    Site::press(*s.form("form_n14_02"), " <<<<< Лист");
    EXPECT_EQ(s.box_texts(), Strings{"ДАННЫЕ ОТКОРРЕКТИРОВАНЫ"});
    EXPECT_FALSE(s.is_open("form_n14_02"));
    ASSERT_TRUE(s.is_open("form_lpu_01_kop"));
    EXPECT_EQ(s.s().areas.selected(), db::area::working[1]);
    EXPECT_EQ(s.form("form_lpu_01_kop")->box("lpu_cod")->text().toStdString(), "01");
    EXPECT_EQ(s.area(23).record_count(), 1u);
    for (int n = 4; n <= 6; ++n) EXPECT_EQ(s.area(n).record_count(), 1u) << n;
}

// A report of a key the store lacks is appended.
TEST(Form14Sheets, AFirstStoreEntersTheSection) {
    Sheets s;
    s.area(5).zap();
    Site::escape(*s.form("form_n14_02"));
    EXPECT_EQ(s.box_texts(), Strings{"ДАННЫЕ ВВЕДЕНЫ"});
    ASSERT_EQ(s.area(5).record_count(), 1u);
    EXPECT_EQ(s.stored(5, "str_42_6"), cents(1675000 / 4));
    EXPECT_EQ(*s.area(5).date("data_ras"), (xbase::Date{2011, 10, 5}));
}

// A store whose write fails leaves the store as it was, says which table
// failed and keeps the sheet open.
TEST(Form14Sheets, AStoreWhoseWriteFailsLeavesTheStoreAsItWas) {
    for (const char* way : {"escape", " >>>>> Лист", " <<<<< Лист"}) {
        Sheets s;
        s.type(*s.form("form_n14_02"), "str_15_4", "1");
        const auto before = records(s.area(5));
        const fs::path store = s.folders.database / "s_2_0.dbf";
        {
            FileFaults faults;
            faults.fail_writes_to(store);
            if (std::string(way) == "escape") Site::escape(*s.form("form_n14_02"));
            else Site::press(*s.form("form_n14_02"), way);
        }
        EXPECT_EQ(records(s.area(5)), before) << way;
        ASSERT_FALSE(s.ui.boxes().empty()) << way;
        EXPECT_NE(s.box_texts().back().find("s_2_0.dbf"), std::string::npos) << way << ": " << s.box_texts().back();
        EXPECT_TRUE(s.is_open("form_n14_02")) << way;
        EXPECT_FALSE(s.is_open("form_n14_03")) << way;
        EXPECT_FALSE(s.is_open("form_lpu_01_kop")) << way;
    }
}
