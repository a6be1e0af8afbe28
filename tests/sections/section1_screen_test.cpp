/*
 * Drives the section 1 form the way a user would: a test builds a fixture with its tables, opens a
 * screen by name, types, clicks or presses a button, then reads the outcome back from the tables,
 * the message boxes and the open windows. Entry's working records are in areas 1 to 3 and its
 * section 1 store is area 4; for the Fund fixture the store looked at is area 14, and area 23
 * holds the failure records. Amounts are given in hundredths, so 4200 is 42.00. Message boxes pile
 * up until ui.clear(), hence the clearing before a step whose boxes are compared as a whole.
 */
#include "edition_fixture.h"
#include "press_faults.h"

#include "db/record_layouts.h"
#include "platform/window.h"

#include <QCloseEvent>
#include <QScrollArea>

namespace {

using sections::Section1Screen;
using Strings = std::vector<std::string>;

// The order matters: read_only_rows() reports rows in this order, and the expected lists are
// compared element by element. The display-only screen's expectation is this whole array.
const char* const amount_rows[] = {"01", "01a", "01b", "02", "03", "04", "05", "06", "07", "07a", "07b", "08", "09"};
// Builds the name shared by a box and its table field, column 3 being the amount: "07a" gives
// "str_07a_3".
std::string cell(const std::string& row) { return "str_" + row + "_3"; }

// Looks up a box for every row without a null check, so it also requires that the screen has all
// the rows of amount_rows.
Strings read_only_rows(Section1Screen& w) {
    Strings r;
    for (const char* row : amount_rows)
        if (w.box(cell(row))->isReadOnly()) r.push_back(row);
    return r;
}

// Texts come in the order findChildren() returns the buttons, so an expected list fixes the
// sequence of the buttons as well as their captions.
Strings captions(Section1Screen& w) {
    Strings c;
    for (QPushButton* b : w.findChildren<QPushButton*>()) c.push_back(b->text().toStdString());
    return c;
}

TEST(Section1Screen, EachUseOpensWithItsRowsButtonsAndHeader) {
    // The five buttons that six of the screens share. Leading and trailing blanks belong to the
    // captions, and press() is given the same strings elsewhere.
    const Strings entry = {"ПРОСМОТР ОШИБОК", " >>>>> Лист", "Авар.выход", "Печать ч. №1", " № 1"};
    // Takes the list by value, so adding a screen's own buttons leaves the shared list as it was
    // for the following cases.
    auto with = [](Strings s, std::initializer_list<const char*> more) {
        s.insert(s.end(), more.begin(), more.end());
        return s;
    };
    // What differs between the uses of the one screen class: the rows closed to typing, the
    // buttons, whether the "ostkon" box exists, which of the two names the header shows, and
    // whether the window's close box works.
    struct Case {
        const char* name;
        Strings read_only, buttons;
        bool balance, reviewed_name, close_box_works;
    } cases[] = {
        {"form_lpu_01-1_146", {"02"}, with(entry, {"ЛПУ"}), false, false, false},
        {"form_lpu_01_146", {"02", "05", "08", "09"}, with(entry, {"ЛПУ", "СМО"}), true, false, false},
        {"form_lpu_01lpu_146", {"02"}, entry, true, true, false},
        {"form_lpu_01smo_146", {"02"}, with(entry, {"СМО", "ТФОМС"}), true, true, false},
        {"form_lpu_01-1_146_k", {"02"}, with(entry, {"ЛПУ-ПРОСМОТР", "АРХИВ РАЗД.№1 "}), false, false, false},
        {"form_lpu_01_146_k", {"02", "05", "08", "09"}, with(entry, {"ЛПУ-ПРОСМОТР"}), true, false, false},
        {"form_lpu_01lpu_146a", {"02"}, {" № 1"}, true, false, true},
        {"form_lpu_01lpu_146aa", {"02"}, {"АРХИВ РАЗД.№2 ", "АРХИВ РАЗД.№3 ", "ПРОСМОТР ОШИБОК", "Авар.выход", " № 1"}, true,
         false, false},
        {"form_lpu_01_146a", Strings(std::begin(amount_rows), std::end(amount_rows)), {}, true, false, true},
    };
    // One edition serves all the cases. The two names differ, so the "name" box tells which of
    // them a screen took.
    Edition e("pr_oms_foms");
    e.app().naim0 = "Организация";
    e.app().naim0_1 = "Рассматриваемая";
    for (const Case& c : cases) {
        Section1Screen* w = e.open(c.name);
        // A fatal check, because the lines after it dereference the screen.
        ASSERT_TRUE(w) << c.name;
        EXPECT_EQ(w->windowTitle().toStdString(), "РАЗДЕЛ 1.  ИСПОЛЬЗОВАНИЕ СРЕДСТВ ОБЯЗАТЕЛЬНОГО МЕДИЦИНСКОГО СТРАХОВАНИЯ");
        EXPECT_EQ(read_only_rows(*w), c.read_only) << c.name;
        EXPECT_EQ(captions(*w), c.buttons) << c.name;
        // An absent box comes back from box() as null; the text is therefore read only in the
        // cases that expect the box.
        EXPECT_EQ(w->box("ostkon") != nullptr, c.balance) << c.name;
        if (c.balance) {
            EXPECT_EQ(w->box("ostkon")->text().toStdString(), "0") << c.name;
        }
        EXPECT_EQ(w->box("name")->text().toStdString(), c.reviewed_name ? "Рассматриваемая" : "Организация") << c.name;
        EXPECT_EQ(w->options().close_box == platform::CloseBox::working, c.close_box_works) << c.name;
        EXPECT_FALSE(w->options().modal);
        // Gives the screen up before the next name is opened in the same edition.
        w->release();
    }
}

// The medical organisation's report of "01" for the fund, prepared in
// areas 1 to 3, on the model screen.
struct Entry : Edition {
    // Each working area gets one report for "WW", and area 4 is left empty, so the first store of
    // a test is an insertion and later ones are updates of that record.
    Entry() : Edition("pr_zor_eve") {
        app().kod0 = "01";
        app().kod_fil = "WW";
        for (int n : {1, 2, 3}) report(n, "WW");
    }
    // Reads record 1 of the store, so it has a meaning only after a step that stored something.
    xbase::Decimal stored(const char* field) { return area(4).record(1).number(field); }
};

// The stored 999.00 deliberately disagrees with its parts. Opening leaves it alone; leaving box 04
// after typing 50 replaces it with 100.00 + 50.00 = 150.00, in the record as well as in the box.
TEST(Section1Screen, Row02FollowsRows03And04WhenTheirBoxesAreTouched) {
    Entry e;
    e.set(1, {{"str_02_3", 99900}, {"str_03_3", 10000}});
    Section1Screen* w = e.open("form_lpu_01-1_146");
    EXPECT_EQ(w->box("str_02_3")->text().toStdString(), "999.00");  // not computed on opening
    Edition::type(*w, "str_04_3", "50");
    w->box("str_06_3")->setFocus();  // box 04 left
    EXPECT_EQ(e.area(1).number("str_02_3"), xbase::Decimal(15000, 2));
    EXPECT_EQ(w->box("str_02_3")->text().toStdString(), "150.00");
}

// What is typed into a number box replaces the value it shows, whether the
// box was entered by a click (as the window system delivers it) or by Tab.
TEST(Section1Screen, ANumberBoxEnteredByAClickOrTabTakesTheTypedValue) {
    Entry e;
    e.set(1, {{"str_01a_3", 1234}});
    Section1Screen* w = e.open("form_lpu_01-1_146");
    QLineEdit* box = w->box("str_01_3");
    // The form scrolls, and a click is aimed at a position in the window, so the box has to be
    // brought into view before its position is worked out.
    w->scroll_area()->ensureWidgetVisible(box);
    // The click goes to the QWindow, not to the line edit, so Qt itself finds the widget, moves
    // the focus and delivers the press in its usual order. A click sent straight to the box would
    // skip that path.
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, box->mapTo(w, QPoint(10, box->height() / 2)));
    ASSERT_TRUE(box->hasFocus());
    // Nothing is selected by the test: if entering the box did not prepare the old value for
    // replacement, these characters would be inserted into it.
    QTest::keyClicks(box, "1000.50");
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(e.area(1).number("str_01_3"), xbase::Decimal(100050, 2));
    QLineEdit* next = w->box("str_01a_3");
    ASSERT_TRUE(next->hasFocus());
    // The box shows 12.34 when Tab reaches it. Replacing it gives 7.00, which could not come out
    // if the digit were added to the old text.
    QTest::keyClicks(next, "7");
    // Return writes the value too, without the focus being moved by the test.
    QTest::keyClick(next, Qt::Key_Return);
    EXPECT_EQ(e.area(1).number("str_01a_3"), xbase::Decimal(700, 2));
    EXPECT_TRUE(e.ui.boxes().empty()) << e.last_box();
}

