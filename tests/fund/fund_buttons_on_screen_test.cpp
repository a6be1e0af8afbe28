// The fund's register of organisations and its pick list on the real Qt
// screen layer (offscreen): "СПИСОК ЛПУ" modal above the main window, and
// Enter in the list picking an organisation.
#include "fund_fixture.h"
#include "platform/qt_person.h"

#include "platform/qt_answers.h"
#include "platform/qt_ui.h"

#include <QApplication>
#include <QLineEdit>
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

// After the count boxes of "РАСЧЕТ ЛПУ ", "РАСЧЕТ СМО" and "АРХИВ МО " the
// screen they open takes the keyboard: it is the active window, its first
// box that takes typing has the focus, and Esc sent to it runs its Esc
// (reports of zeros pass every control, so the screen closes).
TEST(FundButtonsOnScreen, TheScreenAPressOpensTakesTheKeyboard) {
    const struct Case {
        const char *button, *screen;
        void (*prepare)(FundAtWork&);
    } cases[] = {
        {"raschet_lpu", "form_lpu_01smo_146",
         [](FundAtWork& f) {
             for (int n = 1; n <= 3; ++n) f.received(n, "01", {}, "WW");
         }},
        {"raschet_smo", "form_smo_01_foms",
         [](FundAtWork& f) {
             for (int n = 1; n <= 3; ++n) f.insurers(n, "58");
         }},
        {"Command11", "form_lpu_01lpu_146aa",
         [](FundAtWork& f) {
             for (int n = 1; n <= 3; ++n) f.archived(n, "01");
             f.app().dogcod_a = "01";
         }},
    };
    for (const Case& c : cases) {
        platform::QtUi qt;
        QtAnswers answers;
        FundAtWork f(&qt);
        c.prepare(f);
        f.open_main();
        startup::Session& s = *f.session;
        Person person([&] { give_up(s, qt); });
        person.then([&] {
            platform::Form* m = active_form(s, "foms_oms_smo");
            if (!m) return false;
            f.type_period("2020", "1 ", "1 ");
            click(*m, m->button(c.button));
            return true;
        });
        person.then([&] {
            platform::Form* w = open_form(s, c.screen);
            if (!w || !QTest::qWaitForWindowExposed(w)) return false;
            EXPECT_TRUE(QTest::qWaitForWindowActive(w, 1000)) << c.screen;
            EXPECT_EQ(QApplication::activeWindow(), static_cast<QWidget*>(w)) << c.screen;
            auto* focus = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            EXPECT_TRUE(focus && w->isAncestorOf(focus) && !focus->isReadOnly()) << c.screen;
            for (QLineEdit* box : w->findChildren<QLineEdit*>()) {
                if (box == focus) break;
                EXPECT_TRUE(box->isReadOnly()) << c.screen << " " << box->objectName().toStdString() << " comes first";
            }
            key(*w, Qt::Key_Escape);
            return true;
        });
        person.then([&] {
            if (open_form(s, c.screen)) return false;
            qt.end_event_loop();
            return true;
        });
        qt.run_event_loop();
        EXPECT_TRUE(person.done()) << c.screen << testing::PrintToString(answers.boxes());
    }
}
