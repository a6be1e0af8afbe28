/*
 * Drives the control-error list of a prepared session and checks its grid, header boxes, printing
 * and ways of closing. Failures enter through append_control_error, the form reads them from the
 * control_errors area, and the tests look at the grid's cells or at the preview text kept by the
 * test UI. A test that changes the table while the list is open calls refresh() before it looks
 * again. The code in kod0, the selected area and the record pointers are session state shared with
 * the form, so several tests set them before opening and compare them afterwards.
 */
#include "sections/error_list.h"

#include "edition_fixture.h"

#include "sections/control_errors.h"

#include "db/work_area_map.h"
#include "platform/form.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The medical organisation's edition with the organisation "01" logged in;
// its control-error table is empty.
struct ErrorDesk : Edition {
    // The Edition constructor assigns the whole app state from start_values, so kod0 can only be
    // set here, once it has finished. The code also becomes the organisation of each failure that
    // add_error appends.
    ErrorDesk() : Edition("pr_zor_eve") { app().kod0 = "01"; }
    xbase::Table& errors() { return *session->areas.table(db::area::control_errors); }
    xbase::Table& register_table() { return *session->areas.table(7); }
    // Amounts are whole hundredths: 12345 becomes 123.45. The note is written after the append and
    // goes into the current record, so this relies on append_control_error leaving the table on
    // the record it has just added.
    void add_error(const std::string& text, std::int64_t first_cents = 0, std::int64_t second_cents = 0,
                   const char* note = "") {
        sections::append_control_error(*session, text, xbase::Decimal(first_cents, 2), xbase::Decimal(second_cents, 2),
                                       session->app.kod0);
        errors().replace("str0", note);
    }
    platform::Form& open() { return *static_cast<platform::Form*>(session->windows.open("form_lpu_ohib")); }
    QTableWidget& grid(platform::Form& f) { return *f.grid("errors"); }
    bool list_open() const { return !session->windows.open_windows("form_lpu_ohib").empty(); }
};

// Cells come in column order, so index 1 is the message and index 6 the first amount. Each cell
// must hold an item, even for an empty value, because the item is dereferenced unchecked.
std::vector<std::string> row_texts(const QTableWidget& g, int row) {
    std::vector<std::string> texts;
    for (int c = 0; c < g.columnCount(); ++c) texts.push_back(g.item(row, c)->text().toStdString());
    return texts;
}

std::vector<std::string> headers(const QTableWidget& g) {
    std::vector<std::string> texts;
    for (int c = 0; c < g.columnCount(); ++c) texts.push_back(g.horizontalHeaderItem(c)->text().toStdString());
    return texts;
}

// The amounts in the text agree with the cents passed beside it, 12345 and 12000, whose difference
// is 3.45.
const char* const failure = "Стр.10.8 = 123.45 не <> стр. 11.8+12.8+13.8+14.8 = 120.00 разн.= 3.45";

}  // namespace