TEST(Section1Screen, TheVersionBoxShowsAtMost20Characters) {
    Entry e;
    // Makes sure the field itself is wider than 20, so that the cut seen below can come from the
    // box and not from the table.
    ASSERT_GT(e.area(1).field("ver").width, 20);
    // The text has 23 characters, and the box keeps the first 20, dropping "013". The count is in
    // characters: the two Cyrillic letters take two bytes each in UTF-8 but count once.
    e.area(1).replace("ver", "V-1.3.7-1 от 06.03.2013");
    Section1Screen* w = e.open("form_lpu_01-1_146");
    EXPECT_EQ(w->box("ver")->text().toStdString(), "V-1.3.7-1 от 06.03.2");
    EXPECT_EQ(w->box("ver")->maxLength(), 20);
}

// Rows 03 and 04 are given no amounts, so a sum made on opening or on Esc would overwrite the
// 999.00. It has to arrive in the store as it was, since row 02 is computed only when one of its
// parts is touched.
TEST(Section1Screen, AStoredRow02IsStoredAgainUntouched) {
    Entry e;
    e.set(1, {{"str_02_3", 99900}});
    Section1Screen* w = e.open("form_lpu_01-1_146");
    Edition::escape(*w);
    EXPECT_EQ(e.stored("str_02_3"), xbase::Decimal(99900, 2));
}

