// The insurer's day on the real Qt screen layer (offscreen): the login, the
// region total stored from its screen, and the register of medical
// organisations with a report screen working above it.
#include "insurer_fixture.h"
#include "platform/qt_person.h"

#include "registration.h"
#include "platform/qt_answers.h"
#include "platform/qt_ui.h"
#include "startup/frame.h"

namespace {

using xbase::Decimal;

// The received reports of two organisations, written before the start, in
// cells that no control reads.
void received_before_the_start(const startup::Folders& f) {
    const xbase::Environment env;
    const char* tables[] = {"s_1_0.dbf", "s_2_0.dbf", "s_3_0.dbf"};
    const char* cells[] = {"str_05_3", "str_11_4", "str_22_4"};
    // Each pass fills one section's table with a record per organisation: 1000.50 for "01" and
    // 200.25 for "02". The amounts are in kopecks, so 100050 at scale 2 is 1000.50.
    for (int n = 0; n < 3; ++n) {
        auto t = xbase::Table::open(f.database / tables[n], env, {xbase::OpenMode::exclusive});
        for (auto [lpu, cents] : {std::pair{"01", 100050}, {"02", 20025}}) {
            t->append_blank();
            t->replace("smo", "58");
            t->replace("lpu_cod", lpu);
            t->replace("god_0", "2020");
            t->replace("kvart", "1 ");
            t->replace("mes_0", "1 ");
            t->replace(cells[n], Decimal(cents, 2));
        }
        // The table was opened exclusively, so it is released here, before the session that works
        // on the same files exists.
        t->close();
    }
}

}  // namespace

TEST(InsurerOnScreen, FromTheLoginThroughRaschetLpuToTheStoredRegionTotal) {
    // Locals are destroyed in reverse order, so the session goes before the clock, the screen
    // layer and the scratch folder declared above it.
    Scratch scratch;
    platform::QtUi qt;
    QtAnswers answers;
    platform::FixedClock clock({{2020, 2, 10}, 9, 0, 0});
    const startup::Folders folders = make_test_installation(scratch);
    received_before_the_start(folders);
    startup::Session x(qt, clock, folders, *startup::find_edition("pr_oms_smo"));
    register_everything(x);
    // The steps are queued first and play out while run_edition below runs. A step returns false
    // while its window is not ready and true once it has acted.
    Person person([&] { give_up(x, qt); });
    person.then([&] {
        platform::Form* login = open_form(x, "passin_smo");
        if (!login) return false;
        // With the old text selected, the first typed character replaces whatever login the box
        // already held.
        login->box("login")->selectAll();
        QTest::keyClicks(login->box("login"), "CMO058");
        QTest::keyClicks(login->box("password"), "demo-smo-058");
        click(*login, login->button("ok"));
        return true;
    });
    person.then([&] {
        platform::Form* main = open_form(x, "oms_smo");
        if (!main || !QTest::qWaitForWindowExposed(main)) return false;
        EXPECT_EQ(main->box("naim0")->text().toStdString(), insurer_name);
        click(*main, main->button("raschet_lpu"));
        return true;
    });
    person.then([&] {
        platform::Form* total = open_form(x, "form_lpu_01smo_146");
        if (!total || !QTest::qWaitForWindowExposed(total)) return false;
        // The total of section 1 over both organisations: 1000.50 + 200.25 = 1200.75.
        EXPECT_EQ(total->box("str_05_3")->text().toStdString(), "1200.75");
        EXPECT_EQ(total->box("naim_fil")->text().toStdString(), insurer_name);
        total->activateWindow();
        // Escape is meant for this window, so the step waits until it is really active before
        // sending the key.
        if (!QTest::qWaitForWindowActive(total)) return false;
        key(*total, Qt::Key_Escape);
        return true;
    });
    person.then([&] {
        // While the total's screen is still open the step declines, so the exit button is clicked
        // only after Escape has closed it.
        if (open_form(x, "form_lpu_01smo_146")) return false;
        platform::Form* main = open_form(x, "oms_smo");
        click(*main, main->button("exit"));
        return true;
    });
    startup::run_edition(x);

    EXPECT_TRUE(person.done()) << testing::PrintToString(answers.boxes());
    const auto& said = answers.boxes();
    // The count is of organisations, not of records: six reports were written, but they belong to
    // two codes.
    EXPECT_NE(std::find(said.begin(), said.end(), "КОЛ-ВО ОБРАБОТАННЫХ ЛПУ:=          2"), said.end())
        << testing::PrintToString(said);
    EXPECT_NE(std::find(said.begin(), said.end(), "ВВЕДЕНО"), said.end()) << testing::PrintToString(said);
    EXPECT_EQ(said.back(), "ВЫХОД ИЗ МАКЕТА!!!");
    auto store = xbase::Table::open(folders.database / "s_1_0.dbf", xbase::Environment{}, {xbase::OpenMode::shared, true, false});
    // Two received reports plus the total appended on leaving its screen. Records count from 1, so
    // the total is record 3, told from the others by "WW" in place of an organisation code.
    ASSERT_EQ(store->record_count(), 3u);
    const xbase::Record total = store->record(3);
    EXPECT_EQ(total.text("smo") + total.text("lpu_cod") + total.text("god_0") + total.text("kvart") + total.text("mes_0"),
              "58WW20201 1 ");
    EXPECT_EQ(total.number("str_05_3"), Decimal(120075, 2));
}

