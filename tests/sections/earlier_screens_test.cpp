// The earlier section screens of form N-1, which no window opens: each is
// opened by name on an edition whose areas it uses.
#include "edition_fixture.h"

#include "sections/controls.h"

#include <QLabel>
#include <QScrollArea>

#include <algorithm>
#include <filesystem>

namespace {

using sections::Section1Screen;
using sections::SectionSheet;
using Strings = std::vector<std::string>;
using xbase::Decimal;
namespace fs = std::filesystem;

// An amount given in hundredths: cents(4200) is 42.00.
Decimal cents(std::int64_t c) { return Decimal(c, 2); }

// Decides by the start of the program's name which set of areas a Site uses and whose code it runs
// under.
bool at_the_organisation(const std::string& program) { return program.starts_with("pr_zor_eve"); }

// A report of organisation "01" for January 2020 in the areas where an
// edition keeps form N-1: the medical organisation's (1-3, stores 4-6) or
// the insurer's and the fund's (11-13, stores 14, 15, 17). The working
// records name another payer than kod_fil.
struct Site : Edition {
    // Indexed by section number. Take the areas from these lists and do not compute them: on the
    // review side section 2 is stored in area 15 but section 3 in area 17.
    db::SectionAreas working, stores;
    Site(const char* program, const char* payer)
        : Edition(program), working(at_the_organisation(program) ? db::area::working : db::area::n1_review),
          stores(at_the_organisation(program) ? db::area::stores : db::area::n1_received) {
        // At the organisation the program runs under the organisation's own code; at the insurer
        // or the fund it runs under the payer's code, and the organisation is the one reviewed.
        app().kod0 = at_the_organisation(program) ? "01" : payer;
        app().kod_fil = payer;
        // Three different names, so that a screen showing the wrong one is noticed: naim0 is
        // expected at the organisation, naim0_1 on the review screens.
        app().naim0 = "Организация";
        app().naim0_1 = "Рассматриваемая";
        app().naim_fil = "Плательщик";
        // "60" is neither "58" nor "WW", the payers used below, so a store that took its key from
        // the working record would show up.
        for (int n : working) report(n, "60");
    }
    xbase::Table& shown(int section) { return area(working[section]); }
    xbase::Table& store(int section) { return area(stores[section]); }
    // Every cell of a section's working record, each its own value.
    void fill(int section) {
        // The counter goes up before it is used, so the cells get 1.01, 1.02 and so on. As no two
        // are equal, a value stored in the wrong cell is noticed.
        std::int64_t v = 100;
        for (const db::Cell& c : db::section_layout(db::Form::n1, section).cells()) shown(section).replace(c.name, cents(++v));
    }
    // The cells of a store record that hold the working record's values.
    Strings cells_as_shown(int section, std::uint32_t record) {
        // The names come in the layout's order, which the expected lists must follow. Call fill
        // first: in an unfilled record zero equals zero, and cells that were never stored would
        // count as stored.
        Strings same;
        for (const db::Cell& c : db::section_layout(db::Form::n1, section).cells())
            if (store(section).record(record).number(c.name) == shown(section).number(c.name)) same.push_back(c.name);
        return same;
    }
};

// One screen with the edition to open it in and the payer to set as kod_fil.
struct Screen {
    const char* name;
    const char* program;
    const char* payer;
};
// Each section 1 screen in its use: a report to an insurer, the insurer's
// and the fund's review, a report to the fund, the early screen.
const Screen section1_screens[] = {
    {"form_lpu_01", "pr_zor_eve", "58"},   {"form_lpu_01smo", "pr_oms_smo", "58"},
    {"form_lpu_01lpu", "pr_oms_foms", "WW"}, {"form_lpu_01-1", "pr_zor_eve", "WW"},
    {"form_lpu_01_kop_146", "pr_zor_eve", "WW"},
};
const Screen& screen(const std::string& name) {
    for (const Screen& s : section1_screens)
        if (name == s.name) return s;
    // An unknown name stops the test instead of letting it run in the wrong edition.
    throw std::logic_error(name);
}

// Extra rows go after row 09, because that is where the layout has 07а and 07б and the result is
// compared with cells_as_shown.
Strings rows_from_01_to_09(std::initializer_list<const char*> more = {}) {
    Strings r = {"str_01_3", "str_02_3", "str_03_3", "str_04_3", "str_05_3", "str_06_3", "str_07_3", "str_08_3", "str_09_3"};
    r.insert(r.end(), more.begin(), more.end());
    return r;
}

// The captions come in the order findChildren meets the buttons, and the expected lists are
// compared in that order.
Strings captions(platform::Form& w) {
    Strings c;
    for (QPushButton* b : w.findChildren<QPushButton*>()) c.push_back(b->text().toStdString());
    return c;
}

// The caption on the line of a cell's box.
std::string caption_of(platform::Form& w, const std::string& cell) {
    // Nothing but position links a box to its caption, so this takes the label at the left edge
    // whose height spans the top of the box. Both geometries must be relative to the same parent.
    // With no such label the result is empty and the caller's starts_with fails.
    const QRect box = w.box(cell)->geometry();
    for (QLabel* l : w.findChildren<QLabel*>())
        if (l->x() < 100 && l->geometry().top() <= box.top() && box.top() < l->geometry().bottom())
            return l->text().toStdString();
    return "";
}

// The whole text must match, trailing spaces included.
bool has_label(platform::Form& w, const std::string& text) {
    for (QLabel* l : w.findChildren<QLabel*>())
        if (l->text().toStdString() == text) return true;
    return false;
}

TEST(EarlierSection1, EachScreenShowsItsRowsHeaderAndButtons) {
    const Strings buttons = {"ПРОСМОТР ОШИБОК", " >>>>> Лист", "Авар.выход", "Печать ч. №1", " № 1"};
    const std::string insurer_bills = "Сумма средств по счетам , предоставленным страховой медицинской организации";
    const std::string fund_payment = " Поступило средств в отчетном месяце из территориального фонда на оплату медицинской помощи";
    // Rows 05 and 07 do not mean the same on all screens: the fund's payment is row 07 on the
    // first three and row 05 on form_lpu_01-1 and the early screen, where row 07 holds the sums
    // not accepted. The expected captions pin this down.
    struct Case {
        const char* name;
        Strings cells, read_only, buttons;
        bool recipient;
        const char* organisation;
        std::string row05, row07;
        platform::CloseBox close_box;
        platform::Placement placement;
    } cases[] = {
        {"form_lpu_01", rows_from_01_to_09(), {"str_02_3", "str_07_3", "str_08_3", "str_09_3"}, buttons, true,
         "Организация", insurer_bills, fund_payment, platform::CloseBox::disabled, platform::Placement::centred},
        {"form_lpu_01smo", rows_from_01_to_09(), {"str_02_3"}, buttons, true, "Рассматриваемая", insurer_bills,
         fund_payment, platform::CloseBox::disabled, platform::Placement::centred},
        {"form_lpu_01lpu", rows_from_01_to_09(), {"str_02_3"}, buttons, true, "Рассматриваемая", insurer_bills,
         fund_payment, platform::CloseBox::disabled, platform::Placement::centred},
        {"form_lpu_01-1", rows_from_01_to_09(), {"str_02_3"}, buttons, true, "Организация", fund_payment,
         "Сумма средств, не принятых(удержанных) страховой медицинской  организацией", platform::CloseBox::disabled,
         platform::Placement::centred},
        {"form_lpu_01_kop_146", rows_from_01_to_09({"str_07a_3", "str_07b_3"}), {"str_02_3"},
         {"ПРОСМОТР ОШИБОК", " >>>>> Лист", " № 1"}, false, "Организация",
         "Поступило средств на оплату медицинской помощи в отчетном месяце из территориального фонда",
         " в том числе сумма средств, не принятых(удержанных)", platform::CloseBox::absent, platform::Placement::maximised},
    };
    for (const Case& c : cases) {
        const Screen& at = screen(c.name);
        Site e(at.program, at.payer);
        Section1Screen* w = e.open(c.name);
        ASSERT_TRUE(w) << c.name;
        EXPECT_EQ(w->windowTitle().toStdString(), "РАЗДЕЛ 1.  ИСПОЛЬЗОВАНИЕ СРЕДСТВ ОБЯЗАТЕЛЬНОГО МЕДИЦИНСКОГО СТРАХОВАНИЯ");
        Strings cells, read_only;
        // Goes through all cells of the layout, not just the expected ones, so an extra box is
        // found as well as a missing one.
        for (const db::Cell& cell : db::razd1_rec().cells())
            if (QLineEdit* box = w->box(cell.name)) {
                cells.push_back(cell.name);
                if (box->isReadOnly()) read_only.push_back(cell.name);
            }
        // Both lists are sorted because the layout has 07а and 07б after row 09. The read-only
        // list needs no sorting, as it is written in layout order.
        std::sort(cells.begin(), cells.end());
        Strings expected = c.cells;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(cells, expected) << c.name;
        EXPECT_EQ(read_only, c.read_only) << c.name;
        EXPECT_EQ(captions(*w), c.buttons) << c.name;
        EXPECT_EQ(w->box("naim_fil") != nullptr, c.recipient) << c.name;
        EXPECT_EQ(has_label(*w, "Выполняется для:"), c.recipient) << c.name;
        EXPECT_EQ(w->box("name")->text().toStdString(), c.organisation) << c.name;
        EXPECT_NE(w->box("ostkon"), nullptr) << c.name;
        EXPECT_EQ(w->box("ver")->text().toStdString(), "V-old") << c.name;
        EXPECT_TRUE(caption_of(*w, "str_05_3").starts_with(c.row05)) << c.name << ": " << caption_of(*w, "str_05_3");
        EXPECT_TRUE(caption_of(*w, "str_07_3").starts_with(c.row07)) << c.name << ": " << caption_of(*w, "str_07_3");
        EXPECT_TRUE(has_label(*w, "ESC - Проверка с Выходом")) << c.name;
        EXPECT_EQ(w->options().close_box, c.close_box) << c.name;
        EXPECT_EQ(w->options().placement, c.placement) << c.name;
        EXPECT_FALSE(w->options().modal) << c.name;
        EXPECT_FALSE(w->options().minimise_button || w->options().maximise_button) << c.name;
        // The tooltip is checked where the button is found; that the button exists was settled by
        // the captions above.
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == " № 1") {
                EXPECT_EQ(b->toolTip().toStdString(), "Формирование 2-го раздела формы");
            }
        w->release();
    }
}