// Three rounds on one screen: a first store with a failing control, the same again, and a
// corrected value. Failing controls keep the screen open but do not hold back the store.
TEST(Section1Screen, EscRunsTheControlsStoresAndClosesOnlyWhenNothingFailed) {
    Entry e;
    Section1Screen* w = e.open("form_lpu_01-1_146");
    // Typed and not left: Esc tests and stores what the box shows.
    w->box("str_01_3")->setFocus();
    // Selects the old value so that the "1" replaces it; the box then reads 1 and the control
    // fails against zeros.
    w->box("str_01_3")->selectAll();
    QTest::keyClicks(w->box("str_01_3"), "1");
    Edition::escape(*w);
    EXPECT_TRUE(e.is_open("form_lpu_01-1_146"));
    EXPECT_EQ(e.box_texts(), (Strings{"ВВЕДЕНО", "НЕОБХОДИМО ИСПРАВИТЬ ОШИБКИ В РАЗДЕЛЕ 1         1"}));
    // The 1.00 was still in the box being edited when Esc came, so its arrival here shows that the
    // box is written to the record before the store.
    EXPECT_EQ(e.stored("str_01_3"), xbase::Decimal(100, 2));
    EXPECT_EQ(e.app().ohib_razd1, 1);
    const Strings first = e.failures();
    // Must stop the test when the list is empty, because its first element is read next.
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0].starts_with("Стр.01.3+04.3+01а_3-01б.3=")) << first[0];

    e.ui.clear();
    Edition::escape(*w);  // the same failures again, and an update
    EXPECT_EQ(e.box_texts(), (Strings{"ОТКОРРЕКТИРОВАНО", "НЕОБХОДИМО ИСПРАВИТЬ ОШИБКИ В РАЗДЕЛЕ 1         1"}));
    // Still one failure and not two: the list is rebuilt on every run of the controls instead of
    // being added to.
    EXPECT_EQ(e.failures(), first);

    e.ui.clear();
    Edition::type(*w, "str_01_3", "0");
    Edition::escape(*w);
    EXPECT_EQ(e.box_texts(), (Strings{"ОТКОРРЕКТИРОВАНО"}));
    EXPECT_FALSE(e.is_open("form_lpu_01-1_146"));
    // Three stores have left one record, because a report already in the store is updated in
    // place.
    EXPECT_EQ(e.area(4).record_count(), 1u);
    EXPECT_EQ(e.stored("str_01_3"), xbase::Decimal());
    EXPECT_EQ(e.app().ohib_razd1, 0);
    EXPECT_TRUE(e.failures().empty());
}

TEST(Section1Screen, NextSheetAndEmergencyExitStoreWithoutControls) {
    Entry e;
    e.set(1, {{"str_01_3", 100}});  // fails X3, stored all the same
    // The flag and the blank failure record are planted so that the resets checked below have
    // something to clear; starting from zero they would prove nothing.
    e.app().ohib_razd1 = 1;
    e.area(23).append_blank();
    Section1Screen* w = e.open("form_lpu_01-1_146");
    Edition::press(*w, " >>>>> Лист");
    EXPECT_EQ(e.box_texts(), (Strings{"ВВЕДЕНО"}));
    EXPECT_EQ(e.app().ohib_razd1, 0);
    EXPECT_EQ(e.area(23).record_count(), 0u);
    EXPECT_TRUE(e.is_open("form_lpu_02_W"));
    EXPECT_FALSE(e.is_open("form_lpu_01-1_146"));

    // The insurer's screen: the exit's message stays a second; the flags stay.
    e.ui.clear();
    // Planted again for the second way out. This time the flag has to stay at 1 while the failure
    // records still go.
    e.app().ohib_razd1 = 1;
    e.area(23).append_blank();
    w = e.open("form_lpu_01_146");
    Edition::press(*w, "Авар.выход");
    // The store already holds this report from the first half, so the insurer's screen reports an
    // update. The check is fatal because the second box is read by index.
    ASSERT_EQ(e.box_texts(), (Strings{"ОТКОРРЕКТИРОВАНО", "ВНИМАНИЕ АВАРИЙНЫЙ ВЫХОД ИЗ ПРОГРАММЫ ФОРМИРОВАНИЯ РАЗДЕЛОВ !"}));
    EXPECT_EQ(e.ui.boxes()[1].timeout_ms, 1000);
    EXPECT_EQ(e.app().ohib_razd1, 1);
    EXPECT_EQ(e.area(23).record_count(), 0u);
    EXPECT_FALSE(e.is_open("form_lpu_01_146"));
}

// Both screens get identical amounts, so a difference in the number of failures can come only from
// the screen's own set of controls. Rows 08 and 09 give 1.00 - 2.00 = -1.00, and row 21 of section
// 3 holds the same -1.00.
TEST(Section1Screen, TheInsurerScreenMakesNeitherX4NorX5) {
    for (const char* name : {"form_lpu_01-1_146", "form_lpu_01_146"}) {
        // A fresh edition for each screen keeps the store and the failure records of one from
        // being counted for the other.
        Entry e;
        e.set(1, {{"str_08_3", 100}, {"str_09_3", 200}, {"str_06_3", 100}, {"str_07_3", 100}});
        e.set(3, {{"str_21_8", -100}, {"str_22_8", -100}});
        Section1Screen* w = e.open(name);
        Edition::escape(*w);
        EXPECT_EQ(e.failures().size(), std::string(name) == "form_lpu_01_146" ? 0u : 1u) << name;  // X4 alone
    }
}

