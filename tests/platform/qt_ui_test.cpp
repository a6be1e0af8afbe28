/*
 * Drives the Qt user interface through real widgets and checks what a person would see and what
 * the trace file records. Message boxes, dialogs, modal windows and the event loop hold their
 * caller until they end, so whatever inspects or ends them is put on a QTimer beforehand and runs
 * inside the waiting call. Each test makes its own QtUi; the window tests add a WindowRegistry
 * whose factories build the windows on demand. Counters and flags captured by reference carry
 * results from those timers and handlers back to the test body.
 */
#include "platform/form.h"
#include "platform/qt_answers.h"
#include "platform/qt_ui.h"
#include "platform/session.h"
#include "platform/window.h"
#include "platform/window_registry.h"
#include "xbase/error.h"
#include "xbase/scratch.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QTreeView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace platform;

namespace {

// Splits each line at its tabs and keeps empty fields, so a line with six tabs gives seven fields
// and an empty box title still holds its place. A tab inside a text must be escaped in the trace,
// or the later fields would shift.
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

// Must be called before the dialog is opened: the opening call blocks, and the timer fires in the
// dialog's own event loop. Without a modal widget after 200 ms it does nothing.
void close_dialog_soon() {
    QTimer::singleShot(200, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
}

}  // namespace

TEST(QtUi, BoxesCloseThemselvesAfterTheirTimeOutAndTheTraceRecordsARun) {
    Scratch s;
    // The variable is needed only while the QtUi is constructed. It is removed straight afterwards
    // so that a QtUi of a later test does not write to this trace.
    qputenv("OMS_UI_TRACE", QByteArray::fromStdString((s / "trace.txt").string()));
    QtUi ui;
    qunsetenv("OMS_UI_TRACE");
    // While a box waits, its line is in the trace already.
    std::vector<std::vector<std::string>> while_waiting;
    // Fires at 100 ms, well within the 500 ms the box stays up, so the copy holds the "shown" line
    // but not yet the answer.
    QTimer::singleShot(100, [&] { while_waiting = trace_lines(s / "trace.txt"); });
    EXPECT_EQ(ui.message_box({"ВВЕДЕНО", "", Icon::information, Buttons::ok, false, 500}), Answer::ok);
    ASSERT_EQ(while_waiting.size(), 1u);
    // The first field is a time stamp that cannot be foretold, so it is compared with itself and
    // only the other fields are really checked.
    EXPECT_EQ(while_waiting[0], (std::vector<std::string>{while_waiting[0][0], "box", "information", "", "ВВЕДЕНО", "500", "shown"}));
    // Nobody answers, so the time-out decides: with the flag after the buttons true the answer is
    // no, with false, as in the next box, it is yes.
    EXPECT_EQ(ui.message_box({"Удалить?\tда", "ВНИМАНИЕ", Icon::question, Buttons::yes_no, true, 1000}), Answer::no);
    EXPECT_EQ(ui.message_box({"Продолжить?", "ВНИМАНИЕ", Icon::question, Buttons::yes_no, false, 500}), Answer::yes);
    ui.msg("Индексация файла  ----> 20%");
    close_dialog_soon();
    EXPECT_FALSE(ui.choose_folder({"Папка", s.dir}));

    WindowRegistry windows(ui);
    windows.add("form_lpu_ohib", [&] { return new Window("form_lpu_ohib", {}, windows); });
    // The window is registered under its bare name but asked for by a full path; the trace too
    // holds only the bare name.
    windows.open("c:\\dxv\\pr_oms\\form_lpu_ohib")->release();

    auto lines = trace_lines(s / "trace.txt");
    // Three boxes give two lines each, the message one, the folder dialog two, and the window's
    // opening and closing two: 6 + 1 + 2 + 2 = 11.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[1], (std::vector<std::string>{lines[1][0], "box", "information", "", "ВВЕДЕНО", "500", "ok"}));
    // The tab of the text arrives as a backslash and a "t", which keeps the text in one field.
    EXPECT_EQ(lines[2], (std::vector<std::string>{lines[2][0], "box", "question", "ВНИМАНИЕ", "Удалить?\\tда", "1000", "shown"}));
    EXPECT_EQ(lines[3], (std::vector<std::string>{lines[3][0], "box", "question", "ВНИМАНИЕ", "Удалить?\\tда", "1000", "no"}));
    EXPECT_EQ(lines[6], (std::vector<std::string>{lines[6][0], "msg", "Индексация файла  ----> 20%"}));
    EXPECT_EQ(lines[7], (std::vector<std::string>{lines[7][0], "dialog", "folder", "opened"}));
    EXPECT_EQ(lines[8], (std::vector<std::string>{lines[8][0], "dialog", "folder", "cancel"}));
    EXPECT_EQ(lines[9], (std::vector<std::string>{lines[9][0], "open", "form_lpu_ohib"}));
    EXPECT_EQ(lines[10], (std::vector<std::string>{lines[10][0], "close", "form_lpu_ohib"}));
    EXPECT_EQ(lines[0][0].size(), 23u);  // 2026-12-21T10:00:00.000
}

TEST(QtUi, TheEventLoopCanBeEnteredAgainAndModalWindowsWaitForTheirClose) {
    QtUi ui;
    // The second round shows that ending the loop once leaves nothing behind that would end or
    // block the next run.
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
    // Set before the window is opened, because open() of a modal window does not return until that
    // window is closed.
    QTimer::singleShot(100, [&] {
        ASSERT_EQ(windows.open_windows("kontr_lpu0").size(), 1u);
        windows.open_windows("kontr_lpu0")[0]->close();
        closed_before_return = true;
    });
    // The name is found whatever its case. A modal window is already gone when open() returns,
    // hence the null pointer instead of a window.
    EXPECT_EQ(windows.open("KONTR_LPU0"), nullptr);
    EXPECT_TRUE(closed_before_return);
    EXPECT_TRUE(windows.open_windows().empty());
}

namespace {

// A window of the registry with one button, counting its clicks.
Window* window_with_button(WindowRegistry& windows, const char* name, bool modal, int& clicks) {
    WindowOptions o;
    o.modal = modal;
    auto* w = new Window(name, o, windows);
    auto* b = new QPushButton("РАСЧЕТ", w);
    // click() finds the button by this name.
    b->setObjectName("button");
    b->setGeometry(10, 10, 120, 30);
    // The counter is held by reference, so it must outlive the window.
    QObject::connect(b, &QPushButton::clicked, [&clicks] { ++clicks; });
    w->resize(300, 200);
    return w;
}

// A click as the window system delivers it, so that Qt decides whether the
// window may take it.
void click(Window& w) {
    auto* b = w.findChild<QPushButton*>("button");
    // The event goes to the native window, so the window must have been shown first, and the
    // position must be in window coordinates. The button's centre (59, 14) lies at (69, 24) in the
    // window, as the button starts at (10, 10).
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, b->mapTo(&w, b->rect().center()));
}

}  // namespace

