/*
 * Drives the main window by mouse clicks and typed text, against tables in a scratch installation,
 * a fixed clock and a UI that records boxes, opened windows and previews. Most tests build an
 * Office, put reports into the stored tables (areas 4 to 6), press "raschet", and read what
 * arrived in the working tables (areas 1 to 3). That press also sets app.dxv_avi to "+" when it
 * ends in a section 1 screen, and "unload" depends on that mark, so the order of presses matters.
 * The closing tests run an edition from login to exit, and make the writes of "raschet" fail.
 */
#include "lpu/main_windows.h"

#include "identification/windows.h"
#include "platform/form.h"
#include "platform/pdf_text.h"
#include "platform/test_ui.h"
#include "platform/window.h"
#include "startup/frame.h"
#include "startup/config.h"
#include "startup/period.h"
#include "startup/preparation.h"
#include "xbase/text.h"
#include "startup/test_installation.h"
#include "sections/press_faults.h"
#include "db/keys.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <sstream>
#include <tuple>

using namespace startup;

namespace {

// An edition prepared on a demo installation, the organisation "01" logged
// in, the main window open; the section 1 screens and the packer and loader
// are stand-ins that record what they were given.
struct Office {
    // Member order matters: folders is built from s, and session, which works on ui and clock, is
    // declared after them so that it is destroyed before them.
    Scratch s;
    platform::TestUi ui;
    platform::FixedClock clock;
    Folders folders = make_test_installation(s);
    std::unique_ptr<Session> session;
    std::vector<std::string> programs;  // name and per6 of each run

    // Goes through the start-up steps by hand, without a login: settings files, registration,
    // configuration, period, tables, identity, then the main window. Later steps read what earlier
    // ones left in the session, so the order must stay.
    Office(const char* program, xbase::Date today) : clock({today, 9, 0, 0}) {
        // The result of find_edition is dereferenced unchecked, so program has to name an existing
        // edition.
        session = std::make_unique<Session>(ui, clock, folders, *find_edition(program));
        Session& x = *session;
        // The settings must be on disk before load_configuration below. The periods that the
        // archive-correction tests expect come from here: correction month 10, last month 9, view
        // month 8.
        if (std::string(program) == "pr_zor_eve_kor")
            write_file(folders.program / "pr_zor_eve_kor.conf",
                       "reporting_year = 2012\nquarter = 3\nmonth = 9\ncorrection_month = 10\nlast_quarter = 3\n"
                       "last_month = 9\nview_months = 9,10\nview_quarter = 3\nview_month = 8\n");
        // A configured period of 2015, quarter 1, month 2 lies far from the 2026 clock its tests
        // use, so the two sources can't be mistaken for each other.
        if (std::string(program) == "pr_zor_eve_k")
            write_file(folders.program / "pr_zor_eve_k.conf", "reporting_year = 2015\nquarter = 1\nmonth = 2\n");
        lpu::register_main_windows(x);
        for (const char* screen : {"form_lpu_01-1_146", "form_lpu_01_146"})
            x.windows.add(screen, [&x, screen] { return new platform::Window(screen, {}, x.windows); });
        // Assigned after register_main_windows, so these entries are the ones in force when a
        // button runs a program by name.
        for (const char* p : {"vgr_00", "zagr_01_tfoms"})
            x.programs[p] = [this, p](Session& s) {
                // per6 is read at the moment of the run, which shows what the button had put into
                // the settings table by then. An empty per6 leaves the name followed by one space.
                xbase::Table& t = *s.areas.table(16);
                t.go_top();
                programs.push_back(std::string(p) + " " + xbase::trim_right(t.text("per6")));
            };
        EXPECT_TRUE(load_configuration(x));
        // Replaces the whole app value, so the period and the organisation's fields have to be set
        // after it.
        x.app = start_values(x.edition, x.config.reporting_year);
        // The call stands on the left of the || so that it runs for every edition; only an edition
        // of kind lpu is required to succeed here.
        EXPECT_TRUE(set_reporting_period(x) || x.edition.kind != EditionKind::lpu);
        x.current_folder = folders.database;
        EXPECT_TRUE(prepare_tables(x));
        x.app.kod0 = "01";
        x.app.kod_fil = "WW";
        x.app.naim_fil = "ТФОМС населения Заречной области";
        x.windows.open(x.edition.main_window);
        // Drops what the start-up recorded, the opening of the main window included, so that
        // opened() and boxes() hold just what a test's own presses cause.
        ui.clear();
    }
    // Looks the window up afresh on each call; at(0) throws if it is no longer open.
    platform::Form& main() { return *static_cast<platform::Form*>(session->windows.open_windows(session->edition.main_window).at(0)); }
    // button() gives null for a name the window lacks, as the archive-correction test shows, so
    // pass a button this edition has.
    void press(const char* button) { QTest::mouseClick(main().button(button), Qt::LeftButton); }
    void type(const char* box, const char* text) {
        // Selecting and pressing Backspace first makes an empty text work too: keyClicks with ""
        // sends no key, and the old content would otherwise stay.
        QLineEdit* e = main().box(box);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, QString::fromUtf8(text));
    }
    xbase::Table& area(int n) { return *session->areas.table(n); }
    std::string last_box() const { return ui.boxes().empty() ? "" : ui.boxes().back().text; }
    // Adds one stored report row for organisation "01" without flushing it. Section 1, 2 or 3 goes
    // to area 4, 5 or 6, and cents are hundredths: 500 is stored as 5.00.
    void store(int section, const std::string& smo, const std::string& period, std::int64_t cents) {
        xbase::Table& t = area(3 + section);
        t.append_blank();
        t.replace("smo", smo);
        t.replace("lpu_cod", "01");
        // The period is eight characters, padded with blanks: "20201 1 " splits into year "2020",
        // quarter "1 " and month "1 ". A shorter string would shift or lose the later parts.
        t.replace("god_0", period.substr(0, 4));
        t.replace("kvart", period.substr(4, 2));
        t.replace("mes_0", period.substr(6, 2));
        // Each section has its own amount column, so a value put into the wrong section's table
        // would not go unnoticed.
        t.replace(section == 1 ? "str_01_3" : section == 2 ? "str_11_4" : "str_22_4", xbase::Decimal(cents, 2));
    }
};

}  // namespace