TEST(ErrorList, TheGridListsTheTableInAppendOrderAndLeavesItsRecord) {
    ErrorDesk d;
    d.add_error(failure, 12345, 12000);
    d.add_error("Стр.20.4 = 0.01", -1, 0);
    // The appends leave the table on record 2. Moving to record 1 makes the later recno check
    // meaningful, since filling the grid has to walk past this record and come back.
    d.errors().go_to(1);
    platform::Form& f = d.open();
    EXPECT_EQ(f.windowTitle().toStdString(), "ОШИБКИ ПО ФОРМЕ №1  КОТОРЫЕ НЕОБХОДИМО ИСПРАВИТЬ");
    EXPECT_FALSE(f.options().modal);
    EXPECT_TRUE(f.options().on_bottom);
    EXPECT_EQ(f.options().close_box, platform::CloseBox::working);

    QTableWidget& g = d.grid(f);
    EXPECT_EQ(headers(g), (std::vector<std::string>{"Str0", "Ohib", "Lpu_name", "God_0", "Kvart", "Mes_0", "Zn_str_ekr",
                                                    "Zn_str_dbf", "Data_vvod"}));
    ASSERT_EQ(g.rowCount(), 2);
    // The organisation is kod0, the date is the fixture's fixed clock, and the quarter and month,
    // stored as "1 ", appear without their trailing blank. Amounts keep their leading blanks,
    // padded to 14 characters.
    EXPECT_EQ(row_texts(g, 0), (std::vector<std::string>{"", failure, "01", "2020", "1", "1", "        123.45",
                                                         "        120.00", "10.02.20"}));
    EXPECT_EQ(row_texts(g, 1)[1], "Стр.20.4 = 0.01");
    // One negative hundredth must keep its sign although its whole part is zero.
    EXPECT_EQ(row_texts(g, 1)[6], "         -0.01");
    EXPECT_EQ(d.errors().recno(), 1u);

    EXPECT_EQ(g.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(g.item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(g.verticalHeader()->isHidden());
    EXPECT_EQ(g.horizontalHeader()->height(), 20);
    EXPECT_EQ(g.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(g.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

// The list may stay open while a control run empties and refills the table.
// Every column shows its texts whole: the message column wraps a control's
// text over its lines, the others are as wide as their header and values.
TEST(ErrorList, TheColumnsShowTheirTextsWhole) {
    ErrorDesk d;
    const std::string longest = std::string("Стр.21.8+26.8= ") + "      12345.67" + " не <> стр.08.3-09.3 = " +
                                "   99999999.99" + " разн.= " + "  -99987654.32" + " Стр.10.8+15.8+20.8 = " + "    1.00";
    // 1234567 and 9999999999 hundredths are the 12345.67 and 99999999.99 of the text, whose
    // difference is -99987654.32, so wide amounts are tested along with a long message.
    d.add_error(longest, 1234567, 9999999999);
    d.add_error(failure, 12345, 12000);
    platform::Form& f = d.open();
    QTableWidget& g = d.grid(f);
    const QFontMetrics fm = g.fontMetrics();
    for (int r = 0; r < g.rowCount(); ++r) {
        const QString text = g.item(r, 1)->text();
        // The text is wrapped in a width 6 pixels less than the column's, which can only give as
        // many lines or more, and in a height large enough not to limit it. The result is the
        // height the row must offer.
        const QRect needed = fm.boundingRect(QRect(0, 0, g.columnWidth(1) - 6, 10000), Qt::TextWordWrap, text);
        EXPECT_LE(needed.height(), g.rowHeight(r)) << r;
        // Without this, a very narrow column with tall rows would pass the height check. A width
        // above a third of the unwrapped text rules that out.
        EXPECT_GT(g.columnWidth(1), fm.horizontalAdvance(text) / 3) << "the message is to take few lines";
        for (int c = 2; c < g.columnCount(); ++c) {
            EXPECT_GE(g.columnWidth(c), fm.horizontalAdvance(g.item(r, c)->text())) << r << " " << c;
            EXPECT_GE(g.columnWidth(c), fm.horizontalAdvance(g.horizontalHeaderItem(c)->text())) << c;
        }
    }
    EXPECT_GT(g.rowHeight(0), g.rowHeight(1));  // the longer text takes another line
}

TEST(ErrorList, TheGridFollowsTheTableOnEveryRefresh) {
    ErrorDesk d;
    d.add_error("первая");
    platform::Form& f = d.open();
    // The form stays open while its rows are replaced, so the old text must be gone and both new
    // ones present after a single refresh.
    sections::empty_control_errors(*d.session);
    d.add_error("вторая");
    d.add_error("третья");
    f.refresh();
    ASSERT_EQ(d.grid(f).rowCount(), 2);
    EXPECT_EQ(row_texts(d.grid(f), 0)[1], "вторая");

    d.errors().go_to(1);
    d.errors().delete_record();
    // Record 2 is the one that survives the filter, and the refreshes must leave the table on it.
    d.errors().go_to(2);
    f.refresh();  // deleted records are visible by default
    EXPECT_EQ(d.grid(f).rowCount(), 2);
    d.session->environment.deleted_visible = false;
    f.refresh();
    ASSERT_EQ(d.grid(f).rowCount(), 1);
    EXPECT_EQ(row_texts(d.grid(f), 0)[1], "третья");
    EXPECT_EQ(d.errors().recno(), 2u);

    // With its area closed the list has no table to read, and a refresh must then empty the grid.
    // errors() cannot be used after this point.
    d.session->areas.close(db::area::control_errors);
    f.refresh();
    EXPECT_EQ(d.grid(f).rowCount(), 0);
}

TEST(ErrorList, RowsAreGreenForInformationNotesAndRedOtherwise) {
    const QColor green(0, 185, 47), red(255, 0, 0);
    struct Case {
        const char* note;
        // The note decides by its beginning: "СПРАВКА" or "ИНФ" gives green, whatever follows. A
        // shorter piece such as "СПР" or "ИН", a leading blank or an empty note leaves the row
        // red.
        QColor colour;
    } cases[] = {{"", red},    {"СПРАВКА", green}, {"СПРАВКА по стр.5", green}, {"ИНФ", green},
                 {"ИНФО", green}, {"СПР", red},   {"ИН", red},               {" СПРАВКА", red}};
    ErrorDesk d;
    for (const Case& c : cases) d.add_error("ошибка", 0, 0, c.note);
    QTableWidget& g = d.grid(d.open());
    // The loop below uses the row number as an index into cases, so a differing count has to stop
    // the test here.
    ASSERT_EQ(g.rowCount(), int(std::size(cases)));
    for (int r = 0; r < g.rowCount(); ++r)
        for (int c = 0; c < g.columnCount(); ++c) {
            EXPECT_EQ(g.item(r, c)->foreground().color(), cases[r].colour) << cases[r].note << " column " << c;
            // The colour belongs to the text alone; no cell gets a background brush.
            EXPECT_EQ(g.item(r, c)->background().style(), Qt::NoBrush) << cases[r].note << " column " << c;
        }
}

TEST(ErrorList, TheHeaderBoxesShowTheRegisterRowOfTheCodeAndLeaveTheRegisterAsItWas) {
    struct Case {
        const char* code;
        const char* name;
        const char* address;
        bool register_at_end;
    } cases[] = {
        {"01", "ГБУЗ «Городская поликлиника № 1»", "440000, г. Заречный, ул. Ленина, д. 12", false},
        {"p3", "ГБУЗ «Поликлиника № 3»", "440039, г. Заречный, ул. Мира, д. 3", true},
        {"WW", "", "", false},
    };
    ErrorDesk d;
    xbase::Table& reg = d.register_table();
    for (const Case& c : cases) {
        d.session->app.kod0 = c.code;
        reg.select_order(1);
        if (c.register_at_end) {
            // Skipping past the last record puts the register at its end, a position that has to
            // be restored as eof and not as a record number.
            reg.go_bottom();
            reg.skip();
        } else {
            reg.go_to(3);
        }
        // Another area is selected before opening, so that a lookup which left the register
        // selected would show.
        d.session->areas.select(4);
        platform::Form& f = d.open();
        EXPECT_EQ(f.box("lpu_name")->text().toStdString(), c.name) << c.code;
        EXPECT_EQ(f.box("adr_poh")->text().toStdString(), c.address) << c.code;
        EXPECT_TRUE(f.box("lpu_name")->isReadOnly() && f.box("adr_poh")->isReadOnly());
        EXPECT_EQ(reg.order(), 1) << c.code;
        EXPECT_EQ(reg.eof(), c.register_at_end) << c.code;
        if (!c.register_at_end) {
            EXPECT_EQ(reg.recno(), 3u) << c.code;
        }
        EXPECT_EQ(d.session->areas.selected(), 4) << c.code;
        f.release();
    }
}

// The insurer's list names the insurer, not the medical organisation whose
// code equals the insurer's; a code the insurer's screens put into kod0 is
// looked up in the register as anywhere.
TEST(ErrorList, TheInsurersListNamesTheInsurer) {
    struct Case {
        const char* code;
        const char* name;
        const char* address;
    } cases[] = {
        {"58", "СМК «Надёжность»", "440000, г. Заречный, ул. Садовая, д. 5"},
        {"01", "ГБУЗ «Городская поликлиника № 1»", "440000, г. Заречный, ул. Ленина, д. 12"},
    };
    Edition e("pr_oms_smo");
    e.app().own = {"58", "СМК «Надёжность»", "440000, г. Заречный, ул. Садовая, д. 5"};
    for (const Case& c : cases) {
        // "58" equals the code in own, so name and address come from there; "01" differs from it
        // and is found in the register.
        e.app().kod0 = c.code;
        auto& f = *static_cast<platform::Form*>(e.session->windows.open("form_lpu_ohib"));
        EXPECT_EQ(f.box("lpu_name")->text().toStdString(), c.name) << c.code;
        EXPECT_EQ(f.box("adr_poh")->text().toStdString(), c.address) << c.code;
        f.release();
    }
}

TEST(ErrorList, PrintPreviewsTheListFromItsFirstRecord) {
    ErrorDesk d;
    d.add_error(failure, 12345, 12000);
    d.add_error("Стр.20.4 = 0.01", -1, 0);
    // Printing starts with another area selected and the error table on its second record. It must
    // select the table itself and begin at record 1, where it also leaves the pointer.
    d.session->areas.select(1);
    QTest::mouseClick(d.open().button("print"), Qt::LeftButton);
    EXPECT_TRUE(d.ui.boxes().empty());
    ASSERT_EQ(d.ui.previews(), std::vector<std::string>{"prot_ohib"});
    const std::string text = d.ui.report_texts().at(0);
    EXPECT_NE(text.find("ПРОТОКОЛ ОШИБОК ПО ФОРМЕ №1"), std::string::npos) << text;
    const auto first = text.find(failure), second = text.find("Стр.20.4 = 0.01");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_LT(first, second) << text;
    EXPECT_NE(text.find("10.02.20"), std::string::npos) << text;
    EXPECT_EQ(d.session->areas.selected(), db::area::control_errors);
    EXPECT_EQ(d.errors().recno(), 1u);
}

TEST(ErrorList, AnEmptyTableGivesAnEmptyGridAndAListWithoutRows) {
    ErrorDesk d;
    platform::Form& f = d.open();
    EXPECT_EQ(d.grid(f).rowCount(), 0);
    QTest::mouseClick(f.button("print"), Qt::LeftButton);
    ASSERT_EQ(d.ui.previews(), std::vector<std::string>{"prot_ohib"});
    const std::string text = d.ui.report_texts().at(0);
    const std::string last_heading = "Дата контроля";
    const auto headings_end = text.find(last_heading);
    ASSERT_NE(headings_end, std::string::npos) << text;
    // Only blanks and line breaks may follow the last column heading, which shows that no row was
    // printed for the empty table.
    EXPECT_EQ(text.find_first_not_of(" \n\t", headings_end + last_heading.size()), std::string::npos) << text;
}

TEST(ErrorList, EscExitAndTheCloseBoxCloseItAndLeaveTheTable) {
    // Lambdas without captures convert to plain function pointers, so desk and form are passed in.
    // Esc goes to the grid, not the form, to show that the key still closes the list from there.
    const std::pair<const char*, void (*)(ErrorDesk&, platform::Form&)> ways[] = {
        {"Esc in the grid", [](ErrorDesk& d, platform::Form& f) { QTest::keyClick(&d.grid(f), Qt::Key_Escape); }},
        {"ВЫХОД", [](ErrorDesk&, platform::Form& f) { QTest::mouseClick(f.button("exit"), Qt::LeftButton); }},
        {"close box", [](ErrorDesk&, platform::Form& f) { EXPECT_TRUE(f.close()); }},
    };
    ErrorDesk d;
    d.add_error(failure, 12345, 12000);
    for (const auto& [way, close] : ways) {
        // Every way closes its own newly opened list, and f must not be used after close().
        platform::Form& f = d.open();
        ASSERT_TRUE(d.list_open()) << way;
        close(d, f);
        EXPECT_FALSE(d.list_open()) << way;
    }
    // Closing removes the window only: the failure is still in the table, and no message box was
    // shown on any of the ways.
    EXPECT_EQ(d.errors().record_count(), 1u);
    EXPECT_TRUE(d.ui.boxes().empty());
}