// Every way out stores data_ras and the cells of the rows shown (rows 01-09,
// and 07а and 07б on the early screen) under kod_fil, never the version
// nor another cell.
TEST(EarlierSection1, TheStoresWriteTheShownRowsUnderTheRecipient) {
    for (const Screen& at : section1_screens) {
        const std::string name = at.name;
        Site e(at.program, at.payer);
        const Strings written = name == "form_lpu_01_kop_146" ? rows_from_01_to_09({"str_07a_3", "str_07b_3"})
                                                               : rows_from_01_to_09();
        // Gives the rows that are not shown a value too, so that finding them zero in the store
        // proves they were not copied.
        e.fill(1);
        e.report(e.stores[1], "60", {{"str_01_3", 4200}});  // the working record's own payer: another key
        // A record left over from an earlier run, to see what leaving the screen does with the
        // error table.
        e.area(23).append_blank();
        Section1Screen* w = e.open(at.name);
        Edition::escape(*w);
        ASSERT_FALSE(e.ui.boxes().empty()) << name;
        const platform::MessageBox notice = e.ui.boxes()[0];
        EXPECT_EQ(notice.text, "ВВЕДЕНО") << name;
        EXPECT_EQ(notice.title, "ВНИМАНИЕ !!!!  1 РАЗДЕЛ") << name;
        EXPECT_EQ(notice.icon, platform::Icon::question) << name;
        EXPECT_EQ(notice.timeout_ms, 500) << name;
        // Two records: the one under "60" was not taken for this report, and a new one was added
        // under kod_fil.
        ASSERT_EQ(e.store(1).record_count(), 2u) << name;
        EXPECT_EQ(e.store(1).record(1).number("str_01_3"), cents(4200)) << name;
        const xbase::Record added = e.store(1).record(2);
        EXPECT_EQ(added.text("smo"), at.payer) << name;
        EXPECT_EQ(xbase::trim(added.text("ver")), "") << name;
        EXPECT_EQ(added.text("lpu_cod") + added.text("god_0") + added.text("kvart") + added.text("mes_0"), "0120201 1 ");
        // This is 1 February, not the fixture's current day, 10 February, which the error records
        // carry.
        EXPECT_EQ(added.date("data_ras"), (xbase::Date{2020, 2, 1})) << name;
        EXPECT_EQ(e.cells_as_shown(1, 2), written) << name;
        for (const db::Cell& c : db::razd1_rec().cells())
            if (std::find(written.begin(), written.end(), c.name) == written.end()) {
                EXPECT_TRUE(added.number(c.name).is_zero()) << name << " " << c.name;
            }
        // Leaving empties the error table of its old record. On the early screen Esc also runs the
        // controls, and their failures fill the table again.
        EXPECT_EQ(e.area(23).record_count(), name == "form_lpu_01_kop_146" ? e.failures().size() : 0u) << name;

        // Found: the shown rows and the date replaced, the rest kept.
        xbase::Table& store = e.store(1);
        // Replace writes to the current record, so the stored report is selected first. 77.00
        // occurs nowhere in the working record, which makes a kept cell easy to tell from a
        // rewritten one.
        store.go_to(2);
        for (const db::Cell& c : db::razd1_rec().cells()) store.replace(c.name, cents(7700));
        store.replace("ver", "V-kept");
        store.replace("data_ras", std::optional<xbase::Date>(xbase::Date{2019, 12, 31}));
        store.commit();
        e.ui.clear();
        // The early screen is still open here if its controls failed on the filled values; the
        // others have closed and are opened again.
        if (!e.is_open(at.name)) w = e.open(at.name);
        Edition::escape(*w);
        EXPECT_EQ(e.box_texts().at(0), "ОТКОРРЕКТИРОВАНО") << name;
        ASSERT_EQ(store.record_count(), 2u) << name;
        // The same key is found this time, so the shown rows are overwritten in place while the
        // other cells still hold 77.00 and do not match.
        EXPECT_EQ(e.cells_as_shown(1, 2), written) << name;
        EXPECT_EQ(store.record(2).number("str_01a_3"), cents(7700)) << name;
        EXPECT_EQ(store.record(2).text("ver").substr(0, 6), "V-kept") << name;
        EXPECT_EQ(store.record(2).date("data_ras"), (xbase::Date{2020, 2, 1})) << name;
    }
}