TEST(MainWindow, RaschetPreparesTheWorkingRecordsAndOpensTheScreenOfThePayer) {
    // On 10 February 2020 the window reports January, hence the stored period "20201 1 ", quarter
    // 1 and month 1.
    Office o("pr_zor_eve", {2020, 2, 10});
    o.store(1, "WW", "20201 1 ", 500);
    o.store(1, "58", "20201 1 ", 700);  // another payer: neither found nor copied
    o.store(2, "WW", "20201 1 ", 100);
    o.store(2, "WW", "20201 1 ", 200);  // two records of one key: both copied
    // A leftover row, so that the count of 0 after the press proves the table was emptied and not
    // merely empty from the start.
    o.area(23).append_blank();
    o.press("raschet");
    EXPECT_EQ(o.ui.opened().back(), "form_lpu_01-1_146");
    EXPECT_EQ(o.session->app.dxv_avi, "+");
    EXPECT_EQ(o.area(23).record_count(), 0u);
    ASSERT_EQ(o.area(1).record_count(), 1u);
    EXPECT_EQ(o.area(1).record(1).number("str_01_3"), xbase::Decimal(500, 2));
    EXPECT_EQ(o.area(2).record_count(), 2u);
    ASSERT_EQ(o.area(3).record_count(), 1u);  // nothing stored: one blank keyed record
    const xbase::Record blank = o.area(3).record(1);
    // The five key fields joined with their padding: "WW", "01", "2020", "1 ", "1 ".
    EXPECT_EQ(blank.text("smo") + blank.text("lpu_cod") + blank.text("god_0") + blank.text("kvart") + blank.text("mes_0"),
              "WW0120201 1 ");
    EXPECT_EQ(blank.date("data_ras"), (xbase::Date{2020, 2, 10}));
    // The raw field, 16 characters wide, shows that a formatted zero was written, where a numeric
    // read might not tell it from blanks.
    EXPECT_EQ(blank.raw("str_31_9"), "            0.00");
    EXPECT_EQ(o.session->areas.selected(), 1);
    EXPECT_EQ(o.session->app.lpuname, "ГБУЗ «Городская поликлиника № 1»");
    o.area(16).go_top();
    EXPECT_EQ(xbase::trim_right(o.area(16).text("per_1")), "Формирование формы №1 МЕД");

    // Routing by the payer: an insurer the window routes, one it refuses.
    o.session->app.kod_fil = "58";
    // The second press replaces the working records: 7.00 is the row stored for "58", which the
    // first press left alone.
    o.press("raschet");
    EXPECT_EQ(o.ui.opened().back(), "form_lpu_01_146");
    EXPECT_EQ(o.area(1).record(1).number("str_01_3"), xbase::Decimal(700, 2));
    o.session->app.kod_fil = "56";
    o.press("raschet");
    EXPECT_EQ(o.last_box(), "ЗАПРОС НЕОБРАБОТАН !!!");
    EXPECT_EQ(o.session->app.dxv_avi, "-");
    // Nothing is stored for "56", so this one record is a blank keyed one and not the 7.00 left
    // from "58".
    EXPECT_EQ(o.area(1).record_count(), 1u);  // prepared all the same
}