// The open screen belongs to a record that no longer exists. The new record in its place has the
// same position but other contents, so writing a box or storing would mix two reports.
TEST(Section1Screen, AScreenWhoseRecordWasPreparedAgainStoresNothing) {
    Entry e;
    Section1Screen* w = e.open("form_lpu_01-1_146");
    e.area(1).zap();  // a second "РАСЧЕТ"
    // The new record has 7.00 in row 01, a value the open screen has not shown.
    e.report(1, "WW", {{"str_01_3", 700}});
    Edition::type(*w, "str_03_3", "5");
    EXPECT_EQ(e.area(1).number("str_03_3"), xbase::Decimal());  // the box did not write
    e.ui.clear();
    Edition::escape(*w);
    EXPECT_EQ(e.area(4).record_count(), 0u);
    EXPECT_TRUE(e.is_open("form_lpu_01-1_146"));
    EXPECT_EQ(e.ui.boxes().back().icon, platform::Icon::stop);
    EXPECT_TRUE(e.last_box().starts_with("ДАННЫЕ ЭКРАНА БОЛЬШЕ НЕ СООТВЕТСТВУЮТ"));
    // The next sheet stores first, so it is refused for the same reason as Esc, and section 2 does
    // not open.
    Edition::press(*w, " >>>>> Лист");
    EXPECT_FALSE(e.is_open("form_lpu_02_W"));
    Edition::press(*w, "Авар.выход");  // the way out, storing nothing
    EXPECT_FALSE(e.is_open("form_lpu_01-1_146"));
    EXPECT_EQ(e.area(4).record_count(), 0u);
}

// Limits count the digits before the point. Row 01 takes 12 because of its format, rows 03 and 06
// take 13. In row 06 the sign needs a place of its own: 13 digits, the point and two decimals make
// 16 places, which "-999999999999.99" fills and "-1000000000000.00" would exceed by one.
TEST(Section1Screen, FormatsAndMasksTakeNoMoreDigitsThanTheyHold) {
    struct Case {
        const char* screen;
        const char* row;
        const char* typed;
        bool taken;
    } cases[] = {
        {"form_lpu_01-1_146", "01", "999999999999.99", true},
        {"form_lpu_01-1_146", "01", "1000000000000", false},   // 13 digits in a 12-digit format
        {"form_lpu_01-1_146", "03", "9999999999999.99", true},
        {"form_lpu_01-1_146", "06", "9999999999999.99", true},  // no format: the field's 13
        {"form_lpu_01-1_146", "06", "10000000000000", false},
        {"form_lpu_01-1_146", "06", "-1000000000000", false},   // 12 digits with a minus sign
        {"form_lpu_01-1_146", "06", "-999999999999.99", true},
    };
    for (const Case& c : cases) {
        Entry e;
        Section1Screen* w = e.open(c.screen);
        Edition::type(*w, cell(c.row).c_str(), c.typed);
        // A value counts as taken when the cell is no longer zero. That works because no typed
        // value is zero and every case starts with a new record.
        const bool taken = !e.area(1).number(cell(c.row)).is_zero();
        EXPECT_EQ(taken, c.taken) << c.row << " " << c.typed;
        if (!c.taken) {
            EXPECT_TRUE(e.last_box().starts_with("ЗНАЧЕНИЕ НЕ ПОМЕЩАЕТСЯ В ПОЛЕ")) << c.typed;
        }
        w->release();
    }
}

// A number box takes one decimal comma as the point; a comma beside a
// point, two of either or blanks between the digits stay no number.
TEST(Section1Screen, ANumberBoxTakesADecimalComma) {
    // Blanks around the number are dropped, blanks inside it are refused. A missing digit on one
    // side of the comma is allowed: ",5" is 0.50 and "12," is 12.00, but a comma alone is refused.
    const struct {
        const char* typed;
        std::optional<std::int64_t> cents;  // nothing: refused
    } cases[] = {
        {"1,5", 150}, {"1.5", 150}, {"-0,25", -25}, {",5", 50}, {"12,", 1200}, {" 7,07 ", 707},
        {"1,5.3", {}}, {"1.5,3", {}}, {"1,,5", {}}, {"1,2,3", {}}, {"1..5", {}}, {"1 5", {}}, {"1 ,5", {}}, {",", {}},
    };
    for (const auto& c : cases) {
        Entry e;
        // A known 42.00 to start from: a refused text must leave it standing, while an accepted
        // one must replace it.
        e.set(1, {{"str_06_3", 4200}});
        Section1Screen* w = e.open("form_lpu_01-1_146");
        Edition::type(*w, "str_06_3", c.typed);
        const xbase::Decimal held = e.area(1).number("str_06_3");
        if (c.cents) {
            EXPECT_EQ(held, xbase::Decimal(*c.cents, 2)) << c.typed;
            // The box is rewritten in the standard notation once the value is taken, so "1,5"
            // turns into the text that to_string() gives for 150 hundredths.
            EXPECT_EQ(w->box("str_06_3")->text().toStdString(), xbase::Decimal(*c.cents, 2).to_string()) << c.typed;
            EXPECT_TRUE(e.ui.boxes().empty()) << c.typed;
        } else {
            EXPECT_EQ(held, xbase::Decimal(4200, 2)) << c.typed;
            // The message quotes the text exactly as it was typed, and afterwards the box returns
            // to the value in the record.
            EXPECT_EQ(e.last_box(), std::string("НЕВЕРНОЕ ЧИСЛО: ") + c.typed) << c.typed;
            EXPECT_EQ(w->box("str_06_3")->text().toStdString(), "42.00") << c.typed;
        }
        w->release();
    }
}