// Row 02 is 03 + 04 as their boxes are touched, and Esc in box 04 runs its
// rule before the store; the early screen computes no row 02.
TEST(EarlierSection1, EscStoresRow02AsTheFocusedBoxsRuleLeavesIt) {
    for (const Screen& at : section1_screens) {
        const std::string name = at.name;
        const bool computes = name != "form_lpu_01_kop_146";
        Site e(at.program, at.payer);
        // Row 02 starts out at odds with its parts, 999.00 against 100.00 + 0.00, so any
        // recalculation is visible.
        e.set(e.working[1], {{"str_02_3", 99900}, {"str_03_3", 10000}});
        Section1Screen* w = e.open(at.name);
        // Opening the screen does not recompute the row.
        EXPECT_EQ(w->box("str_02_3")->text().toStdString(), "999.00") << name;
        Edition::escape(*w);  // nothing touched: row 02 stored as it was
        EXPECT_EQ(e.store(1).record(1).number("str_02_3"), cents(99900)) << name;

        if (!e.is_open(at.name)) w = e.open(at.name);
        QLineEdit* box = w->box("str_04_3");
        box->setFocus();
        box->selectAll();
        // The focus stays in the box, so the typed 50 has not yet passed through the box's rule
        // when Esc arrives. If the store came first, it would miss the new row 02 of 100.00 +
        // 50.00 = 150.00.
        QTest::keyClicks(box, "50");
        Edition::escape(*w);
        EXPECT_EQ(e.store(1).record(1).number("str_04_3"), cents(5000)) << name;
        EXPECT_EQ(e.store(1).record(1).number("str_02_3"), computes ? cents(15000) : cents(99900)) << name;
        // The working record must agree with the store, or the next opening would show another row
        // 02 than the one stored.
        EXPECT_EQ(e.shown(1).number("str_02_3"), computes ? cents(15000) : cents(99900)) << name;
        // Both passes used one key, so the second corrected the record that the first had added.
        EXPECT_EQ(e.store(1).record_count(), 1u) << name;
    }
}