TEST(MainWindow, ThePeriodCheckRefusesBeforeAnyTableIsTouched) {
    Office o("pr_zor_eve", {2020, 2, 10});
    o.area(23).append_blank();
    // Moved after the constructor has taken the period from the clock: the window still holds 2020
    // while the system date says 2021, and that mismatch is what the check catches.
    o.clock.set({{2021, 2, 10}, 9, 0, 0});
    o.press("raschet");
    EXPECT_EQ(o.last_box(), "Неправильно задан период РАСЧЕТА(систем.дата):(расчет должен быть 2020 год ");
    // The marker row survives, although a completed "raschet" empties this table.
    EXPECT_EQ(o.area(23).record_count(), 1u);
    EXPECT_EQ(o.ui.opened().size(), 0u);
}

TEST(MainWindow, TheUnloadGateAndItsFirstRecordTest) {
    Office o("pr_zor_eve", {2020, 2, 10});
    // No "raschet" has run yet, so the gate is closed and the unload is refused before any program
    // runs.
    o.press("unload");
    EXPECT_EQ(o.last_box(), "ВНАЧАЛЕ УБЕДИТЕСЬ В ПРАВИЛЬНОСТИ ДАННЫХ,НАЖМИТЕ КЛ. 'РАСЧЕТ' С ЭКРАНА ");
    EXPECT_EQ(o.ui.boxes().back().timeout_ms, 3000);
    o.press("raschet");
    // The answer is queued before the press because the dialog opens inside it.
    o.ui.choose_next(o.s.dir / "out");
    o.press("unload");
    // The chosen folder reaches the packer with a slash added at its end.
    EXPECT_EQ(o.programs, std::vector<std::string>{"vgr_00 " + (o.s.dir / "out").string() + "/"});
    EXPECT_EQ(o.session->app.dxv_avi, "-");
    o.press("unload");  // used up until the next "РАСЧЕТ"
    EXPECT_EQ(o.programs.size(), 1u);
    // Records prepared for one payer are not packed under another's name.
    o.press("raschet");
    // Changing the payer after the preparation leaves dxv_avi at "+", so the refusal comes from
    // comparing the payer on screen with the prepared record.
    o.session->app.kod_fil = "58";
    o.press("unload");
    EXPECT_EQ(o.last_box(), "НЕСООТВЕТСТВИЕ ДАННЫХ С ЭКРАНА И БД. ");
    EXPECT_EQ(o.programs.size(), 1u);
    // A path that does not fit the settings table is refused.
    o.session->app.kod_fil = "WW";
    o.press("raschet");
    o.ui.choose_next(std::string(300, 'x'));
    o.press("unload");
    // rfind from position 0 tests for a prefix; the rest of the message is left open.
    EXPECT_EQ(o.last_box().rfind("ПУТЬ НЕ ПОМЕЩАЕТСЯ В ТАБЛИЦУ НАСТРОЕК: ", 0), 0u);
    EXPECT_EQ(o.programs.size(), 1u);
    // The load hands the chosen file over; the closed button says so.
    o.ui.cancel_next_dialog();
    // A cancelled dialog still runs the loader, with an empty per6: the recorded entry is the name
    // and a space.
    o.press("load");
    EXPECT_EQ(o.programs.back(), "zagr_01_tfoms ");
    // Both dialogs open in the installation folder, not where the program
    // was started from.
    for (const auto& e : o.ui.events())
        if (e.kind == "dialog") {
            EXPECT_EQ(e.start, o.session->folders.root) << e.text;
        }
    o.press("transfer");
    EXPECT_EQ(o.last_box(), "ЗАКРЫТО !!!");
}