// A sum follows its parts' boxes as they show, a comma typed but not yet
// written included.
TEST(Section1Screen, ASumReadsACommaInABoxNotYetLeft) {
    Entry e;
    e.set(1, {{"str_03_3", 10000}});
    Section1Screen* w = e.open("form_lpu_01-1_146");
    // setText() changes only what is shown; the box is neither entered nor left, so the record's
    // row 04 has not received 1.50 yet.
    w->box("str_04_3")->setText("1,5");
    // Called directly, since leaving the box would write row 04 first and hide whether the sum
    // reads boxes or the record. It gets 100.00 + 1.50 = 101.50 and writes it to both the record
    // and the box of row 02.
    sections::recompute_sum(*w, *sections::section1_grid().sum_of("02"));
    EXPECT_EQ(e.area(1).number("str_02_3"), xbase::Decimal(10150, 2));
    EXPECT_EQ(w->box("str_02_3")->text().toStdString(), "101.50");
}

// A value too large for its cell, typed or summed, names the cell as the
// screen shows it.
TEST(Section1Screen, AValueThatDoesNotFitNamesTheCellAsTheScreenShowsIt) {
    // The message uses the row as printed on the form, so field "str_01a_3" is named with a
    // Cyrillic letter. When a sum overflows, the row named is the total, not the one typed into.
    struct Case {
        const char* cell;
        const char* typed;
        const char* said;
    } cases[] = {
        {"str_01_3", "1000000000000", "ЗНАЧЕНИЕ НЕ ПОМЕЩАЕТСЯ В ПОЛЕ Стр.01.3"},
        {"str_01a_3", "99999999999999", "ЗНАЧЕНИЕ НЕ ПОМЕЩАЕТСЯ В ПОЛЕ Стр.01а.3"},
        {"str_03_3", "9999999999999", "СУММА НЕ ПОМЕЩАЕТСЯ В ПОЛЕ Стр.02.3"},  // beside row 04's
    };
    for (const Case& c : cases) {
        Entry e;
        // Row 04 holds 9999999999999.00, the most whole units that 13 digits allow. The same
        // amount typed into row 03 fits by itself, but together they make 19999999999998.00, which
        // has 14 digits.
        e.set(1, {{"str_04_3", 999999999999900}});
        Section1Screen* w = e.open("form_lpu_01-1_146");
        Edition::type(*w, c.cell, c.typed);
        // The sum of row 02 is made when the box of row 03 loses the focus, so the third message
        // needs this move.
        w->box("str_06_3")->setFocus();  // the box left
        EXPECT_EQ(e.last_box(), c.said);
        w->release();
    }
}

// The typed value does reach the package's record in area 31 and the controls run on it, but no
// stored or updated message appears and area 14 stays empty.
TEST(Section1Screen, ThePackageViewTestsAnOlderLayoutAndStoresNothing) {
    Fund f;
    Section1Screen* w = f.open("form_lpu_01-1_146_k");
    // The row has a box here as on the other screens, and it reads as zero.
    EXPECT_EQ(w->box("str_07a_3")->text().toStdString(), "0.00");
    w->box("str_01_3")->setFocus();
    w->box("str_01_3")->selectAll();
    QTest::keyClicks(w->box("str_01_3"), "5");
    Edition::escape(*w);
    EXPECT_EQ(f.box_texts(), (Strings{"НЕОБХОДИМО ИСПРАВИТЬ ОШИБКИ В РАЗДЕЛЕ 1         1"}));
    EXPECT_EQ(f.area(31).number("str_01_3"), xbase::Decimal(500, 2));
    EXPECT_EQ(f.area(23).record(1).text("lpu_name"), "WW");
    EXPECT_EQ(f.area(14).record_count(), 0u);

    Edition::type(*w, "str_01_3", "0");
    f.ui.clear();
    // With the controls passing and nothing to store, Esc closes the view without a single
    // message.
    Edition::escape(*w);
    EXPECT_TRUE(f.ui.boxes().empty());
    EXPECT_FALSE(f.is_open("form_lpu_01-1_146_k"));
    EXPECT_EQ(f.area(14).record_count(), 0u);

    w = f.open("form_lpu_01_146_k");
    Edition::press(*w, " >>>>> Лист");
    EXPECT_TRUE(f.is_open("form_lpu_02lpu_k"));
    EXPECT_FALSE(f.is_open("form_lpu_01_146_k"));
    EXPECT_EQ(f.area(14).record_count(), 0u);
}