TEST(QtUi, AModalWindowKeepsEveryOtherWindowFromTakingAClick) {
    QtUi ui;
    WindowRegistry windows(ui);
    int main_clicks = 0, modal_clicks = 0;
    windows.add("zor_eve", [&] { return window_with_button(windows, "zor_eve", false, main_clicks); });
    windows.add("form_lpu_02lpu_ww5", [&] { return window_with_button(windows, "form_lpu_02lpu_ww5", true, modal_clicks); });
    Window* main = windows.open("zor_eve");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    // Proves that the click reaches the button while nothing blocks it; otherwise the unchanged
    // count further down would mean nothing.
    click(*main);
    ASSERT_EQ(main_clicks, 1);
    // Runs while open() below waits on the modal window. Releasing that window at the end is what
    // lets open() return.
    QTimer::singleShot(100, [&] {
        Window* modal = windows.open_windows("form_lpu_02lpu_ww5").at(0);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(modal));
        click(*main);
        click(*modal);
        EXPECT_EQ(main_clicks, 1);  // the main window waits beneath
        EXPECT_EQ(modal_clicks, 1);
        modal->release();
    });
    EXPECT_EQ(windows.open("form_lpu_02lpu_ww5"), nullptr);
    // With the modal window gone the main window takes clicks again, so the count goes from 1 to
    // 2.
    click(*main);
    EXPECT_EQ(main_clicks, 2);
    main->release();
}