TEST(MainWindow, ThePrintsShowTheOrganisationAndItsCells) {
    Office o("pr_zor_eve", {2020, 2, 10});
    // 123456 hundredths must appear as 1234.56 both in the preview text and in the PDF.
    o.store(1, "WW", "20201 1 ", 123456);
    o.press("raschet");
    o.press("print1");
    // One press of "print1" previews all three sections, in this order.
    EXPECT_EQ(o.ui.previews(), (std::vector<std::string>{"forma_lpu_01_146", "forma_lpu_02_146W", "forma_lpu_03_W"}));
    const std::string text = o.ui.report_texts()[0];
    EXPECT_NE(text.find("ГБУЗ «Городская поликлиника № 1»"), std::string::npos) << text;
    EXPECT_NE(text.find("1234.56"), std::string::npos) << text;
    EXPECT_NE(text.find("остаток предыдущего периода"), std::string::npos);
    // ASSERT, because the text extraction below needs the file this call writes.
    ASSERT_TRUE(o.session->report_to_pdf("forma_lpu_01_146", o.s / "s1.pdf"));
    const std::string pdf = pdf_text(o.s / "s1.pdf");
    EXPECT_NE(pdf.find("Городская поликлиника"), std::string::npos) << pdf;
    EXPECT_NE(pdf.find("1234.56"), std::string::npos) << pdf;
    EXPECT_TRUE(o.session->report_to_pdf("forma_lpu_02_146W", o.s / "s2.pdf"));
    EXPECT_TRUE(o.session->report_to_pdf("forma_lpu_03", o.s / "s3.pdf"));
}

// The printed sections 2 and 3 mark "Х" where the sheets do: the unit and
// columns 4-7 of the two group rows, and every cell of row 17 or 28, which
// is printed in its place.
TEST(MainWindow, ThePrintedSections2And3MarkTheirSixteenCrossedCells) {
    Office o("pr_zor_eve", {2020, 2, 10});
    // The layouts print the working tables, which are filled here; with nothing stored each
    // section has one blank keyed record.
    o.press("raschet");
    for (auto [layout, row, before, after] :
         {std::tuple{"forma_lpu_02_146W", "17", "16", "18"}, {"forma_lpu_02_146", "17", "16", "18"},
          {"forma_lpu_03_W", "28", "27", "29"}, {"forma_lpu_03", "28", "27", "29"}}) {
        // Each round must start with no report texts, or the count of one and the index 0 below
        // would refer to an earlier layout.
        o.ui.clear();
        o.session->preview_report(layout);
        ASSERT_EQ(o.ui.report_texts().size(), 1u) << layout;
        const std::string text = o.ui.report_texts()[0];
        std::size_t crosses = 0;  // cells that hold the mark alone, each a line of the text
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) crosses += line == "Х";
        // Two group rows with five marks each make 10, and the crossed row adds the remaining 6.
        EXPECT_EQ(crosses, 16u) << layout << "\n" << text;
        // The line breaks on both sides make the row number a whole cell, so a 17 inside an amount
        // or a longer number does not match.
        const auto row_at = text.find(std::string("\n") + row + "\n");
        ASSERT_NE(row_at, std::string::npos) << layout << "\n" << text;
        EXPECT_LT(text.find(std::string("\n") + before), row_at) << layout;
        EXPECT_GT(text.find(std::string("\n") + after + "\n"), row_at) << layout;
        // Cuts from the row number to the end of the line with the unit; equality means that the
        // unit follows the number directly, with no other cell between.
        EXPECT_EQ(text.substr(row_at, text.find("\n", text.find("УЕТ,единиц", row_at)) - row_at),
                  std::string("\n") + row + "\nУЕТ,единиц") << layout;
    }
}