// The register is modal, and the report screen that its Enter opens takes
// the person's clicks and keys above it; its keys act in the code column
// only, and its search box types Russian capitals on Latin keys.
TEST(InsurerOnScreen, TheRegistersReportScreenWorksAboveItAndItsKeysActInTheCodeColumn) {
    platform::QtUi qt;
    QtAnswers answers;
    Insurer i(&qt);
    i.received(1, "01", {{"str_01_3", 4200}});
    i.received(2, "01");
    i.received(3, "01");
    // The mark is written to the register's current row, so "01" has to be found first.
    i.on_row("01");
    db::set_submission_mark(i.area(7), "0 ", "2020", "1 ", "1 ", {2020, 2, 1});
    i.area(7).flush();
    i.open_main();
    Person person([&] { give_up(*i.session, qt); });
    // The form is looked up afresh in each step, so no pointer is carried from one step to the
    // next.
    auto reg = [&i]() { return open_form(*i.session, "form_lpu_pr"); };
    person.then([&] {
        platform::Form* r = reg();
        if (!r || !QTest::qWaitForWindowExposed(r)) return false;
        QTableWidget* grid = r->grid("register");
        EXPECT_EQ(grid->item(grid->currentRow(), 0)->text().toStdString(), "01");
        // Column 2 takes no key of the window.
        grid->setCurrentCell(grid->currentRow(), 1);
        // The grid needs the focus, or F8 would go unanswered for a reason other than the column.
        // No box and an unchanged kod0 show that the key did nothing.
        grid->setFocus();
        key(*r, Qt::Key_F8);
        EXPECT_TRUE(answers.boxes().empty()) << testing::PrintToString(answers.boxes());
        EXPECT_EQ(i.app().kod0, "58");
        // Back in the code column, index 0, Return opens the report screen that the next step
        // waits for.
        grid->setCurrentCell(grid->currentRow(), 0);
        key(*r, Qt::Key_Return);
        return true;
    });
    person.then([&] {
        platform::Form* screen = open_form(*i.session, "form_lpu_01lpu_146");
        if (!screen || !QTest::qWaitForWindowExposed(screen)) return false;
        QLineEdit* box = screen->box("str_03_3");
        click(*screen, box);
        // Typing 7 and 5 enters 75, which the store must hold as 75.00, that is 7500 at scale 2.
        // Tab leaves the box before the button is clicked.
        for (Qt::Key k : {Qt::Key_7, Qt::Key_5}) key(*screen, k);
        key(*screen, Qt::Key_Tab);
        click(*screen, screen->findChild<QPushButton*>("button3"));  // "Авар.выход": stores and leaves
        return true;
    });
    person.then([&] {
        if (open_form(*i.session, "form_lpu_01lpu_146")) return false;
        platform::Form* r = reg();
        click(*r, r->box("search"));
        // The keys go to the native window and reach the search box through its focus, hence the
        // click before. Latin q shares its key with Й on the Russian layout, while the digit stays
        // as typed.
        QTest::keyClick(r->windowHandle(), 'q');
        QTest::keyClick(r->windowHandle(), '1');
        EXPECT_EQ(r->box("search")->text().toStdString(), "Й1");
        key(*r, Qt::Key_Escape);
        return true;
    });
    // The register is modal, so the queued steps run inside this click, and the checks below see
    // the state after it has closed.
    i.click("lpu_list");

    EXPECT_TRUE(person.done()) << testing::PrintToString(answers.boxes());
    EXPECT_FALSE(i.is_open("form_lpu_pr"));
    i.area(14).go_top();
    EXPECT_EQ(i.area(14).number("str_03_3"), Decimal(7500, 2)) << testing::PrintToString(answers.boxes());
    // Working on the report of "01" must leave the insurer's own code and name current.
    EXPECT_EQ(i.app().kod0, "58");
    EXPECT_EQ(i.app().naim0, insurer_name);
}