TEST(EarlierSection1, TheNextSheetAndTheEmergencyExitStoreAndLeave) {
    struct Case {
        const char* name;
        const char* next;
        bool emergency_notice;  // else the exit is Esc's without controls
    } cases[] = {
        {"form_lpu_01", "form_lpu_02", true},   {"form_lpu_01smo", "form_lpu_02smo", false},
        {"form_lpu_01lpu", "form_lpu_02lpu", true}, {"form_lpu_01-1", "form_lpu_02", true},
        {"form_lpu_01_kop_146", "form_lpu_02", true},
    };
    for (const Case& c : cases) {
        const Screen& at = screen(c.name);
        {
            // The braces end this edition before the emergency exit gets a new one with an empty
            // store.
            Site e(at.program, at.payer);
            // A set flag and an old error record stand for an earlier failed check; going on to
            // the next sheet must clear both.
            e.app().ohib_razd1 = 1;
            e.area(23).append_blank();
            Edition::press(*e.open(c.name), " >>>>> Лист");
            EXPECT_EQ(e.box_texts(), Strings{"ВВЕДЕНО"}) << c.name;
            EXPECT_EQ(e.app().ohib_razd1, 0) << c.name;
            EXPECT_EQ(e.area(23).record_count(), 0u) << c.name;
            EXPECT_FALSE(e.is_open(c.name)) << c.name;
            EXPECT_TRUE(e.is_open(c.next)) << c.name;
            EXPECT_EQ(e.store(1).record_count(), 1u) << c.name;
        }
        if (std::string(c.name) == "form_lpu_01_kop_146") continue;  // no emergency exit
        Site e(at.program, at.payer);
        e.app().ohib_razd1 = 1;
        e.area(23).append_blank();
        Edition::press(*e.open(c.name), "Авар.выход");
        Strings expected = {"ВВЕДЕНО"};
        if (c.emergency_notice) expected.push_back("ВНИМАНИЕ АВАРИЙНЫЙ ВЫХОД ИЗ ПРОГРАММЫ ФОРМИРОВАНИЯ РАЗДЕЛОВ !");
        // The store's notice comes first, so the report is already kept when the emergency warning
        // appears. The ASSERT also guards the index used below.
        ASSERT_EQ(e.box_texts(), expected) << c.name;
        if (c.emergency_notice) {
            const platform::MessageBox notice = e.ui.boxes()[1];
            EXPECT_EQ(notice.timeout_ms, 3000) << c.name;
            EXPECT_EQ(notice.icon, platform::Icon::stop) << c.name;
            EXPECT_EQ(notice.title, "ВНИМАНИЕ !!!!  ") << c.name;
        }
        // The emergency exit leaves the flag of the earlier failure set, while the insurer's
        // screen goes out the way Esc does and clears it. The error table is emptied in both
        // cases.
        EXPECT_EQ(e.app().ohib_razd1, c.emergency_notice ? 1 : 0) << c.name;
        EXPECT_EQ(e.area(23).record_count(), 0u) << c.name;
        EXPECT_FALSE(e.is_open(c.name)) << c.name;
        EXPECT_EQ(e.store(1).record_count(), 1u) << c.name;
    }
}

TEST(EarlierSection1, ThePrintShowsTheThreeEarlierLayoutsAndStoresNothing) {
    for (const char* name : {"form_lpu_01", "form_lpu_01lpu"}) {
        const Screen& at = screen(name);
        Site e(at.program, at.payer);
        // One amount in section 1 and one in section 2, so that each printed sheet can be tied to
        // its own table: 123.45 on the first, 6.78 on the second.
        e.set(e.working[1], {{"str_07_3", 12345}});
        e.set(e.working[2], {{"str_18_4", 678}});
        Section1Screen* w = e.open(name);
        Edition::press(*w, "Печать ч. №1");
        EXPECT_EQ(e.ui.previews(), (Strings{"forma_lpu_01", "forma_lpu_02", "forma_lpu_03"})) << name;
        const Strings texts = e.ui.report_texts();
        ASSERT_EQ(texts.size(), 3u) << name;
        // On the fund's screen kod0 is "WW", so the "01" printed here is the code of the
        // organisation reported on, not the program's own.
        EXPECT_NE(texts[0].find("Код ЛПУ: 01"), std::string::npos) << texts[0];
        EXPECT_NE(texts[0].find("Для: Плательщик (" + std::string(at.payer) + ")"), std::string::npos) << texts[0];
        const auto row07 = texts[0].find("Поступило средств в отчетном месяце из территориального фонда");
        ASSERT_NE(row07, std::string::npos) << texts[0];
        // The search starts at row 07's caption, so the same amount printed further up would not
        // satisfy it.
        EXPECT_NE(texts[0].find("123.45", row07), std::string::npos) << texts[0];
        EXPECT_NE(texts[1].find("6.78"), std::string::npos) << texts[1];
        EXPECT_NE(texts[1].find("№ стр-и"), std::string::npos) << texts[1];
        EXPECT_TRUE(e.is_open(name));
        // Printing is not a way out: the screen stays open and no report reaches the store.
        EXPECT_EQ(e.store(1).record_count(), 0u) << name;
    }
}