TEST(MainWindow, TheFreePeriodWindowTakesTheTypedPeriod) {
    Office o("pr_zor_eve_k", {2026, 12, 21});
    o.type("god0", "2011");
    o.type("kvart0", "1");
    o.type("mes0", " 2");
    o.press("raschet");
    EXPECT_EQ(o.ui.opened().back(), "form_lpu_01-1_146");
    EXPECT_EQ(o.area(1).record(1).text("mes_0"), "2 ");  // " 2", "02" and "2" make one key
    o.type("mes0", "");
    o.press("raschet");
    EXPECT_EQ(o.last_box(), "Правильно введите год,квартал,месяц");
    // The refusal for the blank month still empties the working table: the record prepared for
    // month 2 is gone.
    EXPECT_EQ(o.area(1).record_count(), 0u);
    o.type("god0", "2015");
    o.type("mes0", "5");
    o.press("raschet");
    // Month 5 belongs to quarter 2, so the pair is refused and the report stays unprepared for
    // unloading.
    o.press("unload");  // quarter 1 with month 5
    EXPECT_EQ(o.last_box(), "Неправильно задано соответствие месяц-квартал:");
    EXPECT_EQ(o.session->app.dxv_avi, "-");
}

TEST(MainWindow, TheArchiveCorrectionWindowHasItsOwnRules) {
    Office october("pr_zor_eve_kor", {2012, 10, 5});
    october.press("raschet");
    EXPECT_EQ(october.ui.opened().back(), "form_lpu_01-1_146");
    // The boxes still hold the configured month 9, while the view accepts month 8 alone.
    october.press("view");
    EXPECT_EQ(october.last_box(), "Неправильно задан период РАСЧЕТА:(расчет должен быть 2012 год 3 квартал 8 месяц");
    // Quarter 4, month 10 lies past the configured last period, quarter 3, month 9.
    october.type("kvart0", "4");
    october.type("mes0", "10");
    october.press("raschet");
    EXPECT_EQ(october.last_box(), "Неправильно задан период РАСЧЕТА:(расчет должен быть выполнен до: 2012 год 3 квартал 9 месяц");
    EXPECT_EQ(october.main().button("menu"), nullptr);
    EXPECT_EQ(october.main().button("print3"), nullptr);

    // The same edition a month early: the system month 9 is not the correction month 10, so
    // "raschet" is refused whatever the boxes say.
    Office september("pr_zor_eve_kor", {2012, 9, 5});
    september.press("raschet");
    EXPECT_EQ(september.last_box(), "Неправильно задан период РАСЧЕТА(систем.дата):(расчет должен быть 2012 год , 10 месяц");
    september.type("mes0", "8");
    september.press("view");
    EXPECT_TRUE(september.ui.opened().empty());  // the view rule passes; no prepared record matches
    september.press("unload");
    // The gate's message is the last box but one, because this window shows another box after it.
    EXPECT_EQ(september.ui.boxes().at(september.ui.boxes().size() - 2).text,
              "ВНАЧАЛЕ УБЕДИТЕСЬ В ПРАВИЛЬНОСТИ ДАННЫХ,НАЖМИТЕ КЛ. 'РАСЧЕТ' С ЭКРАНА ");
}

// The window whose period the system date sets shows it in read-only boxes;
// the free-period and archive-correction windows take it typed.
TEST(MainWindow, ThePeriodBoxesAreReadOnlyWhereTheSystemDateSetsThePeriod) {
    const struct {
        const char* program;
        xbase::Date today;
        bool read_only;
    } cases[] = {{"pr_zor_eve", {2020, 2, 10}, true},
                 {"pr_zor_eve_foms", {2020, 2, 10}, true},
                 {"pr_zor_eve_k", {2026, 12, 21}, false},
                 {"pr_zor_eve_kor", {2012, 10, 5}, false}};
    for (const auto& c : cases) {
        Office o(c.program, c.today);
        for (const char* box : {"god0", "kvart0", "mes0"})
            EXPECT_EQ(o.main().box(box)->isReadOnly(), c.read_only) << c.program << ", " << box;
    }
}