TEST(QtUi, TheStatusWindowGoesAsSoonAsTheRunWaitsForThePerson) {
    const QString text = QString::fromUtf8("Индексация файла fx14_1 ----> 80%");
    // The status window is recognised as a visible top-level label with exactly this text. Each
    // time it is found, it is also checked not to stay above other programs' windows.
    auto status_shown = [&text] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<QLabel*>(w); l && l->isVisible() && l->text() == text) {
                EXPECT_FALSE(l->windowFlags() & Qt::WindowStaysOnTopHint);
                return true;
            }
        return false;
    };
    QtUi ui;
    WindowRegistry windows(ui);
    int clicks = 0;
    windows.add("zor_eve", [&] { return window_with_button(windows, "zor_eve", false, clicks); });

    ui.msg(text.toStdString());
    EXPECT_TRUE(status_shown());
    // First of three ways in which the run begins to wait: a box, a window opened, and the event
    // loop entered. The message is put up anew before each.
    ui.message_box({"ВВЕДЕНО", "", Icon::question, Buttons::ok, false, 500});
    EXPECT_FALSE(status_shown());

    ui.msg(text.toStdString());
    Window* main = windows.open("zor_eve");
    EXPECT_FALSE(status_shown());

    ui.msg(text.toStdString());
    bool shown_while_waiting = true;
    // The look has to be taken inside the loop, so its result is kept in a variable and checked
    // once the loop has ended.
    QTimer::singleShot(50, [&] {
        shown_while_waiting = status_shown();
        ui.end_event_loop();
    });
    ui.run_event_loop();
    EXPECT_FALSE(shown_while_waiting);
    main->release();
}

TEST(QtUi, QtsOwnDialogsAndButtonsSpeakRussian) {
    QtUi ui;
    // Made after the QtUi, since the standard buttons get their texts when they are created.
    QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Open);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().toStdString(), "Отмена");
    EXPECT_EQ(buttons.button(QDialogButtonBox::Open)->text().toStdString(), "Открыть");
}

// Qt's file model writes sizes and dates in the system's locale and a
// folder's type untranslated: the dialogs show them in Russian whatever
// locale the system has, each column wide enough for its texts.
TEST(QtUi, TheFileDialogsShowSizesTypesAndDatesInRussian) {
    QtUi ui;
    EXPECT_EQ(QLocale().language(), QLocale::Russian);
    Scratch s;
    write_file(s / "a.txt", std::string(75, 'x'));
    write_file(s / "b.dbf", std::string(5000, 'x'));
    fs::create_directories(s / "sub");
    struct Case {
        const char* what;
        std::function<void()> open;
        // Rows the dialog must list: a.txt, b.dbf and sub make 3 for files, while the folder
        // dialog lists sub alone.
        int rows;
    } cases[] = {
        {"file", [&] { ui.choose_file({.title = "Файл", .filter = "*", .start = s.dir}); }, 3},
        {"folder", [&] { ui.choose_folder({.title = "Папка", .start = s.dir}); }, 1},
    };
    for (const Case& c : cases) {
        std::map<std::string, std::vector<std::string>> shown;  // name: size, type, date
        QTimer poll;
        QElapsedTimer waited;
        waited.start();
        // Runs every 20 ms inside the dialog's event loop, reads the table once it has settled and
        // then closes the dialog. Until the dialog and its view exist it just returns.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* view = dialog ? dialog->findChild<QTreeView*>("treeView") : nullptr;
            if (!view) return;
            const QAbstractItemModel* m = view->model();
            const int rows = m->rowCount(view->rootIndex());
            auto text = [&](int r, int column) {
                return m->index(r, column, view->rootIndex()).data().toString().toStdString();
            };
            auto fits = [&](int r, int column) {
                return view->columnWidth(column) >= view->fontMetrics().horizontalAdvance(QString::fromStdString(text(r, column)));
            };
            // The model fills in as the folder is read and the columns follow
            // its texts at the next layout: both are waited for.
            bool settled = rows >= c.rows;
            for (int r = 0; settled && r < rows; ++r)
                for (int column = 1; column <= 3; ++column) settled = settled && fits(r, column);
            // After five seconds the rows are read as they are, so a table that never settles ends
            // in failed checks and not in a test that hangs.
            if (!settled && waited.elapsed() < 5000) return;
            for (int r = 0; r < rows; ++r) {
                shown[text(r, 0)] = {text(r, 1), text(r, 2), text(r, 3)};
                // Each column as wide as its texts: nothing is cut.
                for (int column = 1; column <= 3; ++column) EXPECT_TRUE(fits(r, column)) << c.what << ": " << text(r, column);
            }
            // Stopped before the dialog is closed, so that no further tick reads a dialog on its
            // way out.
            poll.stop();
            dialog->reject();
        });
        // Started before the dialog opens, as c.open() returns only after the poll has rejected
        // it.
        poll.start(20);
        c.open();
        // Stops the test here when rows are absent, because the lookups below index into the
        // columns of names they expect.
        ASSERT_EQ(shown.size(), std::size_t(c.rows)) << c.what;
        // The common Russian letters take two bytes in UTF-8, the first being D0 or D1, so finding
        // either byte means the text holds Cyrillic.
        auto russian = [](const std::string& t) { return t.find_first_of("\xD0\xD1") != std::string::npos; };
        for (const auto& [name, columns] : shown) {
            const std::string &size = columns[0], &type = columns[1], &date = columns[2];
            EXPECT_TRUE(name == "sub" ? size.empty() : russian(size)) << c.what << ": " << name << ": " << size;
            EXPECT_TRUE(russian(type)) << c.what << ": " << name << ": " << type;
            const QDateTime modified = QFileInfo(QString::fromStdString((s / name).string())).lastModified();
            EXPECT_EQ(date, QLocale(QLocale::Russian).toString(modified, QLocale::ShortFormat).toStdString())
                << c.what << ": " << name;
        }
        EXPECT_EQ(shown["sub"][1], "Папка") << c.what;
        // Only the file dialog lists a.txt. Looking it up for the folder dialog would insert an
        // empty entry and index past its end.
        if (c.rows > 1) {
            EXPECT_TRUE(shown["a.txt"][0].starts_with("75 ")) << shown["a.txt"][0];
        }
    }
}