// The early screen opens the same error list by a name of its own, and
// leaves the error table's area selected; the fund's screen selects its
// section 1 again.
TEST(EarlierSection1, TheErrorButtonsOpenTheErrorList) {
    for (auto [name, selected] : {std::pair{"form_lpu_01-1", db::area::working[1]},
                                  {"form_lpu_01_kop_146", db::area::control_errors}}) {
        Site e("pr_zor_eve", "WW");
        // A record that must still be there afterwards, since looking at the errors must not clear
        // them.
        e.area(23).append_blank();
        Section1Screen* w = e.open(name);
        Edition::press(*w, "ПРОСМОТР ОШИБОК");
        EXPECT_EQ(e.ui.opened().back(), "form_lpu_ohib") << name;
        EXPECT_EQ(e.session->areas.selected(), selected) << name;
        EXPECT_TRUE(e.is_open(name));
        EXPECT_EQ(e.area(23).record_count(), 1u);
    }
    const auto& uses = sections::section1_uses();
    const auto early = std::find_if(uses.begin(), uses.end(), [](const auto& u) { return u.name == "form_lpu_01_kop_146"; });
    ASSERT_NE(early, uses.end());
    // The button holds form_oms_ohib, yet the window opened above reports itself as form_lpu_ohib:
    // two names lead to one list, and both must stay registered.
    EXPECT_EQ(early->buttons.at(0).window, "form_oms_ohib");
    Site e("pr_zor_eve", "WW");
    // A directory in front of the name does not keep the window from being found.
    auto* list = static_cast<platform::Form*>(e.session->windows.open("c:\\dxv\\pr_oms\\form_oms_ohib"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle().toStdString(), "ОШИБКИ ПО ФОРМЕ №1  КОТОРЫЕ НЕОБХОДИМО ИСПРАВИТЬ");
}

// The thirteen controls of the early screen, named by the checks of rule
// set C whose texts they carry.
struct Early : Site {
    Early() : Site("pr_zor_eve", "WW") {}
    // Reads the records that the screen itself left and runs no controls, so these tests cover the
    // whole way from Esc to the error table.
    Strings failed() {
        Strings names;
        for (const std::string& text : failures())
            for (const sections::Check& c : sections::rule_set_c())
                if (text.starts_with(c.prefix) && text.find(c.middle) != std::string::npos) {
                    names.push_back(c.name);
                    break;
                }
        return names;
    }
};

TEST(EarlierSection1, TheEarlyScreensControlsFindTheirFailures) {
    using Cells = std::initializer_list<std::pair<const char*, std::int64_t>>;
    // In the first 07б case 07б and 01 are 1.00 and 10.8 and 11.8 are -1.00. X1 subtracts 07б and
    // has -1.00 on both sides; X3 adds it and has 1.00 on both sides. In the case of rows 01 and
    // 04 alone, 1.00 + 1.00 meets the 2.00 of row 06; counting 01а with its -2.00 would break the
    // balance.
    struct Case {
        const char* what;
        Cells s1, s2, s3;
        Strings failed;
    } cases[] = {
        {"all zero", {}, {}, {}, {}},
        {"a hundredth in row 10", {}, {{"str_10_8", 1}}, {}, {"S1", "X1"}},
        {"row 10's year to date", {}, {{"str_10_9", 1}}, {}, {"S2"}},
        {"row 15 against 16 + 18 + 19", {}, {{"str_15_8", 100}, {"str_16_8", 50}, {"str_18_8", 25}, {"str_19_8", 25}}, {},
         {"X1"}},
        {"row 17 outside row 15", {}, {{"str_17_8", 100}}, {}, {}},
        {"row 20 in X1, not in row 15", {}, {{"str_20_8", 100}}, {}, {"X1"}},
        {"row 15's year to date", {}, {{"str_15_9", 100}}, {}, {"S4"}},
        {"row 21", {}, {}, {{"str_21_8", 100}}, {"S5", "X2"}},
        {"row 26", {}, {}, {{"str_26_8", 100}}, {"S6", "X2"}},
        {"rows 21 and 26 year to date", {}, {}, {{"str_21_9", 100}, {"str_26_9", 100}}, {"S7", "S8"}},
        {"rows 28 and 31 nowhere", {}, {}, {{"str_28_8", 100}, {"str_31_8", 100}}, {}},
        {"07б subtracted in X1, added in X3", {{"str_07b_3", 100}, {"str_01_3", 100}},
         {{"str_10_8", -100}, {"str_11_8", -100}}, {}, {}},
        {"07б with the other signs", {{"str_07b_3", 100}}, {}, {}, {"X1", "X3"}},
        {"X3 takes rows 01 and 04 alone", {{"str_01_3", 100}, {"str_04_3", 100}, {"str_01a_3", -200}, {"str_06_3", 200}},
         {{"str_10_8", 200}, {"str_11_8", 200}}, {}, {}},
        {"09 equal to 08 passes", {{"str_08_3", 100}, {"str_09_3", 100}}, {}, {}, {}},
        {"09 above 08", {{"str_08_3", 100}, {"str_09_3", 200}}, {}, {}, {"X2", "X4"}},
        {"07 equal to 06 passes", {{"str_06_3", 100}, {"str_07_3", 100}}, {}, {}, {}},
        {"07 above 06", {{"str_06_3", 100}, {"str_07_3", 200}}, {}, {}, {"X1", "X3", "X5"}},
    };
    for (const Case& c : cases) {
        Early e;
        e.set(1, c.s1);
        e.set(2, c.s2);
        e.set(3, c.s3);
        // Esc is what runs the controls, after storing the report.
        Edition::escape(*e.open("form_lpu_01_kop_146"));
        EXPECT_EQ(e.failed(), c.failed) << c.what;
        // The count is compared as well, because failed() passes over a text that fits no check.
        EXPECT_EQ(e.failures().size(), c.failed.size()) << c.what;
        // The screen stays open exactly when something failed, but the report is stored either
        // way.
        EXPECT_EQ(e.is_open("form_lpu_01_kop_146"), !c.failed.empty()) << c.what;
        EXPECT_EQ(e.store(1).record_count(), 1u) << c.what;
    }
}

TEST(EarlierSection1, TheEarlyScreensFailureRecordsAndExitDecision) {
    Early e;
    e.app().god0 = "2020";
    // X2 compares 0.00 with 1.00 - 3.00, X3 compares 1.00 with 0.00, and X4 finds row 09 above row
    // 08. The records follow the order of the rule set, not the order of the cells.
    e.set(1, {{"str_01_3", 100}, {"str_08_3", 100}, {"str_09_3", 300}});  // X3, X2 and X4
    Section1Screen* w = e.open("form_lpu_01_kop_146");
    Edition::escape(*w);
    EXPECT_EQ(e.box_texts(), (Strings{"ВВЕДЕНО", "НЕОБХОДИМО ИСПРАВИТЬ ОШИБКИ В РАЗДЕЛЕ 1         3"}));
    EXPECT_EQ(e.ui.boxes()[1].timeout_ms, 2000);
    EXPECT_EQ(e.ui.boxes()[1].title, "ВНИМАНИЕ !!!!  ");
    EXPECT_EQ(e.failed(), (Strings{"X2", "X3", "X4"}));
    EXPECT_EQ(e.app().ohib_razd1, 1);
    const std::string x3 = e.failures()[1];
    EXPECT_EQ(x3, "Стр.01.3+04.3=           1.00 не <> стр.06.3+07a.3+07b.3-07.3 =           0.00 разн.=           1.00");
    // Counted through QString because the Cyrillic letters take two bytes each in the std::string;
    // the line is 100 characters wide.
    EXPECT_EQ(QString::fromStdString(x3).size(), 100);
    xbase::Table& errors = e.area(23);
    // X4 alone fills the two number fields, with row 09 and then row 08; the records of X2 and X3
    // leave them blank.
    struct Sides {
        const char *ekr, *dbf;
    } sides[] = {{"", ""}, {"", ""}, {"          3.00", "          1.00"}};
    for (std::uint32_t n = 1; n <= 3; ++n) {
        const xbase::Record r = errors.record(n);
        // Trimmed on the right alone, so the leading spaces that align the number are compared
        // too.
        EXPECT_EQ(xbase::trim_right(r.text("zn_str_ekr")), sides[n - 1].ekr) << n;
        EXPECT_EQ(xbase::trim_right(r.text("zn_str_dbf")), sides[n - 1].dbf) << n;
        EXPECT_EQ(xbase::trim(r.text("lpu_name")), "01") << n;
        EXPECT_EQ(r.text("god_0") + r.text("kvart") + r.text("mes_0"), "20201 1 ") << n;
        EXPECT_EQ(r.date("data_vvod"), (xbase::Date{2020, 2, 10})) << n;
        EXPECT_EQ(xbase::trim(r.text("str0")), "") << n;
    }
    EXPECT_EQ(e.store(1).record(1).number("str_09_3"), cents(300));  // stored with its failing values

    // A section 2 screen's flag names that section; the count is not said.
    e.ui.clear();
    // The values still fail, so the screen stays open and w can be used again below.
    e.app().ohib_razd2 = 1;
    Edition::escape(*w);
    EXPECT_EQ(e.box_texts(), (Strings{"ОТКОРРЕКТИРОВАНО", "НЕОБХОДИМО ИСПРАВИТЬ ОШИБКИ В РАЗДЕЛЕ 2"}));
    EXPECT_EQ(e.failures().size(), 3u);  // this run's, not both runs'

    // Nothing failing closes it whatever the other sections' flags say.
    e.app().ohib_razd3 = 1;
    // With row 01 at 0.00 X3 balances, and with row 09 at 1.00, equal to row 08, X2 and X4 pass as
    // well.
    Edition::type(*w, "str_01_3", "0");
    Edition::type(*w, "str_09_3", "1");
    e.ui.clear();
    Edition::escape(*w);
    // Sections 2 and 3 both have their flags set, yet no second box appears, because the decision
    // looks at them after a failure only.
    EXPECT_EQ(e.box_texts(), Strings{"ОТКОРРЕКТИРОВАНО"});
    EXPECT_FALSE(e.is_open("form_lpu_01_kop_146"));
    EXPECT_EQ(e.app().ohib_razd1, 0);
    EXPECT_TRUE(e.failures().empty());
}

// Every section screen is registered in every edition. Opened in one that
// keeps nothing, or other tables, in its areas, it stores nothing and its
// ways out still close it.
TEST(EarlierSection1, AScreenOpenedWhereItsAreasHoldOtherTablesStoresNothing) {
    {
        Site e("pr_zor_eve", "WW");  // areas 11-17 empty
        Section1Screen* w = e.open("form_lpu_01smo");
        Edition::escape(*w);
        // Esc reports that it could not store and keeps the screen, so nothing typed is lost
        // without notice. The emergency exit must then still work, or the user could not leave.
        EXPECT_EQ(e.ui.boxes().back().icon, platform::Icon::stop);
        EXPECT_TRUE(e.is_open("form_lpu_01smo"));
        Edition::press(*w, "Авар.выход");
        EXPECT_FALSE(e.is_open("form_lpu_01smo"));
        // A review sheet takes no typing, and its Esc closes it even where there is no table to
        // store from.
        Edition::escape(*e.open<SectionSheet>("form_lpu_02lpu"));
        EXPECT_FALSE(e.is_open("form_lpu_02lpu"));
        // The organisation's own stores are untouched: a screen made for areas 11 to 17 must not
        // fall back on areas 4 to 6.
        for (int n : {4, 5, 6}) EXPECT_EQ(e.area(n).record_count(), 0u);
    }
    Site e("pr_oms_smo", "58");  // form N-2 in areas 1-6
    xbase::Table& own = e.area(1);
    // Area 1 gets a record with a full key, so the screen opens on a table that is neither empty
    // nor blank but belongs to another form.
    own.append_blank();
    for (auto [field, value] : {std::pair{"lpu_cod", "58"}, {"god_0", "2020"}, {"kvart", "1 "}, {"mes_0", "1 "}})
        own.replace(field, value);
    Section1Screen* w = e.open("form_lpu_01");
    Edition::escape(*w);
    EXPECT_TRUE(e.last_box().starts_with("ДАННЫЕ ЭКРАНА БОЛЬШЕ НЕ СООТВЕТСТВУЮТ")) << e.last_box();
    Edition::press(*w, "Авар.выход");
    EXPECT_FALSE(e.is_open("form_lpu_01"));
    // Looks at both places where the report could have gone: area 4, the screen's own store, and
    // area 14, where this edition keeps form N-1.
    for (int n : {4, 14}) EXPECT_EQ(e.area(n).record_count(), 0u);
}

// The early review sheets, each in the edition it reviews in.
const Screen review_sheets[] = {
    {"form_lpu_02smo", "pr_oms_smo", "58"}, {"form_lpu_03smo", "pr_oms_smo", "58"},
    {"form_lpu_02lpu", "pr_oms_foms", "WW"}, {"form_lpu_03lpu", "pr_oms_foms", "WW"},
};
// The section is the digit at index 10, so "form_lpu_02smo" gives 2. Names must follow that
// pattern.
int section_of(const std::string& sheet) { return sheet[10] - '0'; }

TEST(EarlierSheets, EachOpensModelessWithItsButtonsHeadingsAndReadOnlyCells) {
    using Buttons = std::vector<std::pair<std::string, std::string>>;
    const std::string back = "Выход на предыдущий лист", on = "Выход на следующий лист";
    const std::string third = "Формирование 3-го раздела формы", second = "Формирование 2-го раздела формы";
    struct Case {
        const char* name;
        Buttons buttons;
        const char* number_heading;
    } cases[] = {
        {"form_lpu_02smo", {{" <<<<< Лист", back}, {" >>>>> Лист", on}, {" № 2", third}, {"СМО", second}}, "№ стр-и    "},
        {"form_lpu_03smo", {{" <<<<< Лист", back}, {" № 3", third}}, "№   строки    "},
        {"form_lpu_02lpu", {{" >>>>> Лист", on}, {" <<<<< Лист", back}, {" № 2", third}, {" СМО", third}}, "№   строки    "},
        {"form_lpu_03lpu", {{" <<<<< Лист", back}, {" № 3", third}}, "№   строки    "},
    };
    for (const Case& c : cases) {
        // Each case name must also stand in review_sheets, since the result is dereferenced at
        // once.
        const Screen& at = *std::find_if(std::begin(review_sheets), std::end(review_sheets),
                                         [&](const Screen& s) { return std::string(s.name) == c.name; });
        const int section = section_of(c.name);
        Site e(at.program, at.payer);
        auto* w = e.open<SectionSheet>(c.name);
        ASSERT_TRUE(w) << c.name;
        EXPECT_EQ(w->windowTitle().toStdString(), sections::section_grid(section).caption) << c.name;
        Buttons buttons;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            buttons.emplace_back(b->text().toStdString(), b->toolTip().toStdString());
        // Order counts here as well: the fund's section 2 sheet has the forward button before the
        // back button, the insurer's the other way round.
        EXPECT_EQ(buttons, c.buttons) << c.name;
        EXPECT_TRUE(has_label(*w, c.number_heading)) << c.name;
        EXPECT_TRUE(has_label(*w, "ESC - Выход")) << c.name;
        const platform::WindowOptions& o = w->options();
        EXPECT_FALSE(o.modal) << c.name;
        EXPECT_EQ(o.placement, platform::Placement::centred) << c.name;
        EXPECT_EQ(o.close_box, platform::CloseBox::absent) << c.name;
        EXPECT_FALSE(o.minimise_button || o.maximise_button) << c.name;
        int cells = 0, crosses = 0;
        for (QLineEdit* box : w->findChildren<QLineEdit*>()) {
            EXPECT_TRUE(box->isReadOnly()) << c.name << " " << box->objectName().toStdString();
            // The comparison adds 1 for a cell box and 0 for the key and heading boxes, which are
            // read-only too but are not cells.
            cells += box->objectName().startsWith("str_");
        }
        for (QLabel* l : w->findChildren<QLabel*>()) crosses += l->text() == "Х";
        EXPECT_EQ(cells, section == 2 ? 52 : 46) << c.name;  // rows 17 and 28 and the totals' 4-7 crossed
        EXPECT_EQ(crosses, 16) << c.name;
        for (const char* key : {"lpu_cod", "kvart", "mes_0", "god_0"}) EXPECT_NE(w->box(key), nullptr) << c.name;
        // Sub-row 11б and row 31 belong to the layout but have no box on these sheets, just as
        // they are left out of the store.
        EXPECT_EQ(w->box(section == 2 ? "str_11b_4" : "str_31_4"), nullptr) << c.name;
        w->release();
    }
}

// Every way out stores the base cells (60 of section 2, 54 of section 3):
// the region total's sheets with today's date, one organisation's with the
// working record's.
TEST(EarlierSheets, TheWaysOutStoreTheBaseCellsAndLeadOn) {
    struct Case {
        const char* name;
        const char* back;  // where Esc and " <<<<< Лист" lead
        const char* next;  // nullptr: no such button
        bool today;
    } cases[] = {
        {"form_lpu_02smo", "form_lpu_01smo_146", "form_lpu_03smo", true},
        {"form_lpu_03smo", "form_lpu_02smo", nullptr, true},
        {"form_lpu_02lpu", "form_lpu_01lpu_146", "form_lpu_03lpu", false},
        {"form_lpu_03lpu", "form_lpu_02lpu", nullptr, false},
    };
    // The two dates differ, so the test can tell a sheet that stamps the current day from one that
    // passes on the working record's date.
    const xbase::Date today{2020, 2, 10}, worked{2020, 2, 1};
    for (const Case& c : cases) {
        const Screen& at = *std::find_if(std::begin(review_sheets), std::end(review_sheets),
                                         [&](const Screen& s) { return std::string(s.name) == c.name; });
        const int section = section_of(c.name);
        const std::string title = "ВНИМАНИЕ !!!!  " + std::to_string(section) + " РАЗДЕЛ";
        const db::RecordLayout& layout = db::section_layout(db::Form::n1, section);
        Site e(at.program, at.payer);
        e.fill(section);
        // An old error record and a set flag, both of which leaving the sheet must clear.
        e.area(23).append_blank();
        (section == 2 ? e.app().ohib_razd2 : e.app().ohib_razd3) = 1;
        Edition::escape(*e.open<SectionSheet>(c.name));
        ASSERT_FALSE(e.ui.boxes().empty()) << c.name;
        // Section 3's notice begins with a space, which is part of the text.
        EXPECT_EQ(e.ui.boxes()[0].text, section == 2 ? "ВВЕДЕНО" : " ВВЕДЕНО") << c.name;
        EXPECT_EQ(e.ui.boxes()[0].title, title) << c.name;
        EXPECT_EQ(e.ui.boxes()[0].timeout_ms, 500) << c.name;
        EXPECT_FALSE(e.is_open(c.name)) << c.name;
        EXPECT_TRUE(e.is_open(c.back)) << c.name;
        EXPECT_EQ(e.area(23).record_count(), 0u) << c.name;
        EXPECT_EQ(section == 2 ? e.app().ohib_razd2 : e.app().ohib_razd3, 0) << c.name;
        ASSERT_EQ(e.store(section).record_count(), 1u) << c.name;
        const xbase::Record added = e.store(section).record(1);
        EXPECT_EQ(added.text("smo"), at.payer) << c.name;
        EXPECT_EQ(xbase::trim(added.text("ver")), "") << c.name;
        EXPECT_EQ(added.date("data_ras"), c.today ? today : worked) << c.name;
        // base_cells leaves out the sub-rows that cells() includes. These had values in the
        // working record, so zero in the store shows that they were skipped.
        Strings base;
        for (const db::Cell& cell : layout.base_cells) base.push_back(cell.name);
        EXPECT_EQ(e.cells_as_shown(section, 1), base) << c.name;
        EXPECT_EQ(base.size(), section == 2 ? 60u : 54u);
        for (const db::Cell& cell : layout.cells())
            if (std::find(base.begin(), base.end(), cell.name) == base.end()) {
                EXPECT_TRUE(added.number(cell.name).is_zero()) << c.name << " " << cell.name;
            }

        // Found again by the button: the date as the sheet stores it, the
        // version and the sub-rows kept.
        xbase::Table& store = e.store(section);
        // Marks the stored record with a version, a sub-row amount and an old date, to see which
        // of them a second store overwrites: the date alone.
        store.go_to(1);
        store.replace("ver", "V-kept");
        store.replace(section == 2 ? "str_11b_4" : "str_31_4", cents(7700));
        store.replace("data_ras", std::optional<xbase::Date>(xbase::Date{2019, 12, 31}));
        store.commit();
        // Esc has already opened the preceding screen. Closing all windows first makes the check
        // of c.back below prove that the button opened it.
        for (platform::Window* open : e.session->windows.open_windows()) open->release();
        e.ui.clear();
        Edition::press(*e.open<SectionSheet>(c.name), " <<<<< Лист");
        EXPECT_EQ(e.box_texts().at(0), "ОТКОРРЕКТИРОВАНО") << c.name;
        ASSERT_EQ(store.record_count(), 1u) << c.name;
        EXPECT_EQ(store.record(1).date("data_ras"), c.today ? today : worked) << c.name;
        EXPECT_EQ(store.record(1).text("ver").substr(0, 6), "V-kept") << c.name;
        EXPECT_EQ(store.record(1).number(section == 2 ? "str_11b_4" : "str_31_4"), cents(7700)) << c.name;
        EXPECT_TRUE(e.is_open(c.back)) << c.name;
        if (!c.next) continue;
        Edition::press(*e.open<SectionSheet>(c.name), " >>>>> Лист");
        EXPECT_TRUE(e.is_open(c.next)) << c.name;
        // Going forward stores as well, under the same key, so there is still one record.
        EXPECT_EQ(store.record_count(), 1u) << c.name;
    }
}

// Looking at a report changes nothing: clicking into every box and leaving
// it computes no cell, so the year-to-date figures reach the store as the
// report holds them.
TEST(EarlierSheets, ClickingThroughAReviewChangesNoCell) {
    for (const Screen& at : review_sheets) {
        const int section = section_of(at.name);
        const db::RecordLayout& layout = db::section_layout(db::Form::n1, section);
        Site e(at.program, at.payer);
        e.fill(section);
        // Kept in the layout's order, so that the index i below finds the earlier value of each
        // cell.
        std::vector<Decimal> before;
        for (const db::Cell& c : layout.cells()) before.push_back(e.shown(section).number(c.name));
        auto* w = e.open<SectionSheet>(at.name);
        for (QLineEdit* box : w->findChildren<QLineEdit*>()) {
            // A box outside the visible part of the scroll area would not receive the click as a
            // user's click reaches it, so it is scrolled into view first.
            w->scroll_area()->ensureWidgetVisible(box);
            QTest::mouseClick(box, Qt::LeftButton);
            // Tab leaves the box, which is when an entry sheet's calculation could run.
            QTest::keyClick(box, Qt::Key_Tab);
        }
        Edition::escape(*w);
        ASSERT_EQ(e.store(section).record_count(), 1u) << at.name;
        const xbase::Record stored = e.store(section).record(1);
        std::size_t i = 0;
        for (const db::Cell& c : layout.cells()) {
            EXPECT_EQ(e.shown(section).number(c.name), before[i]) << at.name << " " << c.name;
            // Rows ending in b or c and row 31 are not stored by these sheets, so their zero in
            // the store is no change and they are passed over.
            if (c.period == db::CellPeriod::year_to_date && !c.row.ends_with('b') && !c.row.ends_with('c') && c.row != "31") {
                EXPECT_EQ(stored.number(c.name), before[i]) << at.name << " " << c.name;
            }
            // Counts the skipped cells too; otherwise i would fall out of step with the layout.
            ++i;
        }
    }
}

// The amount boxes show 13 integer digits at most, but for the boxes that
// the region total's section 2 sheet shows in the field's own display: a
// table of another site with wider cells shows there what the others cannot.
TEST(EarlierSheets, TheAmountFormatHoldsWhereTheSheetsSay) {
    for (const Screen& at : review_sheets) {
        const int section = section_of(at.name);
        Site e(at.program, at.payer);
        const auto wide = e.folders.database / "wide";
        fs::create_directories(wide);
        const xbase::Environment env;
        // All three tables are created, since open_section_copies opens the sections as one set.
        for (int n : {1, 2, 3}) {
            std::vector<xbase::FieldSpec> fields = db::section_layout(db::Form::n1, n).fields();
            // A number of fourteen digits with a point and two decimals needs 17 places, so the
            // fields are widened to 18 to hold it.
            for (xbase::FieldSpec& f : fields)
                if (f.type == 'N') f.width = 18;
            xbase::Table::create(wide / (db::section_table(db::Family::r, n) + ".dbf"), fields, env);
        }
        // Puts the wide tables into the review areas before the sheet is opened, so the records
        // that Site made are no longer there and a new one is added below.
        startup::open_section_copies(*e.session, wide, db::Family::r, db::area::n1_review, "r_");
        const std::int64_t wide_value = 9999999999999900;  // 99 999 999 999 999.00, fourteen digits
        e.report(e.working[section], at.payer);
        // Box 11.5 and column 4 of row 12 are shown whole on one sheet alone.
        const char* boxes[] = {section == 2 ? "str_11_5" : "str_22_5", section == 2 ? "str_12_4" : "str_23_4",
                               section == 2 ? "str_11_4" : "str_22_4"};
        for (const char* box : boxes) e.set(e.working[section], {{box, wide_value}});
        auto* w = e.open<SectionSheet>(at.name);
        const bool shown_whole = std::string(at.name) == "form_lpu_02smo";
        // 16 places are 13 digits, the point and two decimals. The round brackets matter: with
        // braces the string would consist of two characters, not of sixteen asterisks.
        const std::string whole = "99999999999999.00", stars(16, '*');
        EXPECT_EQ(w->box(boxes[0])->text().toStdString(), shown_whole ? whole : stars) << at.name;
        EXPECT_EQ(w->box(boxes[1])->text().toStdString(), shown_whole ? whole : stars) << at.name;
        // Box 11.4 keeps the amount format even on form_lpu_02smo, so the field's own display
        // holds for particular boxes and not for that whole sheet.
        EXPECT_EQ(w->box(boxes[2])->text().toStdString(), stars) << at.name;
        w->release();
    }
}

}  // namespace