// The archive correction's view opens the view month only while the working
// tables hold its report, as a "РАСЧЕТ" of that month leaves them; before
// that it opens nothing and says nothing.
TEST(MainWindow, TheArchiveCorrectionViewOpensTheViewMonthOnceRaschetPreparedIt) {
    Office october("pr_zor_eve_kor", {2012, 10, 5});
    // Month 8 satisfies the view rule from the start, so the silence below comes from the empty
    // working tables and not from a refused period.
    october.type("mes0", "8");
    october.press("view");
    EXPECT_TRUE(october.ui.opened().empty());
    EXPECT_TRUE(october.ui.boxes().empty()) << october.last_box();
    october.press("raschet");
    ASSERT_EQ(october.ui.opened().size(), 1u);
    october.press("view");
    // The first entry comes from "raschet", the second from the view.
    EXPECT_EQ(october.ui.opened(), (std::vector<std::string>{"form_lpu_01-1_146", "form_lpu_01-1_146"}));
    EXPECT_TRUE(october.ui.boxes().empty()) << october.last_box();
}

TEST(MainWindow, EachPeriodBoxHasItsOwnLabelBeforeIt) {
    for (auto [program, today] : {std::pair{"pr_zor_eve", xbase::Date{2020, 2, 10}}, {"pr_zor_eve_k", {2026, 12, 21}},
                                  {"pr_zor_eve_kor", {2012, 10, 5}}}) {
        Office o(program, today);
        for (auto [caption, box] : {std::pair{"Год:", "god0"}, {"Квартал:", "kvart0"}, {"Месяц:", "mes0"},
                                    {"Название месяца:", "mes_2008"}}) {
            // Stays null when no label has this caption; the ASSERT below then stops before it is
            // dereferenced.
            const QLabel* label = nullptr;
            for (const QLabel* l : o.main().findChildren<QLabel*>())
                if (l->text() == QString::fromUtf8(caption)) label = l;
            ASSERT_TRUE(label) << program << " " << caption;
            const QRect b = o.main().box(box)->geometry();
            EXPECT_EQ(label->geometry().top(), b.top()) << caption;
            EXPECT_LT(label->geometry().right(), b.left()) << caption;
            // With the check above, the label must end within 14 pixels of the box: for a box
            // starting at 200, its right edge lies between 186 and 199.
            EXPECT_GT(label->geometry().right(), b.left() - 15) << caption;
            // A label narrower than its size hint would show its caption cut off.
            EXPECT_GE(label->geometry().width(), label->sizeHint().width()) << caption;
        }
    }
}

TEST(MainWindow, AMonthNameFollowsTheBoxes) {
    Office o("pr_zor_eve_k", {2026, 12, 21});
    o.type("mes0", "3");
    // Return and a mouse click in the box are two separate ways to refresh the month name, so each
    // is tried with a different month.
    QTest::keyClick(o.main().box("mes0"), Qt::Key_Return);
    EXPECT_EQ(o.session->app.mes_2008, "Март");
    EXPECT_EQ(o.main().box("mes_2008")->text().toStdString(), "Март");
    o.type("mes0", "4");
    QTest::mouseClick(o.main().box("mes0"), Qt::LeftButton);
    EXPECT_EQ(o.main().box("mes_2008")->text().toStdString(), "Апрель");
}