// The take-over copies all three archived sections into the viewing tables 11 to 13, replacing
// what they held, resets the failure records, sets the period and opens the correction screen
// beside the view.
TEST(Section1Screen, TheArchiveTakeOverOpensTheCorrectionOverTheArchivedReport) {
    Fund f;
    f.archive("WW");
    f.archive("WW", {2});          // two records of one key: both taken
    f.report(11, "WW", {}, "WW");  // the region total the take-over replaces
    f.area(23).append_blank();
    Section1Screen* view = f.open("form_lpu_01-1_146_k");
    Edition::press(*view, "АРХИВ РАЗД.№1 ");
    // The key is "WW", then "01", "2020", "1 " and "1 ", joined without separators; the quarter
    // and the month are padded to two characters.
    EXPECT_EQ(f.box_texts()[0], " kod_fil+lpucod+ГОД,КВАРТАЛ,МЕСЯЦ ПО 1 РАЗДЕЛУ !!!= WW0120201 1 ");
    ASSERT_TRUE(f.is_open("form_lpu_01lpu_146a"));
    EXPECT_TRUE(f.is_open("form_lpu_01-1_146_k"));
    // One record, although one was there before: the old region total was removed and not kept
    // next to the archived report.
    EXPECT_EQ(f.area(11).record_count(), 1u);
    EXPECT_EQ(f.area(12).record_count(), 2u);
    EXPECT_EQ(f.area(13).record_count(), 1u);
    // 42.00 is the archive's amount; the replaced report had been given none.
    EXPECT_EQ(f.area(11).number("str_01_3"), xbase::Decimal(4200, 2));
    EXPECT_EQ(f.area(23).record_count(), 0u);
    EXPECT_EQ(f.app().god00 + f.app().kvart00 + f.app().mes00, "20201 1 ");
    EXPECT_EQ(f.session->current_folder, f.folders.database);

    // Esc stores section 1 into the working set under the fund's code.
    auto* correction = static_cast<Section1Screen*>(f.session->windows.open_windows("form_lpu_01lpu_146a").at(0));
    f.ui.clear();
    Edition::escape(*correction);  // X3 fails: 42.00 against 0
    EXPECT_EQ(f.box_texts(), (Strings{"ВВЕДЕНО", "НЕОБХОДИМО ИСПРАВИТЬ ОШИБКИ В РАЗДЕЛЕ 1         1"}));
    ASSERT_EQ(f.area(14).record_count(), 1u);
    EXPECT_EQ(f.area(14).record(1).text("smo"), "WW");
    // The close box leaves without controls and without storing.
    f.ui.clear();
    // This use has a working close box. The failing 42.00 is still in the record, so a silent
    // close shows that the controls were skipped.
    correction->close();
    EXPECT_FALSE(f.is_open("form_lpu_01lpu_146a"));
    EXPECT_TRUE(f.ui.boxes().empty());
}

// Sections 1 and 2 are in the archive and section 3 is not. The viewing tables and the failure
// records must be untouched when the message comes, which requires all three sections to be found
// before the first write.
TEST(Section1Screen, ATakeOverThatMissesASectionChangesNothing) {
    Fund f;
    f.archive("WW", {1, 2});
    f.report(11, "WW", {}, "WW");
    f.area(23).append_blank();
    Edition::press(*f.open("form_lpu_01-1_146_k"), "АРХИВ РАЗД.№1 ");
    EXPECT_EQ(f.box_texts().back(), " НЕТ ДАННЫХ ПО ГОДУ,КВАРТАЛУ,МЕСЯЦУ ПО 3 РАЗДЕЛУ !!!");
    EXPECT_EQ(f.area(11).record_count(), 1u);
    // The old region total is recognised by its "WW"; the archived report's organisation code is
    // "01".
    EXPECT_EQ(f.area(11).text("lpu_cod"), "WW");
    EXPECT_EQ(f.area(23).record_count(), 1u);
    EXPECT_FALSE(f.is_open("form_lpu_01lpu_146a"));
}

// The take-over is one change, ended before the screen opens: every failed
// write or sync leaves every file of the database folder as before it (the
// viewing tables, the error table, the status text), the stop box naming a
// table, from the section 1 view as from the sheets; without a failure it
// writes what it writes with changes off.
TEST(Section1Screen, TheArchiveTakeOverIsOneChange) {
    const struct {
        const char *view, *button;
    } cases[] = {{"form_lpu_01-1_146_k", "АРХИВ РАЗД.№1 "}, {"form_lpu_02lpu_k", "АРХИВ РАЗД.№2 "}};
    for (const auto& c : cases) {
        // A pair of functions, one building a new fund and one pressing the button. The helpers
        // can thus repeat the same press from the same starting state.
        const Press<Fund> press{[] {
                                    auto f = std::make_unique<Fund>();
                                    f->archive("WW");
                                    f->report(11, "WW", {}, "WW");
                                    f->area(23).append_blank();
                                    return f;
                                },
                                [&c](Fund& f) {
                                    f.session->open_window(c.view);
                                    // The two views are of different classes, so their common base
                                    // is used to reach the button.
                                    auto* w = static_cast<platform::Form*>(f.session->windows.open_windows(c.view).at(0));
                                    Edition::press(*w, c.button);
                                }};
        // Requires at least one failure to have been provoked; otherwise the check would pass
        // without having tested anything.
        EXPECT_GT(expect_every_failure_puts_back(press), 0) << c.view;
        expect_same_as_without_changes(press);
    }
}

