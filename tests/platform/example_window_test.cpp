// The pattern every screen follows: a descriptor of boxes bound to fields of
// a table's current record, buttons whose handlers work over the Session,
// and a test that types and clicks under the offscreen platform while the
// test double answers the boxes.
#include "platform/form.h"
#include "platform/session.h"
#include "platform/test_ui.h"
#include "platform/texts.h"
#include "xbase/scratch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;

namespace {

FormSpec example_spec(std::string& password, int& chosen) {
    FormSpec f;
    f.name = "form_example";
    f.caption = "РАЗДЕЛ 1";
    f.size = {420, 260};
    f.options.close_box = CloseBox::disabled;
    f.labels = {{"Код ЛПУ", {10, 10, 120, 22}}, {"Стр.01 гр.3", {10, 40, 120, 22}}};
    f.boxes = {
        {"lpu_cod", {140, 10, 60, 22}, FieldBinding{"s_1_0", "lpu_cod"}},
        {"str_01_3", {140, 40, 160, 22}, FieldBinding{"s_1_0", "str_01_3"}},
        {"ver", {140, 70, 200, 22}, FieldBinding{"s_1_0", "ver"}, true},
        {"password", {140, 100, 120, 22},
         VariableBinding{[&] { return password; }, [&](const std::string& v) { password = v; }, 12}, false, true},
    };
    f.buttons = {{"write", "ЗАПИСАТЬ", {10, 200, 120, 30}, [](Form& form) {
                      form.session().areas["s_1_0"].flush();
                      form.session().ui.message_box({"ВВЕДЕНО", "", Icon::information, Buttons::ok, false, 500});
                  }}};
    f.option_groups = {{"recipient", {220, 130, 180, 70}, {{"ТФОМС", "Территориальный фонд"}, {"СМО", "Страховая"}},
                        [&] { return chosen; }, [&](Form&, int i) { chosen = i; }}};
    f.keys[Qt::Key_Escape] = [](Form& form) { form.release(); };
    return f;
}

struct Fixture {
    Scratch s;
    TestUi ui;
    FixedClock clock{{{2020, 2, 10}, 14, 0, 0}};
    Session session{ui, clock, s.dir};
    std::string password;
    int chosen = 0;
    Fixture() {
        auto t = make_section_table(s / "s_1_0.dbf", session.environment);
        add_section_record(*t, "WW", "01", "20201 1 ", 0);
        t->replace("ver", "V-1.3.7-1 от 06.03.2013");
        t->close();
        t.reset();
        session.areas.open(4, s / "s_1_0.dbf", "s_1_0", xbase::OpenMode::exclusive);
        session.windows.add("form_example", [this] { return new Form(example_spec(password, chosen), session); });
    }
    xbase::Decimal on_disk(const char* field) {
        auto t = xbase::Table::open(s / "s_1_0.dbf", session.environment, {xbase::OpenMode::shared, true, false});
        return t->record(1).number(field);
    }
    std::string text_on_disk(const char* field) {
        auto t = xbase::Table::open(s / "s_1_0.dbf", session.environment, {xbase::OpenMode::shared, true, false});
        return t->record(1).text(field);
    }
};

void type_into(QLineEdit* box, const char* text) {
    box->selectAll();
    QTest::keyClicks(box, QString::fromUtf8(text));
    QTest::keyClick(box, Qt::Key_Return);
}

}  // namespace