TEST(MainWindow, AMedicalOrganisationGoesFromItsLoginToTheSection1Screen) {
    Scratch s;
    platform::TestUi ui;
    platform::FixedClock clock({{2020, 2, 10}, 9, 0, 0});
    Session x(ui, clock, make_test_installation(s), *find_edition("pr_zor_eve"));
    identification::register_windows(x);
    lpu::register_main_windows(x);
    x.windows.add("form_lpu_01-1_146", [&x] { return new platform::Window("form_lpu_01-1_146", {}, x.windows); });
    auto form = [&x](const char* name) { return static_cast<platform::Form*>(x.windows.open_windows(name).at(0)); };
    // run_edition below blocks while windows wait for the user, so the person's actions are queued
    // beforehand and run in this order: first the login, then the main window.
    ui.when_waiting([&] {
        platform::Form* login = form("kontr_lpu");
        // Selected so that the typed login replaces whatever the box already holds.
        login->box("login")->selectAll();
        QTest::keyClicks(login->box("login"), "LPU002");
        QTest::keyClicks(login->box("password"), "demo-lpu-002");
        QTest::mouseClick(login->button("ok"), Qt::LeftButton);
    });
    ui.when_waiting([&] {
        platform::Form* main = form("zor_eve");
        EXPECT_EQ(main->box("mes0")->text().toStdString(), "1 ");
        QTest::mouseClick(main->button("raschet"), Qt::LeftButton);
        EXPECT_EQ(x.windows.open_windows("form_lpu_01-1_146").size(), 1u);
        // The code comes from the login, not from the test: this user belongs to organisation
        // "02".
        EXPECT_EQ(x.areas.table(1)->text("lpu_cod"), "02");
        // Leaving through the button ends the wait, so that run_edition returns and the final
        // checks are reached.
        QTest::mouseClick(main->button("exit"), Qt::LeftButton);
    });
    run_edition(x);
    EXPECT_EQ(ui.opened(), (std::vector<std::string>{"kontr_lpu", "zor_eve", "form_lpu_01-1_146"}));
    EXPECT_EQ(ui.boxes().back().text, "ВЫХОД ИЗ МАКЕТА!!!");
}

// "РАСЧЕТ" is one change: whatever write or sync fails, the working tables,
// ohib_oms and prom_izm hold the report prepared before; one that completes
// writes what it writes without the change. A stored report copied with
// blank records beside it, a payer refused after the preparation, and the
// free-period window's blank period, which only empties.
TEST(MainWindow, AFailedWriteAnywhereInRaschetLeavesTheReportPreparedBefore) {
    const struct Case {
        const char* program;
        xbase::Date today;
        const char* payer;
        const char* typed_month;  // into the free-period window's month box
    } cases[] = {{"pr_zor_eve", {2020, 2, 10}, "WW", nullptr},
                 {"pr_zor_eve", {2020, 2, 10}, "56", nullptr},
                 {"pr_zor_eve_k", {2026, 12, 21}, "WW", ""}};
    for (const Case& c : cases) {
        // Two parts: a builder that makes a fresh Office in the same starting state, and the press
        // under test. Both must be repeatable, since the press is run again for different
        // failures.
        const Press<Office> press{[&c] {
                                      auto o = std::make_unique<Office>(c.program, c.today);
                                      o->session->app.kod_fil = c.payer;
                                      // Typed before the period key is taken, so the stored rows
                                      // carry the period as the window has it after the typing.
                                      if (c.typed_month) o->type("mes0", c.typed_month);
                                      const std::string period = db::period_key(o->session->app.god0, o->session->app.kvart0,
                                                                                 o->session->app.mes0);
                                      // Section 1 gets one row, section 2 two rows of one key and
                                      // section 3 none, so the press has rows to copy as well as a
                                      // blank record to create.
                                      o->store(1, c.payer, period, 500);
                                      o->store(2, c.payer, period, 100);
                                      o->store(2, c.payer, period, 200);
                                      // Without rows here beforehand, putting back the old report
                                      // would look the same as leaving the tables empty.
                                      for (int n = 1; n <= 3; ++n) {  // an older report in the working tables
                                          o->area(n).append_blank();
                                          o->area(n).replace("lpu_cod", "01");
                                      }
                                      o->area(23).append_blank();
                                      return o;
                                  },
                                  [](Office& o) { o.press("raschet"); }};
        // The count must be above zero: a press during which no failure was injected would
        // otherwise pass without testing anything.
        EXPECT_GT(expect_every_failure_puts_back(press), 0) << c.program << " " << c.payer;
        expect_same_as_without_changes(press);
    }
}