TEST(Section1Screen, AnInsurersArchivedReportIsShownAndStoresNothing) {
    Fund f;
    // With this payer code the same button leads to the display-only screen, not to the
    // correction.
    f.app().kod_fil = "58";
    f.archive("58");
    Edition::press(*f.open("form_lpu_01-1_146_k"), "АРХИВ РАЗД.№1 ");
    auto open = f.session->windows.open_windows("form_lpu_01_146a");
    ASSERT_EQ(open.size(), 1u);
    auto* w = static_cast<Section1Screen*>(open[0]);
    EXPECT_EQ(w->box("str_01_3")->text().toStdString(), "42.00");
    // No box takes typing, and touching row 03 computes nothing.
    for (QLineEdit* box : w->findChildren<QLineEdit*>()) EXPECT_TRUE(box->isReadOnly()) << box->objectName().toStdString();
    // Puts 1.00 into row 03 behind the screen's back. If touching that box computed anything, row
    // 02 would become non-zero, and the check below would see it.
    f.area(11).replace("str_03_3", xbase::Decimal(100, 2));
    f.ui.clear();
    Edition::type(*w, "str_01_3", "5");
    Edition::type(*w, "str_03_3", "7");
    EXPECT_EQ(w->box("str_01_3")->text().toStdString(), "42.00");
    EXPECT_EQ(f.area(11).number("str_01_3"), xbase::Decimal(4200, 2));
    EXPECT_EQ(f.area(11).number("str_02_3"), xbase::Decimal());
    EXPECT_TRUE(f.ui.boxes().empty());
    f.area(11).replace("str_01_3", xbase::Decimal());  // so that the report passes
    f.area(11).replace("str_03_3", xbase::Decimal());
    f.ui.clear();
    Edition::escape(*w);
    EXPECT_TRUE(f.ui.boxes().empty());
    EXPECT_FALSE(f.is_open("form_lpu_01_146a"));
    EXPECT_EQ(f.area(14).record_count(), 0u);
    // Neither the fund's store nor area 4 has received the report.
    EXPECT_EQ(f.area(4).record_count(), 0u);
}

// In every medical organisation's edition the entry screens' "Печать ч. №1"
// only says it is closed: the form prints from the main window.
TEST(Section1Screen, TheOrganisationsEntryScreensPrintNothing) {
    for (const char* program : {"pr_zor_eve", "pr_zor_eve_k", "pr_zor_eve_kor", "pr_zor_eve_foms"})
        for (const char* screen : {"form_lpu_01-1_146", "form_lpu_01_146"}) {
            Edition e(program);
            for (int n : {1, 2, 3}) e.report(n, "WW");
            Section1Screen* w = e.open(screen);
            ASSERT_TRUE(w) << program << ", " << screen;
            Edition::press(*w, "Печать ч. №1");
            EXPECT_EQ(e.box_texts(), Strings{"ЗАКРЫТО !!!"}) << program << ", " << screen;
            EXPECT_TRUE(e.ui.previews().empty()) << program << ", " << screen;
            w->release();
        }
}

// The screen a take-over opens names the report as the view that asked
// for it does, from the view's sheets too, whatever naim0 holds by then.
TEST(Section1Screen, TheArchiveTakeOverNamesTheReportAsTheViewDoes) {
    // The payer code decides which screen opens. The third case presses the button on section 2,
    // so the name has to pass through one more window.
    const struct {
        const char *kod_fil, *button, *screen;
    } cases[] = {{"WW", "АРХИВ РАЗД.№1 ", "form_lpu_01lpu_146a"},
                 {"58", "АРХИВ РАЗД.№1 ", "form_lpu_01_146a"},
                 {"58", "АРХИВ РАЗД.№2 ", "form_lpu_01_146a"}};
    for (const auto& c : cases) {
        Fund f;
        f.app().kod_fil = c.kod_fil;
        f.archive(c.kod_fil);
        f.app().naim0 = "ГБУЗ «Городская поликлиника № 1»";
        platform::Form* w = f.open("form_lpu_01-1_146_k");
        // Changed only after the view is open: the long name can now reach the new screen only
        // from the view itself.
        f.app().naim0 = f.app().own.naim0;
        if (std::string(c.button) == "АРХИВ РАЗД.№2 ") {
            Edition::press(*w, " >>>>> Лист");
            // Continues on the section 2 sheet, where the button for section 2 is; section 1 has
            // led there with its next-sheet button.
            w = static_cast<platform::Form*>(f.session->windows.open_windows("form_lpu_02lpu_k").at(0));
        }
        Edition::press(*w, c.button);
        auto open = f.session->windows.open_windows(c.screen);
        ASSERT_EQ(open.size(), 1u) << c.button << c.screen;
        EXPECT_EQ(static_cast<platform::Form*>(open[0])->box("name")->text().toStdString(), "ГБУЗ «Городская поликлиника № 1»")
            << c.button << c.screen;
    }
}

