// The insurer's form N-2 on the real Qt screen layer (offscreen): from
// "РАСЧЕТ СМО" through sections 1 → 2 → 3 → 2 → 1, with section 3 modal
// above section 2.
#include "insurer_fixture.h"
#include "platform/qt_person.h"

#include "platform/qt_answers.h"
#include "platform/qt_ui.h"

namespace {

using xbase::Decimal;

// Keys typed into a box that a click entered, and Tab to leave it.
void type_into(platform::Form& w, const char* box, const char* digits) {
    click(w, w.box(box));
    for (const char* d = digits; *d; ++d) QTest::keyClick(w.windowHandle(), *d);
    key(w, Qt::Key_Tab);
}

TEST(Form2OnScreen, TheChainOfSheetsWithSection3ModalAboveSection2) {
    platform::QtUi qt;
    QtAnswers answers;
    Insurer i(&qt);
    i.open_main();
    startup::Session& s = *i.session;
    Person person([&] { give_up(s, qt); });
    person.then([&] {
        i.click("raschet_smo");
        return true;
    });
    person.then([&] {
        platform::Form* s1 = active_form(s, "form_smo_01_146");
        if (!s1) return false;
        type_into(*s1, "str_05_3", "100");
        EXPECT_EQ(s1->box("str_03_3")->text().toStdString(), "100.00");
        click(*s1, s1->button("button2"));  // " >>>>> Лист"
        return true;
    });
    person.then([&] {
        platform::Form* s2 = active_form(s, "form_smo_02_W");
        if (!s2) return false;
        type_into(*s2, "str_19_8", "30");
        EXPECT_EQ(s2->box("str_18_8")->text().toStdString(), "30.00");
        // " >>>>> Лист": section 3, modal, above it; its wait is the
        // person's next steps, so the click comes once this step is done.
        QTimer::singleShot(0, s2, [s2] { click(*s2, s2->button("button2")); });
        return true;
    });
    person.then([&] {
        platform::Form* s3 = active_form(s, "form_smo_03");
        if (!s3) return false;
        EXPECT_EQ(QApplication::activeModalWidget(), static_cast<QWidget*>(s3));
        EXPECT_TRUE(s3->isMaximized());
        // Section 2 beneath takes no key while section 3 is open.
        platform::Form* beneath = open_form(s, "form_smo_02_W");
        EXPECT_TRUE(beneath && beneath->isVisible());
        if (beneath) key(*beneath, Qt::Key_Escape);
        EXPECT_FALSE(open_form(s, "form_smo_01_146"));
        EXPECT_EQ(i.area(5).record_count(), 1u);
        type_into(*s3, "str_31_3", "3");
        EXPECT_EQ(s3->box("str_30_3")->text().toStdString(), "3.00");
        key(*s3, Qt::Key_Escape);
        return true;
    });
    person.then([&] {
        if (open_form(s, "form_smo_03")) return false;
        EXPECT_EQ(s.windows.open_windows("form_smo_02_W").size(), 1u);
        platform::Form* s2 = active_form(s, "form_smo_02_W");
        if (!s2) return false;
        EXPECT_EQ(s2->box("str_19_9")->text().toStdString(), "30.00");
        key(*s2, Qt::Key_Escape);
        return true;
    });
    person.then([&] {
        platform::Form* s1 = active_form(s, "form_smo_01_146");
        if (!s1) return false;
        key(*s1, Qt::Key_Escape);  // every section agrees: it closes
        return true;
    });
    person.then([&] {
        if (open_form(s, "form_smo_01_146")) return false;
        qt.end_event_loop();
        return true;
    });
    qt.run_event_loop();

    EXPECT_TRUE(person.done()) << testing::PrintToString(answers.boxes());
    const std::vector<std::string> notices = {"ВВЕДЕНО", "ВВЕДЕНО", " ВВЕДЕНО", "ОТКОРРЕКТИРОВАНО", "ОТКОРРЕКТИРОВАНО"};
    EXPECT_EQ(answers.boxes(), notices);
    for (int n : {4, 5, 6}) ASSERT_EQ(i.area(n).record_count(), 1u) << n;
    auto key_of = [](const xbase::Record& r) { return r.text("lpu_cod") + r.text("god_0") + r.text("kvart") + r.text("mes_0"); };
    EXPECT_EQ(key_of(i.area(4).record(1)), "5820201 1 ");
    EXPECT_EQ(i.area(4).record(1).number("str_04_3"), Decimal(10000, 2));
    EXPECT_EQ(i.area(5).record(1).number("str_18_9"), Decimal(3000, 2));
    EXPECT_EQ(i.area(6).record(1).number("str_30_4"), Decimal(300, 2));
    EXPECT_EQ(i.app().ohib_razd1 + i.app().ohib_razd2 + i.app().ohib_razd3, 0);
}

}  // namespace
