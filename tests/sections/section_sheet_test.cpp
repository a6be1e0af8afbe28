/*
 * Checks the sheets of sections 2 and 3: carrying the year to date from the month before, the sums
 * that follow a box when it is left, storing, and the order in which sheets lead to one another.
 * Entry works in areas 2 and 3 and stores in 5 and 6, where January's report is also put; the Fund
 * tests review areas 11 to 13 and store in 15 and 17. Review sheets are modal, so what happens
 * inside them is written as a handler registered before the sheet is opened. In the reports the
 * odd columns 5, 7 and 9 are the year to date of columns 4, 6 and 8.
 */
#include "edition_fixture.h"

#include "db/keys.h"

namespace {

using sections::SectionSheet;
using Strings = std::vector<std::string>;
using xbase::Decimal;

// Gives the last opened window of that name, or null when none is open. The cast is unchecked, so
// the name has to be that of a sheet.
SectionSheet* sheet(Edition& e, const char* name) {
    auto open = e.session->windows.open_windows(name);
    return open.empty() ? nullptr : static_cast<SectionSheet*>(open.back());
}

// Opens the sheet and waits until its window is active. Cell rules run when a box is left, and Qt
// moves the keyboard focus between boxes only in an active window.
SectionSheet* open_sheet(Edition& e, const char* name) {
    e.session->windows.open(name);
    SectionSheet* w = sheet(e, name);
    if (w) {
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    }
    return w;
}

// The open sheet of that name, made the active window.
SectionSheet* active(Edition& e, const char* name) {
    SectionSheet* w = sheet(e, name);
    if (w) {
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    }
    return w;
}

// Amount in hundredths, so cents(300) is 3.00.
Decimal cents(std::int64_t c) { return Decimal(c, 2); }

// Quarter and month are two characters, padded on the right. Going back from April, "2 " and "4 ",
// crosses into quarter "1 " and month "3 ". A month that does not belong to the quarter, a month
// padded on the left, a quarter 5 or a short year gives no period at all.
TEST(SectionSheet, ThePreviousPeriodIsTheMonthBeforeInTheSameYear) {
    struct Case {
        const char *god, *kvart, *mes;
        std::optional<db::Period> before;
    } cases[] = {
        {"2020", "1 ", "2 ", db::Period{"2020", "1 ", "1 "}}, {"2020", "2 ", "4 ", db::Period{"2020", "1 ", "3 "}},
        {"2020", "4 ", "10", db::Period{"2020", "3 ", "9 "}}, {"2020", "4 ", "12", db::Period{"2020", "4 ", "11"}},
        {"2012", "1 ", "1 ", std::nullopt},  // January carries nothing
        {"2020", "1 ", "4 ", std::nullopt},  // a month outside its quarter
        {"2020", "5 ", "2 ", std::nullopt},  {"2020", "1 ", " 2", std::nullopt},
        {"20", "1 ", "2 ", std::nullopt},    {"", "", "", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(db::previous_period(c.god, c.kvart, c.mes), c.before) << c.god << c.kvart << c.mes;
}

// Section 2 of organisation 01 for the fund in February 2020, and the report
// it stored for January.
struct Entry : Edition {
    // The month is set to February so that January, the period report() writes by default, can
    // serve as the previous report.
    Entry() : Edition("pr_zor_eve") {
        app().kod0 = "01";
        app().kod_fil = "WW";
        app().mes0 = "2 ";
        for (int n : {1, 2, 3}) month(n);
    }
    // Turns the default report into a February one by changing its month afterwards; the remaining
    // parts of the key stay as report() made them.
    void month(int area_number, std::initializer_list<std::pair<const char*, std::int64_t>> cells = {}) {
        report(area_number, "WW", cells);
        area(area_number).replace("mes_0", "2 ");
    }
    // The January report in the store of section 2 or 3.
    void january(int section, std::initializer_list<std::pair<const char*, std::int64_t>> cells, const char* smo = "WW") {
        // Section 2 is stored in area 5, any other number goes to area 6. The payer can be changed
        // to make a report that must not be found.
        report(section == 2 ? 5 : 6, smo, cells);
    }
    Decimal cell(int area_number, const char* field) { return area(area_number).number(field); }
};

// On opening, a year-to-date cell becomes January's year to date plus February's month: 70.00 +
// 3.00 = 73.00 in row 11, column 9. Totals are then added up from the rows the sheet's own row set
// contains, so one record gives different totals on different sheets.
TEST(SectionSheet, EntryCarriesTheYearToDateAndSumsTheTotalsOfItsRowSet) {
    struct Case {
        const char* sheet;
        const char* cell;
        std::int64_t expected;
    } cases[] = {
        {"form_lpu_02", "str_11_5", 1000 + 5},     // January's year-to-date + February's month
        {"form_lpu_02", "str_11_9", 7000 + 300},
        {"form_lpu_02", "str_10_8", 999},          // the month total stands at opening
        {"form_lpu_02", "str_10_9", 7000 + 999},   // January's rows 11-14, not its row 10
        {"form_lpu_02", "str_15_9", 0 + 0},        // rows 16, 18, 19 only: row 20 is in no total
        {"form_lpu_02", "str_20_9", 4000 + 50},
        {"form_lpu_02", "str_11b_9", 0},           // the base rows carry no sub-row
        {"form_lpu_02_W", "str_11b_9", 2000 + 40},
        {"form_lpu_02_W", "str_10_8", 300 + 40},   // 11 + 11б + ...: the sums section 1 tests
        {"form_lpu_02_W", "str_10_9", 7300 + 2040},
        {"form_lpu_02_W", "str_15_8", 50},         // row 20 belongs to row 15 here
        {"form_lpu_02_W", "str_15_9", 4050},
        {"form_lpu_02_k", "str_11_5", 1005},
    };
    for (const Case& c : cases) {
        Entry e;
        // January's total in row 10 is 1234.56 and does not match its rows. If opening carried
        // that total instead of adding the rows, the expected 79.99 would not come out.
        e.january(2, {{"str_11_5", 1000}, {"str_11_9", 7000}, {"str_10_9", 123456}, {"str_11b_9", 2000}, {"str_20_9", 4000}});
        // February's total of 9.99 also disagrees with its row 11. The base sheet keeps it, while
        // the sheet with sub-rows replaces it by 3.00 + 0.40 = 3.40.
        e.set(2, {{"str_11_4", 5}, {"str_11_8", 300}, {"str_10_8", 999}, {"str_11b_8", 40}, {"str_20_8", 50}});
        ASSERT_TRUE(open_sheet(e, c.sheet)) << c.sheet;
        EXPECT_EQ(e.cell(2, c.cell), cents(c.expected)) << c.sheet << " " << c.cell;
        EXPECT_TRUE(e.ui.boxes().empty()) << c.sheet;
    }
}

TEST(SectionSheet, EntryShowsThePreviousMonthAndSaysWhenItIsMissing) {
    Entry e;
    e.january(2, {{"str_11_5", 1000}});
    SectionSheet* w = open_sheet(e, "form_lpu_02");
    // This box's name lacks the first underscore of its field, "str_11_5", so looking it up by the
    // field name is not the same thing.
    EXPECT_EQ(w->box("str11_5")->text().toStdString(), "10.00");
    EXPECT_EQ(w->box("str14_5"), nullptr);  // held, not shown
    EXPECT_EQ(w->box("str_11b_4"), nullptr);

    // Another recipient's January is no previous report of this one.
    Entry other;
    // Same organisation and period, but payer "58" instead of "WW". The payer is part of what
    // makes a report the previous one.
    other.january(2, {{"str_11_5", 1000}}, "58");
    open_sheet(other, "form_lpu_02");
    ASSERT_EQ(other.ui.boxes().size(), 1u);
    // The period named is the one looked for, January, and not the month being entered.
    EXPECT_EQ(other.ui.boxes()[0].text, "НЕТ ДАННЫХ ПО АРХИВУ ЗА ПЕРИОД(год,квартал,месяц) : 2020 ; 1  ; 1 ");
    EXPECT_EQ(other.ui.boxes()[0].title, "ВНИМАНИЕ !!!!  НЕТ ДАННЫХ В АРХИВЕ по 2 РАЗДЕЛу(нажм.кл.)");
    EXPECT_EQ(other.cell(2, "str_11_5"), cents(0));

    // January has nothing before it: no box, nothing carried.
    Entry jan;
    // Set before the sheet is opened, because the previous period is worked out from the
    // application's month at opening.
    jan.app().mes0 = "1 ";
    open_sheet(jan, "form_lpu_03");
    EXPECT_TRUE(jan.ui.boxes().empty());
}

TEST(SectionSheet, EntryCellRulesFollowTheBoxesAsTheyAreLeft) {
    Entry e;
    // January's total in column 9 is 1000.00 though row 11 holds 70.00. The difference shows which
    // of the two a later sum starts from.
    e.january(2, {{"str_11_9", 7000}, {"str_10_9", 100000}, {"str_16_9", 500}});
    SectionSheet* w = open_sheet(e, "form_lpu_02");
    Edition::type(*w, "str_12_8", "3");
    // Leaving the box is what triggers the rule: the row's year to date first, then the month
    // total, then the total's year to date.
    w->box("str_12_4")->setFocus();  // column 8 left
    EXPECT_EQ(e.cell(2, "str_12_9"), cents(300));
    EXPECT_EQ(e.cell(2, "str_10_8"), cents(300));
    // After a box is left the total is 3.00 + 1000.00 = 1003.00, taken from January's stored
    // total. Opening works differently and adds up the rows.
    EXPECT_EQ(e.cell(2, "str_10_9"), cents(100300));  // the month total + January's stored total
    Edition::type(*w, "str_20_8", "2");
    w->box("str_20_4")->setFocus();
    EXPECT_EQ(e.cell(2, "str_20_9"), cents(200));
    EXPECT_EQ(e.cell(2, "str_15_8"), cents(0));  // row 20 is in no total of the base rows
    Edition::type(*w, "str_16_6", "4");
    w->box("str_16_4")->setFocus();
    // Column 6 has its own year to date in column 7, here 4.00 with nothing carried for that cell.
    EXPECT_EQ(e.cell(2, "str_16_7"), cents(400));
    EXPECT_EQ(e.cell(2, "str_15_8"), cents(0));  // a column 6 leaves the totals alone
    // Esc in a box being typed into: the cell and its rule count before the store.
    w->box("str_16_8")->setFocus();
    w->box("str_16_8")->selectAll();
    QTest::keyClicks(w->box("str_16_8"), "1");
    // The box has not been left, so its value and the sums depending on it have to be settled by
    // Esc before the record is copied to the store.
    Edition::escape(*w);
    // Record 1 of the store is January's, so February's report is the second one.
    const xbase::Record stored = e.area(5).record(2);
    // January's 5.00 plus the 1.00 just typed; the month total in the next check is that 1.00
    // alone.
    EXPECT_EQ(stored.number("str_16_9"), cents(600));
    EXPECT_EQ(stored.number("str_15_8"), cents(100));
}

// A sheet's box takes a decimal comma as its point, and its rule follows.
TEST(SectionSheet, ABoxTakesADecimalComma) {
    Entry e;
    SectionSheet* w = open_sheet(e, "form_lpu_02");
    Edition::type(*w, "str_12_8", "2,75");
    w->box("str_12_4")->setFocus();
    EXPECT_EQ(w->box("str_12_8")->text().toStdString(), "2.75");
    EXPECT_EQ(e.cell(2, "str_12_9"), cents(275));
    EXPECT_EQ(e.cell(2, "str_10_8"), cents(275));
    // A comma together with a point is refused. The cell keeps 2.75, and so do the sums made from
    // it.
    Edition::type(*w, "str_12_8", "2,7.5");
    EXPECT_EQ(e.last_box(), "НЕВЕРНОЕ ЧИСЛО: 2,7.5");
    EXPECT_EQ(e.cell(2, "str_12_8"), cents(275));
}

TEST(SectionSheet, AComputedCellThatDoesNotFitKeepsTheSheetOpen) {
    Entry e;
    e.january(2, {{"str_11_5", 100}});
    // The month is 9999999999999.99 and January adds 1.00. The result, 10000000000000.99, has 14
    // digits before the point where 13 fit.
    e.set(2, {{"str_11_4", 999999999999999}});
    SectionSheet* w = open_sheet(e, "form_lpu_02");
    EXPECT_EQ(e.last_box(), "СУММА НЕ ПОМЕЩАЕТСЯ В ПОЛЕ Стр.11.5");
    // The overflow is still unresolved, so leaving is refused and the message lists the cell.
    // Storing now would keep a year to date that does not belong to its month.
    Edition::press(*w, " >>>>> Лист");
    EXPECT_TRUE(e.last_box().starts_with("ЗНАЧЕНИЯ НЕ ПОМЕЩАЮТСЯ В ПОЛЯ")) << e.last_box();
    EXPECT_TRUE(e.last_box().ends_with("Стр.11.5")) << e.last_box();
    // A typed value that is too wide has a message of its own, distinct from the one for a
    // computed sum.
    Edition::type(*w, "str_12_4", "99999999999999");
    EXPECT_EQ(e.last_box(), "ЗНАЧЕНИЕ НЕ ПОМЕЩАЕТСЯ В ПОЛЕ Стр.12.4");
    EXPECT_TRUE(sheet(e, "form_lpu_02"));
    // The single record is January's, put there by the test.
    EXPECT_EQ(e.area(5).record_count(), 1u);  // nothing stored
    // Replaces the cause of the overflow. Once the box is left the year to date is 5.00 + 1.00 =
    // 6.00, and the same button goes through.
    Edition::type(*w, "str_11_4", "5");
    w->box("str_11_6")->setFocus();
    Edition::press(*w, " >>>>> Лист");
    EXPECT_TRUE(sheet(e, "form_lpu_03"));
    EXPECT_EQ(e.area(5).record_count(), 2u);
}

// The payer decides which section 1 screen Esc leads back to. For one with no such screen the
// report is stored and the sheet closed all the same, and only the way on is refused.
TEST(SectionSheet, EntryStoresItsRowSetsCellsAndLeadsByThePayer) {
    struct Case {
        const char* sheet;
        const char* payer;
        bool sub_rows_stored;
        const char* back;  // nullptr: refused
    } cases[] = {
        {"form_lpu_02", "WW", false, "form_lpu_01-1_146"},
        {"form_lpu_02_W", "58", true, "form_lpu_01_146"},
        {"form_lpu_02", "57", false, nullptr},
    };
    for (const Case& c : cases) {
        Entry e;
        e.app().kod_fil = c.payer;
        // The record has to name the payer too, since it was prepared for "WW" and the store is
        // expected to hold the new code.
        e.area(2).replace("smo", c.payer);
        e.set(2, {{"str_11b_8", 40}, {"str_17_4", 7}, {"str_15_6", 3}});
        SectionSheet* w = open_sheet(e, c.sheet);
        // No January report exists here, so opening has already shown a box about it; without
        // clearing, the first box would not be the one from the store.
        e.ui.clear();
        Edition::escape(*w);
        ASSERT_EQ(e.area(5).record_count(), 1u) << c.sheet;
        const xbase::Record r = e.area(5).record(1);
        EXPECT_EQ(r.text("smo"), c.payer);
        // The sub-row's 0.40 is in the working record in every case, but only the sheet whose row
        // set includes sub-rows copies it to the store.
        EXPECT_EQ(r.number("str_11b_8"), cents(c.sub_rows_stored ? 40 : 0)) << c.sheet;
        EXPECT_EQ(r.number("str_17_4"), cents(7));  // never shown, stored all the same
        EXPECT_EQ(r.number("str_15_6"), cents(3));
        EXPECT_EQ(r.date("data_ras"), (xbase::Date{2020, 2, 1}));  // the working record's date
        EXPECT_EQ(e.box_texts()[0], "ВВЕДЕНО");
        EXPECT_EQ(e.ui.boxes()[0].title, "ВНИМАНИЕ !!!!  2 РАЗДЕЛ");
        EXPECT_FALSE(sheet(e, c.sheet));
        if (c.back) EXPECT_TRUE(e.is_open(c.back)) << c.back;
        else EXPECT_EQ(e.last_box(), "ЗАПРОС НЕОБРАБОТАН !!!");
    }
}

// A missing record has no organisation code or period to be stored under. The sheet says so, adds
// nothing to area 5, and still opens section 3.
TEST(SectionSheet, AnEntrySheetWithoutARecordStoresNothingAndGoesOn) {
    Entry e;
    e.area(2).zap();
    SectionSheet* w = open_sheet(e, "form_lpu_02");
    Edition::press(*w, " >>>>> Лист");
    EXPECT_EQ(e.box_texts().front(), "ЗАПИСЬ С НЕЗАПОЛНЕННЫМ КОДОМ ЛПУ ИЛИ ПЕРИОДОМ НЕ СОХРАНЯЕТСЯ !!!");
    EXPECT_EQ(e.area(5).record_count(), 0u);
    EXPECT_TRUE(sheet(e, "form_lpu_03"));
}

// Walks from section 1 to 3 and back. The sheet with sub-rows opens others under their plain
// names, which by themselves mean the base rows, so the row set has to be handed on from window to
// window.
TEST(SectionSheet, TheEntryChainFromSection1AndBackKeepsItsRole) {
    Entry e;
    e.app().mes0 = "1 ";  // January: nothing to carry
    // The records follow the application's month; their constructor had set them to February.
    for (int n : {1, 2, 3}) e.area(n).replace("mes_0", "1 ");
    sections::Section1Screen* s1 = e.open("form_lpu_01-1_146");
    Edition::press(*s1, " >>>>> Лист");
    SectionSheet* s2 = active(e, "form_lpu_02_W");
    ASSERT_TRUE(s2);
    Edition::type(*s2, "str_11b_8", "6");
    s2->box("str_11b_4")->setFocus();
    // Row 11б counts towards the total of row 10 here. On a sheet of the base rows it would be
    // left out.
    EXPECT_EQ(e.cell(2, "str_10_8"), cents(600));
    Edition::press(*s2, " >>>>> Лист");
    SectionSheet* s3 = active(e, "form_lpu_03");
    ASSERT_TRUE(s3);
    ASSERT_TRUE(s3->box("str_31_8"));  // the sub-rows' chain
    Edition::type(*s3, "str_31_8", "4");
    s3->box("str_31_4")->setFocus();
    EXPECT_EQ(e.cell(3, "str_26_8"), cents(400));
    e.ui.clear();
    Edition::escape(*s3);
    EXPECT_EQ(e.box_texts()[0], " ВВЕДЕНО");
    s2 = active(e, "form_lpu_02");
    // The name is now the base sheet's, yet the sub-row box is there, which shows that the role
    // came back with the chain.
    ASSERT_TRUE(s2 && s2->box("str_11b_8"));  // back in the same role
    Edition::press(*s2, " <<<<< Лист");
    const auto again = e.session->windows.open_windows("form_lpu_01-1_146");
    ASSERT_EQ(again.size(), 1u);  // one section 1 screen at the end of the chain
    // The pointer has to be taken again: the screen the chain started from was closed on the way,
    // and this is a new window.
    s1 = static_cast<sections::Section1Screen*>(again[0]);
    // Section 1 agreeing with sections 2 and 3: the controls pass and it closes.
    e.set(1, {{"str_06_3", 600}, {"str_01_3", 600}, {"str_08_3", 400}});
    e.ui.clear();
    Edition::escape(*s1);
    EXPECT_EQ(e.box_texts(), (Strings{"ОТКОРРЕКТИРОВАНО"}));  // stored first by the move to section 2
    EXPECT_FALSE(e.is_open("form_lpu_01-1_146"));
    // Every section was left at least once, and section 1 twice, yet each store has one record,
    // since a repeated store updates it.
    for (int store : {4, 5, 6}) EXPECT_EQ(e.area(store).record_count(), 1u) << store;
    EXPECT_EQ(e.area(5).record(1).number("str_11b_8"), cents(600));
    EXPECT_EQ(e.area(6).record(1).number("str_31_8"), cents(400));
}

}  // namespace

namespace {

// Covers a whole visit to the modal review of section 2: controls on opening, a declined
// correction, an accepted one, a press with nothing left to correct, and the store on leaving.
TEST(SectionSheet, ReviewControlsOnOpeningThenCorrectsAndStores) {
    Fund f;
    for (int n : {11, 12, 13}) f.report(n, "WW");
    // Two planted mismatches. Column 8 has 120.00 in row 11 against a total of 100.00; column 9
    // has a total of 5.00 over rows that are empty. Row 15 agrees with row 16 in column 8 and must
    // stay unchanged.
    f.set(12, {{"str_10_8", 10000}, {"str_11_8", 12000}, {"str_15_9", 500}, {"str_16_8", 300}, {"str_15_8", 300},
               {"str_11b_4", 7}, {"str_16b_4", 8}});
    f.app().ohib_razd2 = 1;
    const std::string first = "Стр.11.8+12.8+13.8+14.8 =        120.00 не <> стр. 10.8 =         100.00 разн.=        -20.00";
    // Registered before the sheet is opened, because opening a modal sheet returns only once it
    // has been left.
    f.ui.when_modal("form_lpu_02lpu_ww5", [&](platform::Window& window) {
        auto& w = static_cast<SectionSheet&>(window);
        EXPECT_EQ(f.failures(), (Strings{first, "Стр.16.9+18.9+19.9+20.9 =          0.00 не <> стр. 15.9 =           5.00 разн.=  "
                                                "        5.00"}));
        // The text has a fixed width with its numbers aligned to the right. QString counts
        // characters, while the std::string's size would count the bytes of the Cyrillic letters.
        EXPECT_EQ(QString::fromStdString(first).size(), 93);
        // Both sides of the comparison are kept as text padded to 14 characters, the computed sum
        // first and the stored total second.
        EXPECT_EQ(f.area(23).record(1).text("zn_str_ekr"), "        120.00");
        EXPECT_EQ(f.area(23).record(1).text("zn_str_dbf"), "        100.00");
        EXPECT_EQ(f.box_texts(), (Strings{"НЕОБХОДИМО ИСПРАВИТЬ ОШИБКИ В РАЗДЕЛЕ 2"}));
        // The grand total adds the main rows, 120.00 + 3.00; the one below does the same for the
        // sub-rows, 0.07 + 0.08.
        EXPECT_EQ(w.box("itogo0_8")->text().toStdString(), "123.00");  // 11 + 16
        EXPECT_EQ(w.box("itogo1_4")->text().toStdString(), "0.15");    // 11б + 16б
        EXPECT_TRUE(w.box("str_10_8")->isReadOnly());

        f.ui.clear();
        // Answers are used up in order: one acknowledgement for each of the two mismatches, then
        // the reply to the question whether to correct. They have to be queued before the button
        // is pressed.
        for (platform::Answer a : {platform::Answer::ok, platform::Answer::ok, platform::Answer::no}) f.ui.answer_next(a);
        Edition::press(w, "Исправл.Ошибок");
        EXPECT_EQ(f.box_texts(), (Strings{"НЕТ РАВЕНСТВА строк 11,12,13,14 столбца 8 и строки 10 столбца 8, разность =  "
                                          "         -20.00",
                                          "НЕТ РАВЕНСТВА строк 16,18,19,20 столбца 9 и строки 15 столбца 9 : разность =  "
                                          "           5.00",
                                          "ВНИМАНИЕ !!! БУДЕТЕ ИСПРАВЛЯТЬ ОШИБКИ В РАЗДЕЛЕ №2",
                                          "ВНИМАНИЕ !!! ОТКАЗ ОТ ИСПРАВЛЕНИЯ ОШИБОК ! "}));
        // After a refusal the total is still the old 100.00.
        EXPECT_EQ(f.area(12).number("str_10_8"), cents(10000));

        f.ui.clear();
        for (platform::Answer a : {platform::Answer::ok, platform::Answer::ok, platform::Answer::yes}) f.ui.answer_next(a);
        Edition::press(w, "Исправл.Ошибок");
        EXPECT_EQ(f.box_texts().back(), "ОШИБКИ В РАЗДЕЛЕ №2 ИСПРАВЛЕНЫ !!!");
        // The total takes the sum of its rows, not the other way round: row 10 goes to 120.00, and
        // row 15 in column 9 drops to 0.00 because its rows are empty.
        EXPECT_EQ(f.area(12).number("str_10_8"), cents(12000));
        EXPECT_EQ(f.area(12).number("str_15_9"), cents(0));
        EXPECT_EQ(f.area(12).number("str_15_8"), cents(300));
        f.ui.clear();
        Edition::press(w, "Исправл.Ошибок");
        // The totals now agree, so there is nothing to report and no question to ask.
        EXPECT_TRUE(f.ui.boxes().empty());
        EXPECT_EQ(f.failures().size(), 2u);  // the opening's records stay until the sheet is left

        f.ui.clear();
        Edition::escape(w);
        EXPECT_EQ(f.box_texts(), (Strings{"ВВЕДЕНО"}));
    });
    f.session->windows.open("form_lpu_02lpu_ww5");
    EXPECT_TRUE(f.is_open("form_lpu_01lpu_146"));
    EXPECT_TRUE(f.failures().empty());
    // Planted as 1 before opening; leaving the sheet resets it together with the failure records.
    EXPECT_EQ(f.app().ohib_razd2, 0);
    ASSERT_EQ(f.area(15).record_count(), 1u);
    const xbase::Record r = f.area(15).record(1);
    EXPECT_EQ(r.text("smo"), "WW");
    // The review stamps the current date on the stored report, unlike the entry sheets, which keep
    // the date of the working record.
    EXPECT_EQ(r.date("data_ras"), (xbase::Date{2020, 2, 10}));  // today
    EXPECT_EQ(xbase::trim(r.text("ver")), "");
    EXPECT_EQ(r.number("str_10_8"), cents(12000));
    EXPECT_EQ(r.number("str_11b_4"), cents(7));
}

// Three modal sheets follow one another: section 2, section 3 and section 2 again. The last has
// the name that an organisation's review uses too, so the way back to the region's own section 1
// screen depends on what the chain hands over.
TEST(SectionSheet, TheRegionTotalsReviewChainReturnsToItsOwnScreen) {
    Fund f;
    for (int n : {11, 12, 13}) f.report(n, "WW", {}, "WW");
    // All three handlers are in place before the first sheet opens, since the later ones are
    // opened from within the earlier ones.
    f.ui.when_modal("form_lpu_02SMO_W5", [&](platform::Window& w) { Edition::press(static_cast<platform::Form&>(w), " >>>>> Лист"); });
    f.ui.when_modal("form_lpu_03lpu_w5", [&](platform::Window& w) {
        f.ui.clear();
        Edition::escape(static_cast<platform::Form&>(w));
        EXPECT_EQ(f.box_texts().front(), " ВВЕДЕНО");
        EXPECT_EQ(f.ui.boxes().front().title, "ВНИМАНИЕ !!!!  3 РАЗДЕЛ");
    });
    f.ui.when_modal("form_lpu_02lpu_ww5", [&](platform::Window& w) { Edition::escape(static_cast<platform::Form&>(w)); });
    f.session->windows.open("form_lpu_02SMO_W5");
    EXPECT_EQ(f.ui.opened().back(), "form_lpu_01smo_146");
    EXPECT_EQ(f.session->windows.open_windows("form_lpu_01smo_146").size(), 1u);
    // Section 2 was left twice, forwards and backwards, and is still stored once.
    EXPECT_EQ(f.area(15).record_count(), 1u);
    EXPECT_EQ(f.area(17).record_count(), 1u);
    EXPECT_EQ(f.area(17).record(1).text("lpu_cod"), "WW");
}

// A correction whose sum does not fit writes none of the totals, says which
// cells, and does not keep the user on the sheet.
TEST(SectionSheet, ACorrectionWhoseSumDoesNotFitWritesNoTotal) {
    const std::int64_t nine_trillion = 900000000000000;  // 9 000 000 000 000.00
    // The two sections are tried with the same plan: one total whose sum is too wide and another,
    // fitting_total, whose sum would fit.
    struct Case {
        const char* sheet;
        int area, store;
        std::vector<std::pair<const char*, std::int64_t>> cells;
        const char* too_wide;
        const char* shown;  // as the sheet names it
        const char* fitting_total;
    } cases[] = {
        {"form_lpu_02lpu_ww5", 12, 15,
         {{"str_11_8", nine_trillion}, {"str_12_8", nine_trillion}, {"str_16_9", 500}}, "str_10_8", "Стр.10.8", "str_15_9"},
        {"form_lpu_03lpu_w5", 13, 17,
         {{"str_22_9", nine_trillion}, {"str_22b_9", nine_trillion}, {"str_27_8", 500}}, "str_21_9", "Стр.21.9", "str_26_8"},
    };
    for (const Case& c : cases) {
        Fund f;
        for (int n : {11, 12, 13}) f.report(n, "WW");
        for (auto [cell, value] : c.cells) f.area(c.area).replace(cell, cents(value));
        f.ui.when_modal(c.sheet, [&](platform::Window& window) {
            auto& w = static_cast<SectionSheet&>(window);
            f.ui.clear();
            // The user agrees to the correction, so the refusal that follows comes from the sums
            // and not from the answer.
            for (platform::Answer a : {platform::Answer::ok, platform::Answer::ok, platform::Answer::yes}) f.ui.answer_next(a);
            Edition::press(w, "Исправл.Ошибок");
            const std::string ask = "ВНИМАНИЕ !!! БУДЕТЕ ИСПРАВЛЯТЬ ОШИБКИ В РАЗДЕЛЕ №";
            // Ends only this handler when it fails; it guards the index two places before the end
            // of the list.
            ASSERT_GE(f.ui.boxes().size(), 2u);
            EXPECT_TRUE(f.box_texts()[f.box_texts().size() - 2].starts_with(ask)) << c.sheet;
            EXPECT_EQ(f.last_box(), std::string("ИТОГИ НЕ ИСПРАВЛЕНЫ, СУММЫ НЕ ПОМЕЩАЮТСЯ В ПОЛЯ: ") + c.shown) << c.sheet;
            EXPECT_EQ(f.ui.boxes().back().icon, platform::Icon::stop);
            EXPECT_TRUE(f.area(c.area).number(c.too_wide).is_zero()) << c.sheet;
            EXPECT_TRUE(f.area(c.area).number(c.fitting_total).is_zero()) << c.sheet;  // none written
            Edition::escape(w);
            EXPECT_TRUE(w.is_closed()) << c.sheet;
        });
        f.session->windows.open(c.sheet);
        EXPECT_FALSE(f.is_open(c.sheet)) << c.sheet;
        // The report is stored with its totals uncorrected, as leaving is not tied to the
        // correction.
        EXPECT_EQ(f.area(c.store).record_count(), 1u) << c.sheet;
        // No box of the whole visit may claim that the errors were corrected.
        for (const std::string& t : f.box_texts()) EXPECT_FALSE(t.ends_with("ИСПРАВЛЕНЫ !!!")) << t;
    }
}

// The chain a region total's sheets handed over ends with them: an
// organisation's review opened afterwards leads back to its own screen.
TEST(SectionSheet, AnOrganisationsReviewAfterTheRegionTotalsReturnsToTheOrganisation) {
    Fund f;
    for (int n : {11, 12, 13}) f.report(n, "WW");
    f.ui.when_modal("form_lpu_02SMO_W5", [&](platform::Window& w) { Edition::escape(static_cast<platform::Form&>(w)); });
    f.session->windows.open("form_lpu_02SMO_W5");
    ASSERT_EQ(f.ui.opened().back(), "form_lpu_01smo_146");
    // Removes the region's screen, so that finding it open at the end could only mean that the old
    // chain was followed again.
    f.session->windows.open_windows("form_lpu_01smo_146").at(0)->release();

    f.ui.when_modal("form_lpu_02lpu_ww5", [&](platform::Window& w) { Edition::escape(static_cast<platform::Form&>(w)); });
    // Starts from the organisation's own screen; the section 2 sheet it opens is the one whose way
    // back is being tested.
    Edition::press(*f.open("form_lpu_01lpu_146"), " >>>>> Лист");
    EXPECT_EQ(f.ui.opened().back(), "form_lpu_01lpu_146");
    EXPECT_FALSE(f.is_open("form_lpu_01smo_146"));
}

// Six display-only sheets over three sets of tables. None computes, stores or accepts typing; they
// differ in where Esc leads and in whether leaving empties the failure records.
TEST(SectionSheet, TheFundsViewsShowOnlyAndLeadTheirWays) {
    struct Case {
        const char* sheet;
        const char* opens;  // nullptr: none
        bool empties_errors;
        int flag;           // the section whose flag goes to 0
    } cases[] = {
        {"form_lpu_02lpu_k", "form_lpu_01-1_146_k", true, 2},
        {"form_lpu_03lpu_k", "form_lpu_02lpu_k", true, 3},
        {"form_lpu_02lpu_a", nullptr, true, 2},
        {"form_lpu_03lpu_a", nullptr, true, 3},
        {"form_lpu_02lpu_aa", nullptr, false, 2},
        {"form_lpu_03lpu_aa", nullptr, false, 3},
    };
    for (const Case& c : cases) {
        Fund f;
        startup::open_section_copies(*f.session, f.folders.database / "ARX", db::Family::r, db::area::archive_extract, "u_");
        // Gives sections 2 and 3 a month amount of 5.00, in row 11 or row 22 by the last digit of
        // the area. The year to date beside it is left at zero, so any carrying on the sheet would
        // show.
        for (int n : {12, 13, 42, 43}) f.report(n, "WW", {{n % 10 == 2 ? "str_11_4" : "str_22_4", 500}});
        f.set(32, {{"str_11_4", 500}});
        f.set(33, {{"str_22_4", 500}});
        f.area(23).append_blank();
        // Both flags are raised, so the checks can tell that only the flag of the sheet's own
        // section is lowered.
        f.app().ohib_razd2 = f.app().ohib_razd3 = 1;
        SectionSheet* w = open_sheet(f, c.sheet);
        ASSERT_TRUE(w) << c.sheet;
        for (QLineEdit* box : w->findChildren<QLineEdit*>()) {
            EXPECT_TRUE(box->isReadOnly()) << c.sheet << " " << box->objectName().toStdString();
            // Entering each box in turn also leaves the one before it, which is the moment at
            // which an entry sheet would compute.
            box->setFocus();
        }
        // The area is taken from the sheet itself, as the views read from different sets of
        // tables.
        const xbase::Decimal shown = f.area(w->use().area).number(c.flag == 2 ? "str_11_5" : "str_22_5");
        EXPECT_EQ(shown, cents(0)) << c.sheet;  // nothing computed
        EXPECT_EQ(w->box(c.flag == 2 ? "str_11b_4" : "str_31_4"), nullptr);
        Edition::escape(*w);
        EXPECT_FALSE(sheet(f, c.sheet)) << c.sheet;
        if (c.opens) {
            EXPECT_TRUE(f.is_open(c.opens)) << c.sheet;
        }
        EXPECT_EQ(f.area(23).record_count(), c.empties_errors ? 0u : 1u) << c.sheet;
        EXPECT_EQ(f.app().ohib_razd2, c.flag == 2 ? 0 : 1) << c.sheet;
        EXPECT_EQ(f.app().ohib_razd3, c.flag == 3 ? 0 : 1) << c.sheet;
        for (int area : {14, 15, 17}) EXPECT_EQ(f.area(area).record_count(), 0u) << c.sheet;
    }
}

// The button looks up the archived report with section 1 first, as the message shows, and then
// opens the copy of the section it was pressed on.
TEST(SectionSheet, ThePackageViewsLookupOpensTheArchiveCopyOfItsSection) {
    for (const char* view : {"form_lpu_02lpu_k", "form_lpu_03lpu_k"}) {
        Fund f;
        f.archive("WW");
        SectionSheet* w = open_sheet(f, view);
        Edition::press(*w, std::string(view) == "form_lpu_02lpu_k" ? "АРХИВ РАЗД.№2 " : "АРХИВ РАЗД.№3 ");
        EXPECT_EQ(f.box_texts().front(), " kod_fil+lpucod+ГОД,КВАРТАЛ,МЕСЯЦ ПО 1 РАЗДЕЛУ !!!= WW0120201 1 ");
        EXPECT_TRUE(f.is_open(std::string(view) == "form_lpu_02lpu_k" ? "form_lpu_02lpu_a" : "form_lpu_03lpu_a")) << view;
        EXPECT_TRUE(sheet(f, view));  // stays open beside it
    }
}

}  // namespace