// Printing previews all three sections and stores nothing. The next-sheet button stores the report
// in area 14, opens section 2, and afterwards the review screen is gone.
TEST(Section1Screen, TheReviewLeadsToTheModalSection2AndIsReleasedAfterIt) {
    Fund f;
    for (int n : {11, 12, 13}) f.report(n, "WW");
    Section1Screen* w = f.open("form_lpu_01lpu_146");
    Edition::press(*w, "Печать ч. №1");
    EXPECT_EQ(f.ui.previews(), (Strings{"forma_lpu_01_146", "forma_lpu_02_146W", "forma_lpu_03_W"}));
    EXPECT_EQ(f.area(14).record_count(), 0u);
    Edition::press(*w, " >>>>> Лист");
    EXPECT_EQ(f.ui.opened().back(), "form_lpu_02lpu_ww5");
    EXPECT_FALSE(f.is_open("form_lpu_01lpu_146"));
    ASSERT_EQ(f.area(14).record_count(), 1u);
    EXPECT_EQ(f.area(14).record(1).text("smo"), "WW");
}

TEST(Section1Screen, TheArchiveViewerCountsAnEmptySection3AsZeros) {
    Fund f;
    // Attaches the tables of the archive folder before the screen is opened, because areas 41 and
    // 42 are written on the next lines.
    startup::open_section_copies(*f.session, f.folders.database / "ARX", db::Family::r, db::area::archive_extract, "u_");
    // Area 43 gets no report. Section 3 then counts as 0.00 against 1.00 - 0.00 = 1.00 in section
    // 1, and the control fails on the difference instead of being skipped.
    f.report(41, "WW", {{"str_08_3", 100}});
    f.report(42, "WW");
    Section1Screen* w = f.open("form_lpu_01lpu_146aa");
    Edition::escape(*w);
    ASSERT_EQ(f.failures().size(), 1u);
    EXPECT_TRUE(f.failures()[0].starts_with("Стр.21.8+26.8=           0.00 не <> стр.08.3-09.3 =           1.00"));
    Edition::press(*w, "АРХИВ РАЗД.№3 ");
    EXPECT_TRUE(f.is_open("form_lpu_03lpu_aa"));
    EXPECT_TRUE(f.is_open("form_lpu_01lpu_146aa"));
    EXPECT_EQ(f.area(14).record_count(), 0u);
}

// " >>>>> Лист", Esc and the emergency exit commit what was typed into the
// working record before they store: a commit that fails stops before the
// store, the boxes and the record still holding what was typed, section 2
// not opened; once the disk takes writes again the same key stores the
// typed value.
TEST(Section1Screen, ATypedValueSurvivesAFailedCommitOfTheWorkingRecord) {
    // What is open after the retry. Esc stays on section 1 because 123.45 in row 01 alone fails
    // the controls, while the other two ways run none.
    const struct Case {
        const char* way;  // a button, or Esc
        bool section2_after, section1_after;
    } cases[] = {{" >>>>> Лист", true, false}, {"Esc", false, true}, {"Авар.выход", false, false}};
    for (const Case& c : cases) {
        Entry e;
        // Brings the reports to disk first, so the file has settled contents to compare with after
        // the failed write.
        for (int n : {1, 2, 3}) e.area(n).flush();
        Section1Screen* w = e.open("form_lpu_01-1_146");
        Edition::type(*w, "str_01_3", "123.45");
        const fs::path working = e.folders.database / "r_1_0.dbf";
        const std::string on_disk = read_file(working);
        // Used twice with the same key, first with failing writes and then without. It empties the
        // message log itself, so each attempt is judged by its own boxes.
        auto leave = [&] {
            e.ui.clear();
            if (std::string(c.way) == "Esc") Edition::escape(*w);
            else Edition::press(*w, c.way);
        };
        {
            // Lives just as long as this block, so writes work again as soon as it ends and the
            // second attempt meets a healthy disk.
            FileFaults faults;
            faults.fail_writes_to(working);
            leave();
        }
        EXPECT_EQ(e.box_texts(), Strings{"ОШИБКА ТАБЛИЦЫ: " + working.string() + ": ОШИБКА ЗАПИСИ: ОШИБКА ВВОДА-ВЫВОДА"})
            << c.way;
        EXPECT_EQ(e.area(4).record_count(), 0u) << c.way;
        EXPECT_EQ(read_file(working), on_disk) << c.way;
        EXPECT_FALSE(e.is_open("form_lpu_02_W")) << c.way;
        ASSERT_TRUE(e.is_open("form_lpu_01-1_146")) << c.way;
        EXPECT_EQ(w->box("str_01_3")->text().toStdString(), "123.45") << c.way;
        EXPECT_EQ(e.area(1).number("str_01_3"), xbase::Decimal(12345, 2)) << c.way;

        leave();
        // A first store and not an update, which confirms that the failed attempt left nothing in
        // area 4.
        EXPECT_EQ(e.box_texts().front(), "ВВЕДЕНО") << c.way;
        ASSERT_EQ(e.area(4).record_count(), 1u) << c.way;
        EXPECT_EQ(e.stored("str_01_3"), xbase::Decimal(12345, 2)) << c.way;
        EXPECT_EQ(e.is_open("form_lpu_02_W"), c.section2_after) << c.way;
        EXPECT_EQ(e.is_open("form_lpu_01-1_146"), c.section1_after) << c.way;
    }
}

}  // namespace