TEST(ExampleWindow, TypedValuesReachTheRecordAndTheButtonTalksThroughTheDouble) {
    Fixture f;
    auto* form = static_cast<Form*>(f.session.windows.open("c:\\dxv\\pr_oms\\FORM_EXAMPLE"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->box("lpu_cod")->text(), "01");
    EXPECT_EQ(form->box("ver")->text(), "V-1.3.7-1 от 06.03.2013");
    EXPECT_EQ(form->box("lpu_cod")->maxLength(), 2);

    type_into(form->box("lpu_cod"), "P3");
    type_into(form->box("str_01_3"), "1234.5");
    QTest::mouseClick(form->button("write"), Qt::LeftButton);
    EXPECT_EQ(f.text_on_disk("lpu_cod"), "P3");
    EXPECT_EQ(f.on_disk("str_01_3"), xbase::Decimal(123450, 2));
    EXPECT_EQ(form->box("str_01_3")->text(), "1234.50");
    ASSERT_EQ(f.ui.boxes().size(), 1u);
    EXPECT_EQ(f.ui.boxes()[0].text, "ВВЕДЕНО");
    EXPECT_EQ(f.ui.boxes()[0].timeout_ms, 500);

    // A value that does not fit is refused at its box, which keeps the old one.
    type_into(form->box("str_01_3"), "99999999999999");
    ASSERT_EQ(f.ui.boxes().size(), 2u);
    EXPECT_EQ(f.ui.boxes()[1].text, std::string(texts::value_does_not_fit) + "STR_01_3");
    EXPECT_EQ(f.ui.boxes()[1].icon, Icon::stop);
    EXPECT_EQ(form->box("str_01_3")->text(), "1234.50");
    type_into(form->box("str_01_3"), "12x");
    EXPECT_EQ(f.ui.boxes().back().text, std::string(texts::not_a_number) + "12x");
    EXPECT_EQ(f.on_disk("str_01_3"), xbase::Decimal(123450, 2));
}

TEST(ExampleWindow, PasswordsShowAsAsterisksOptionsCarryTipsAndEscCloses) {
    Fixture f;
    auto* form = static_cast<Form*>(f.session.windows.open("form_example"));
    type_into(form->box("password"), "secret");
    EXPECT_EQ(f.password, "secret");
    EXPECT_EQ(form->box("password")->displayText(), "******");

    QButtonGroup* group = form->option_group("recipient");
    EXPECT_TRUE(group->button(0)->isChecked());
    EXPECT_EQ(group->button(1)->toolTip(), "Страховая");
    group->button(1)->click();
    EXPECT_EQ(f.chosen, 1);

    // The close box is disabled; Esc is the way out.
    EXPECT_FALSE(form->close());
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_TRUE(f.session.windows.open_windows().empty());
}

TEST(ExampleWindow, AWindowWhoseAreaWasClosedShowsBlanksAndStoresNothing) {
    Fixture f;
    auto* form = static_cast<Form*>(f.session.windows.open("form_example"));
    f.session.areas.close(4);
    form->refresh();
    EXPECT_EQ(form->box("lpu_cod")->text(), "");
    type_into(form->box("lpu_cod"), "P3");
    EXPECT_EQ(f.text_on_disk("lpu_cod"), "01");
    EXPECT_TRUE(f.ui.boxes().empty());
}

// Qt shows the end of a text too long for its box: a read-only box shows
// its start, a box that takes typing its end, where the typing goes on.
TEST(ExampleWindow, AReadOnlyBoxShowsItsTextFromTheFirstCharacter) {
    Fixture f;
    auto* form = static_cast<Form*>(f.session.windows.open("form_example"));
    for (const char* box : {"ver", "str_01_3"}) form->box(box)->setFixedWidth(40);
    f.session.areas["s_1_0"].replace("str_01_3", xbase::Decimal(123456789, 2));
    form->refresh();
    EXPECT_EQ(form->box("ver")->cursorPosition(), 0);
    EXPECT_EQ(form->box("str_01_3")->cursorPosition(), form->box("str_01_3")->text().size());
}

// A list whose cursor is the table's current record, a box that types
// other letters than the keys', and a check box.
TEST(ExampleWindow, AGridCursorFollowsTheRecordAndABoxTypesWhatItIsTold) {
    Fixture f;
    {
        xbase::Table& t = f.session.areas["s_1_0"];
        add_section_record(t, "WW", "02", "20201 1 ", 0);
        add_section_record(t, "WW", "03", "20201 1 ", 0);
        t.flush();
        t.go_to(2);
    }
    int moves = 0;
    std::string typed;
    FormSpec d;
    d.name = "form_list";
    d.size = {500, 300};
    GridSpec g{"list", {10, 10, 480, 200}, "s_1_0", {{"lpu_cod", "Код"}, {"smo", "Плательщик"}}};
    g.follows_record = true;
    g.on_move = [&moves](Form& form) {
        ++moves;
        form.refresh();
    };
    d.grids = {g};
    BoxSpec search{"search", {10, 220, 100, 22}, VariableBinding{[&] { return typed; }, [&](const std::string& v) { typed = v; }}};
    search.typed_as = [](const std::string& c) { return c == "x" ? std::string("Ч") : c; };
    d.boxes = {search};
    d.check_boxes = {{"worker", "Работнику ТФОМС", {200, 220, 200, 22}}};
    f.session.windows.add("form_list", [&] { return new Form(d, f.session); });
    auto* form = static_cast<Form*>(f.session.windows.open("form_list"));
    QTableWidget* grid = form->grid("list");
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->item(1, 0)->text(), "02");
    EXPECT_EQ(moves, 0);

    grid->setCurrentCell(2, 1);
    xbase::Table& t = f.session.areas["s_1_0"];
    EXPECT_EQ(t.recno(), 3u);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(grid->currentRow(), 2);  // refreshed with the cursor where it was
    EXPECT_EQ(grid->currentColumn(), 1);

    t.go_to(1);
    form->refresh();
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(moves, 1);  // the window's own refresh is no move

    QTest::keyClicks(form->box("search"), "ax1");
    EXPECT_EQ(form->box("search")->text().toStdString(), "aЧ1");
    EXPECT_FALSE(form->check_box("worker")->isChecked());
    EXPECT_EQ(form->check_box("worker")->text().toStdString(), "Работнику ТФОМС");
}

// A form opens with the focus in its first box that takes typing; holding
// the focus so is no touch of it, nor is leaving it untouched; entered
// again, or typed into, it is touched as any box is.
TEST(ExampleWindow, ItOpensInItsFirstBoxThatTakesTyping) {
    Fixture f;
    int touched = 0;
    f.session.windows.add("form_touch", [&] {
        FormSpec d;
        d.name = "form_touch";
        d.size = {300, 120};
        d.boxes = {{"ver", {10, 10, 200, 22}, FieldBinding{"s_1_0", "ver"}, true},
                      {"str_01_3", {10, 40, 160, 22}, FieldBinding{"s_1_0", "str_01_3"}},
                      {"str_02_3", {10, 70, 160, 22}, FieldBinding{"s_1_0", "str_02_3"}}};
        d.boxes[1].on_touch = [&](Form&) { ++touched; };
        return new Form(d, f.session);
    });
    auto* w = static_cast<Form*>(f.session.windows.open("form_touch"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(QApplication::focusWidget(), w->box("str_01_3"));
    EXPECT_EQ(touched, 0);
    QTest::keyClick(w->box("str_01_3"), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->box("str_02_3"));
    EXPECT_EQ(touched, 0);
    QTest::keyClick(w->box("str_02_3"), Qt::Key_Backtab);
    EXPECT_EQ(touched, 1);
    w->release();

    // Typed into straight away, it is touched as it is left.
    touched = 0;
    w = static_cast<Form*>(f.session.windows.open("form_touch"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClicks(w->box("str_01_3"), "5");
    QTest::keyClick(w->box("str_01_3"), Qt::Key_Tab);
    EXPECT_EQ(touched, 1);
    EXPECT_EQ(f.session.areas["s_1_0"].number("str_01_3"), xbase::Decimal(500, 2));
    w->release();
}
