#include "platform/form.h"
#include "platform/qt_answers.h"
#include "platform/qt_ui.h"
#include "platform/session.h"
#include "platform/window.h"
#include "platform/window_registry.h"
#include "xbase/error.h"
#include "xbase/scratch.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace platform;

namespace {

std::vector<std::vector<std::string>> trace_lines(const fs::path& p) {
    std::vector<std::vector<std::string>> out;
    std::istringstream in(read_file(p));
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::size_t at = 0;
        for (std::size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1)
            fields.push_back(line.substr(at, tab - at));
        fields.push_back(line.substr(at));
        out.push_back(fields);
    }
    return out;
}

void close_dialog_soon() {
    QTimer::singleShot(200, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
}

}  // namespace

TEST(QtUi, BoxesCloseThemselvesAfterTheirTimeOutAndTheTraceRecordsARun) {
    Scratch s;
    qputenv("OMS_UI_TRACE", QByteArray::fromStdString((s / "trace.txt").string()));
    QtUi ui;
    qunsetenv("OMS_UI_TRACE");
    EXPECT_EQ(ui.message_box({"ВВЕДЕНО", "", Icon::information, Buttons::ok, false, 500}), Answer::ok);
    EXPECT_EQ(ui.message_box({"Удалить?\tда", "ВНИМАНИЕ", Icon::question, Buttons::yes_no, true, 1000}), Answer::no);
    EXPECT_EQ(ui.message_box({"Продолжить?", "ВНИМАНИЕ", Icon::question, Buttons::yes_no, false, 500}), Answer::yes);
    ui.msg("Индексация файла  ----> 20%");
    close_dialog_soon();
    EXPECT_FALSE(ui.choose_folder({"Папка", s.dir}));

    WindowRegistry windows(ui);
    windows.add("form_lpu_ohib", [&] { return new Window("form_lpu_ohib", {}, windows); });
    windows.open("c:\\dxv\\pr_oms\\form_lpu_ohib")->release();

    auto lines = trace_lines(s / "trace.txt");
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], (std::vector<std::string>{lines[0][0], "box", "information", "", "ВВЕДЕНО", "500", "ok"}));
    EXPECT_EQ(lines[1], (std::vector<std::string>{lines[1][0], "box", "question", "ВНИМАНИЕ", "Удалить?\\tда", "1000", "no"}));
    EXPECT_EQ(lines[3], (std::vector<std::string>{lines[3][0], "msg", "Индексация файла  ----> 20%"}));
    EXPECT_EQ(lines[4], (std::vector<std::string>{lines[4][0], "dialog", "folder", "cancel"}));
    EXPECT_EQ(lines[5], (std::vector<std::string>{lines[5][0], "open", "form_lpu_ohib"}));
    EXPECT_EQ(lines[6], (std::vector<std::string>{lines[6][0], "close", "form_lpu_ohib"}));
    EXPECT_EQ(lines[0][0].size(), 23u);  // 2026-12-21T10:00:00.000
}

TEST(QtUi, TheEventLoopCanBeEnteredAgainAndModalWindowsWaitForTheirClose) {
    QtUi ui;
    for (int round = 0; round < 2; ++round) {
        QTimer::singleShot(50, [&] { ui.end_event_loop(); });
        ui.run_event_loop();
    }
    WindowRegistry windows(ui);
    windows.add("kontr_lpu0", [&] {
        WindowOptions o;
        o.modal = true;
        return new Window("kontr_lpu0", o, windows);
    });
    bool closed_before_return = false;
    QTimer::singleShot(100, [&] {
        ASSERT_EQ(windows.open_windows("kontr_lpu0").size(), 1u);
        windows.open_windows("kontr_lpu0")[0]->close();
        closed_before_return = true;
    });
    EXPECT_EQ(windows.open("KONTR_LPU0"), nullptr);
    EXPECT_TRUE(closed_before_return);
    EXPECT_TRUE(windows.open_windows().empty());
}

TEST(QtUi, AnErrorEndsItsHandlerWithAStopBoxAndTheWindowStaysOpen) {
    Scratch s;
    QtUi ui;
    QtAnswers answers;
    FixedClock clock{{{2020, 2, 10}, 14, 0, 0}};
    Session session{ui, clock, s.dir};
    int closed = 0;
    bool touch_fails = false;  // only for the click below
    FormSpec f;
    f.name = "form_guarded";
    f.size = {300, 200};
    f.options.close_box = CloseBox::disabled;
    f.boxes = {{"code", {10, 10, 100, 22}, VariableBinding{[] { return std::string(); }, [](const std::string&) {}, 4}}};
    f.boxes[0].on_touch = [&](Form&) {
        if (touch_fails) throw std::out_of_range("vector::at");
    };
    f.buttons = {{"table", "ТАБЛИЦА", {10, 50, 100, 30}, [](Form&) { throw xbase::Error("/db/s_1_0.dbf: write failed"); }},
                 {"other", "ПРОГРАММА", {120, 50, 100, 30}, [](Form&) { throw 42; }}};
    f.keys[Qt::Key_Escape] = [](Form&) { throw std::runtime_error("no such window"); };
    f.on_close = [&](Form&) {
        ++closed;
        throw xbase::Error("/db/ohib_oms.dbf: cannot flush to disk");
    };
    session.windows.add("form_guarded", [&] { return new Form(f, session); });
    auto* form = static_cast<Form*>(session.windows.open("form_guarded"));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));

    QTest::mouseClick(form->button("table"), Qt::LeftButton);
    QTest::mouseClick(form->button("other"), Qt::LeftButton);
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_EQ(answers.boxes(), (std::vector<std::string>{"ОШИБКА ТАБЛИЦЫ: /db/s_1_0.dbf: write failed",
                                                          "ОШИБКА ПРОГРАММЫ: НЕИЗВЕСТНАЯ ОШИБКА",
                                                          "ОШИБКА ПРОГРАММЫ: no such window"}));
    touch_fails = true;
    QTest::mouseClick(form->box("code"), Qt::LeftButton);
    touch_fails = false;
    ASSERT_EQ(answers.boxes().size(), 4u);
    EXPECT_EQ(answers.boxes().back(), "ОШИБКА ПРОГРАММЫ: vector::at");
    EXPECT_EQ(session.windows.open_windows("form_guarded").size(), 1u);

    // A handler of the closing ends too, and the window is closed all the same.
    answers.clear();
    form->release();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(answers.boxes(), (std::vector<std::string>{"ОШИБКА ТАБЛИЦЫ: /db/ohib_oms.dbf: cannot flush to disk"}));
    EXPECT_TRUE(session.windows.open_windows("form_guarded").empty());
}
