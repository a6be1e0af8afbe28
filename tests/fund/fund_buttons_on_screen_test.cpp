// The fund's register of organisations and its pick list on the real Qt
// screen layer (offscreen): "СПИСОК ЛПУ" modal above the main window, and
// Enter in the list picking an organisation.
#include "fund_fixture.h"
#include "platform/qt_person.h"

#include "platform/qt_answers.h"
#include "platform/qt_ui.h"

#include <QApplication>
#include <QTableWidget>

TEST(FundButtonsOnScreen, TheRegisterIsModalAndEnterInTheListPicks) {
    platform::QtUi qt;
    QtAnswers answers;
    FundAtWork f(&qt);
    f.open_main();
    startup::Session& s = *f.session;
    Person person([&] { give_up(s, qt); });
    person.then([&] {
        platform::Form* m = active_form(s, "foms_oms_smo");
        if (!m) return false;
        // The register is waited for: the click comes once this step is done.
        QTimer::singleShot(0, m, [m] { click(*m, m->button("Command7")); });
        return true;
    });
    person.then([&] {
        platform::Form* r = active_form(s, "form_lpu_pr");
        if (!r) return false;
        EXPECT_EQ(QApplication::activeModalWidget(), static_cast<QWidget*>(r));
        EXPECT_TRUE(r->isMaximized());
        // The main window beneath takes no click while the register is open.
        platform::Form* m = open_form(s, "foms_oms_smo");
        click(*m, m->button("Command4"));
        EXPECT_FALSE(open_form(s, "form_smo_pr_foms"));
        key(*r, Qt::Key_Escape);
        return true;
    });
    person.then([&] {
        if (open_form(s, "form_lpu_pr")) return false;
        platform::Form* m = active_form(s, "foms_oms_smo");
        if (!m) return false;
        QTableWidget* list = m->grid("List2");
        // A click on the first name, then the key down to the second.
        const QPoint first = list->visualItemRect(list->item(0, 0)).topLeft() + QPoint(10, 5);
        QTest::mouseClick(m->windowHandle(), Qt::LeftButton, {}, list->viewport()->mapTo(m, first));
        EXPECT_EQ(f.area(7).text("lpu_cod"), "01");
        EXPECT_EQ(f.app().dogcod_a, "  ");  // a click only moves the highlight
        QTest::keyClick(m->windowHandle(), Qt::Key_Down);
        QTest::keyClick(m->windowHandle(), Qt::Key_Return);
        EXPECT_EQ(m->box("Text45")->text().toStdString(), "02");
        qt.end_event_loop();
        return true;
    });
    qt.run_event_loop();

    EXPECT_TRUE(person.done()) << testing::PrintToString(answers.boxes());
    EXPECT_EQ(f.app().dogcod_a, "02");
    EXPECT_EQ(xbase::trim_right(f.app().name_lpu_62), "ГБУЗ «Детская городская больница № 2»");
}