TEST(QtUi, AnErrorEndsItsHandlerWithAStopBoxAndTheWindowStaysOpen) {
    Scratch s;
    QtUi ui;
    QtAnswers answers;
    FixedClock clock{{{2020, 2, 10}, 14, 0, 0}};
    Session session{ui, clock, s.dir};
    int closed = 0;
    // While false the touch handler does nothing, so a touch at any other moment adds no box to
    // the ones counted.
    bool touch_fails = false;  // only for the click below
    FormSpec f;
    f.name = "form_guarded";
    f.size = {300, 200};
    f.options.close_box = CloseBox::disabled;
    f.boxes = {{"code", {10, 10, 100, 22}, VariableBinding{[] { return std::string(); }, [](const std::string&) {}, 4}}};
    f.boxes[0].on_touch = [&](Form&) {
        if (touch_fails) throw std::out_of_range("vector::at");
    };
    // An xbase::Error is reported as a table error and other exceptions as program errors. The 42
    // thrown by the second button is no std::exception and has no text, so the box says the error
    // is unknown.
    f.buttons = {{"table", "ТАБЛИЦА", {10, 50, 100, 30}, [](Form&) { throw xbase::Error("/db/s_1_0.dbf: write failed"); }},
                 {"other", "ПРОГРАММА", {120, 50, 100, 30}, [](Form&) { throw 42; }}};
    f.keys[Qt::Key_Escape] = [](Form&) { throw std::runtime_error("no such window"); };
    f.on_close = [&](Form&) {
        // Counted before the throw, so the count shows that the handler ran although it never
        // finishes.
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
    // Four handlers have failed by now, and none of them has closed the window or opened a second
    // one.
    EXPECT_EQ(session.windows.open_windows("form_guarded").size(), 1u);

    // A handler of the closing ends too, and the window is closed all the same.
    answers.clear();
    form->release();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(answers.boxes(), (std::vector<std::string>{"ОШИБКА ТАБЛИЦЫ: /db/ohib_oms.dbf: cannot flush to disk"}));
    EXPECT_TRUE(session.windows.open_windows("form_guarded").empty());
}

// A window opened above a modal one (the report screen a register opens)
// takes clicks, the windows beneath still do not; it goes on taking them
// after a modal window opened above it has closed again.
TEST(QtUi, AWindowOpenedAboveAModalWindowTakesClicks) {
    QtUi ui;
    WindowRegistry windows(ui);
    int main_clicks = 0, register_clicks = 0, report_clicks = 0, sheet_clicks = 0, next_report_clicks = 0;
    windows.add("oms_smo", [&] { return window_with_button(windows, "oms_smo", false, main_clicks); });
    windows.add("form_lpu_pr", [&] { return window_with_button(windows, "form_lpu_pr", true, register_clicks); });
    windows.add("form_lpu_01lpu_146", [&] { return window_with_button(windows, "form_lpu_01lpu_146", false, report_clicks); });
    windows.add("form_lpu_02lpu_ww5", [&] { return window_with_button(windows, "form_lpu_02lpu_ww5", true, sheet_clicks); });
    windows.add("form_lpu_01lpu_146_next",
                [&] { return window_with_button(windows, "form_lpu_01lpu_146_next", false, next_report_clicks); });
    Window* main = windows.open("oms_smo");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    bool ran = false;
    // Runs while the modal register holds open() at the end of the test, so everything in here
    // happens above a modal window.
    QTimer::singleShot(100, [&] {
        Window* reg = windows.open_windows("form_lpu_pr").at(0);
        Window* report = windows.open("form_lpu_01lpu_146");
        ASSERT_TRUE(QTest::qWaitForWindowExposed(report));
        click(*report);
        click(*main);
        EXPECT_EQ(report_clicks, 1);
        EXPECT_EQ(main_clicks, 0);
        // The report's next sheet is modal; the report it leads back to is
        // opened while that sheet is up, which then closes.
        QTimer::singleShot(100, [&] {
            Window* sheet = windows.open_windows("form_lpu_02lpu_ww5").at(0);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
            windows.open("form_lpu_01lpu_146_next");
            sheet->release();
        });
        windows.open("form_lpu_02lpu_ww5");
        // The sheet has closed, but the report opened above it must still be there and take
        // clicks, while the main window stays blocked by the register.
        Window* next = windows.open_windows("form_lpu_01lpu_146_next").at(0);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(next));
        click(*next);
        EXPECT_EQ(next_report_clicks, 1);
        click(*main);
        EXPECT_EQ(main_clicks, 0);
        for (Window* w : {next, report}) w->release();
        // Ends the wait of the outer open() and so frees the main window.
        reg->release();
        ran = true;
    });
    EXPECT_EQ(windows.open("form_lpu_pr"), nullptr);
    EXPECT_TRUE(ran);
    click(*main);
    EXPECT_EQ(main_clicks, 1);
    main->release();
}

// An outside program gets the environment it is given and no argument,
// and the run goes on once it has ended; one that cannot start says so.
TEST(QtUi, AnOutsideProgramRunsWithItsEnvironmentAndIsWaitedFor) {
    Scratch s;
    const fs::path program = s / "vgr_00", out = s / "out";
    // The script writes its argument count and the two variables, here "0 60 WW". It sleeps first,
    // so a call that did not wait would return before the file is written.
    write_file(program, "#!/bin/sh\nsleep 0.2\necho \"$# $DXV_KOD0 $DXV_KOD_FIL\" > '" + out.string() + "'\n");
    fs::permissions(program, fs::perms::owner_all);
    QtUi ui;
    EXPECT_TRUE(ui.run_outside_program(program, {{"DXV_KOD0", "60"}, {"DXV_KOD_FIL", "WW"}}));
    EXPECT_EQ(read_file(out), "0 60 WW\n");
    // Without the right to execute, the program cannot be started, which must be reported as
    // false.
    fs::permissions(program, fs::perms::owner_read);
    EXPECT_FALSE(ui.run_outside_program(program, {}));
}

// A walk's count at every record: every text is traced, the status window
// repaints now and then and shows the last text once the run lets it.
TEST(QtUi, StatusTextsInQuickSuccessionAreAllTracedAndTheLastIsShown) {
    Scratch s;
    qputenv("OMS_UI_TRACE", QByteArray::fromStdString((s / "trace.txt").string()));
    QtUi ui;
    qunsetenv("OMS_UI_TRACE");
    // Gives the text of the first visible top-level label, or an empty string when no status
    // window is up.
    auto shown = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<QLabel*>(w); l && l->isVisible()) return l->text().toStdString();
        return std::string();
    };
    ui.msg("начало");
    EXPECT_EQ(shown(), "начало") << "the first text is shown at once";
    for (int n = 1; n <= 2000; ++n) ui.msg(n);
    // Lets the event loop run, so that a repaint still due can bring up the last text.
    QTest::qWait(200);
    EXPECT_EQ(shown(), "2000");
    const auto lines = trace_lines(s / "trace.txt");
    // The first text and the 2000 counts make 2001 lines, so count n stands at index n.
    ASSERT_EQ(lines.size(), 2001u);
    EXPECT_EQ(lines[1], (std::vector<std::string>{lines[1][0], "msg", "1"}));
    EXPECT_EQ(lines.back(), (std::vector<std::string>{lines.back()[0], "msg", "2000"}));

    // A box ends the status window; a later timer does not bring it back.
    ui.msg("ещё");
    // The second text follows at once, so its repaint may still be pending when the box ends the
    // status window. The wait after the box gives such a timer time to fire.
    ui.msg("и ещё");
    ui.message_box({"ВВЕДЕНО", "", Icon::information, Buttons::ok, false, 100});
    QTest::qWait(100);
    EXPECT_EQ(shown(), "");
}
