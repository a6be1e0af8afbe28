/*
 * Runs whole editions from the login window to the main window and out, with the user played by
 * queued steps. A test builds a Workstation, queues with when_waiting what is done at each wait
 * for input, then calls run_edition, which works through the steps in order; the queue must
 * therefore be filled first. Afterwards the session's app values, the boxes and messages kept by
 * the test ui, and the log file show what happened. The last test calls press_ok directly, without
 * a window.
 */
#include "identification/login_log.h"
#include "identification/windows.h"

#include "startup/test_installation.h"
#include "fund/main_window.h"
#include "lpu/main_windows.h"
#include "platform/form.h"
#include "platform/test_ui.h"
#include "smo/main_window.h"
#include "startup/frame.h"
#include "xbase/code_page.h"
#include "xbase/scratch.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace startup;

namespace {

// Member order matters: folders is built from s, and session, declared last, is destroyed before
// the ui, clock and folders it was given.
struct Workstation {
    Scratch s;
    platform::TestUi ui;
    // 14:05:09 on 10 February 2020, which the log writes as 10.02.20 02:05:09 PM.
    platform::FixedClock clock{{{2020, 2, 10}, 14, 5, 9}};
    Folders folders = make_test_installation(s);
    std::unique_ptr<Session> session;

    explicit Workstation(const char* program) {
        session = std::make_unique<Session>(ui, clock, folders, *find_edition(program));
        identification::register_windows(*session);
        lpu::register_main_windows(*session);
        smo::register_main_window(*session);
        fund::register_main_window(*session);
    }
    // Copies of one window name are counted from 0. The window has to be open at the moment of the
    // call, so the calls sit inside queued steps.
    platform::Form& window(const char* name, std::size_t copy = 0) {
        return *static_cast<platform::Form*>(session->windows.open_windows(name).at(copy));
    }
    std::string log() const { return read_file(folders.database / identification::log_file_name); }
};

void type_into(QLineEdit* box, const std::string& text) {
    // Selecting first makes the keys replace a preset login: CMO058 typed into a box that holds
    // CMO060 would otherwise be added to it.
    box->selectAll();
    QTest::keyClicks(box, QString::fromStdString(text));
}

void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

// Types a login into the identification window and presses "ОК".
void log_in(Workstation& r, const char* window, const char* login, const char* password) {
    platform::Form& w = r.window(window);
    // The login box of passin_smo_tfoms is read-only and keeps its preset ТФОМС, so the login
    // argument is ignored there.
    if (!w.box("login")->isReadOnly()) type_into(w.box("login"), login);
    type_into(w.box("password"), password);
    click(w.button("ok"));
}

// The log is compared byte for byte in code page 1251. The result is dereferenced unchecked, so
// the text must be encodable.
std::string cp1251(const std::string& s) { return *xbase::encode(xbase::CodePage::cp1251, s); }

}  // namespace

TEST(Identification, AMedicalOrganisationRunsFromItsLoginToItsMainWindowAndOut) {
    Workstation r("pr_zor_eve");
    r.ui.when_waiting([&] { log_in(r, "kontr_lpu", "  LPU003 ", "demo-lpu-003"); });
    r.ui.when_waiting([&] {
        platform::Form& main = r.window("zor_eve");
        EXPECT_EQ(main.box("naim0")->text().toStdString(), "ГБУЗ «Поликлиника № 3»");
        EXPECT_EQ(main.box("kod_fil")->text().toStdString(), "WW");
        click(main.button("exit"));
    });
    run_edition(*r.session);
    const AppState& a = r.session->app;
    EXPECT_EQ(a.par0, 1);
    EXPECT_EQ(a.kod0, "p3");
    EXPECT_EQ(a.naim_fil, "ТФОМС населения Заречной области");
    EXPECT_EQ(r.ui.opened(), (std::vector<std::string>{"kontr_lpu", "zor_eve"}));
    EXPECT_EQ(r.ui.boxes().back().text, "ВЫХОД ИЗ МАКЕТА!!!");
    EXPECT_EQ(r.log(), cp1251("10.02.20 02:05:09 PM - Запуск программы") + "\r\n");
    // Neither login code nor password reaches the log.
    EXPECT_EQ(r.log().find("LPU003"), std::string::npos);
}

TEST(Identification, ARefusedLoginIsLoggedTwiceAndTheCloseBoxNotAtAll) {
    Workstation r("pr_zor_eve");
    // This line must survive the run, which shows that the log is appended to.
    write_file(r.folders.database / identification::log_file_name, "earlier line\r\n");
    r.ui.when_waiting([&] { log_in(r, "kontr_lpu", "LPU003", "demo-lpu-001"); });
    run_edition(*r.session);
    EXPECT_EQ(r.session->app.par0, 0);
    ASSERT_GE(r.ui.boxes().size(), 2u);
    EXPECT_EQ(r.ui.boxes()[0].text, "Пароль или имя пользователя не зарегистрировано !");
    EXPECT_EQ(r.ui.boxes()[0].title, "Нарушение");
    EXPECT_EQ(r.ui.boxes()[0].icon, platform::Icon::stop);
    // The start line is written for a refused login too; both lines carry one time because the
    // clock is fixed.
    EXPECT_EQ(r.log(), "earlier line\r\n" + cp1251("10.02.20 02:05:09 PM - Запуск программы") + "\r\n" +
                           cp1251("10.02.20 02:05:09 PM - Ошибочный пароль") + "\r\n");
    EXPECT_EQ(r.ui.opened(), std::vector<std::string>{"kontr_lpu"});

    // Closing the window without an attempt leaves par0 at 0 like a refusal, but creates no log
    // file.
    Workstation closed("pr_zor_eve");
    closed.ui.when_waiting([&] { closed.window("kontr_lpu").close(); });
    run_edition(*closed.session);
    EXPECT_EQ(closed.session->app.par0, 0);
    EXPECT_FALSE(fs::exists(closed.folders.database / identification::log_file_name));
    EXPECT_EQ(closed.ui.boxes().size(), 1u);  // the farewell alone
}

TEST(Identification, EachWindowSetsWhatItsAccountsGive) {
    struct Case {
        const char *program, *window, *login, *password, *kod0;
        int par0;
        bool postal;
        const char* preset;  // the login box as the window opens
    } cases[] = {
        {"pr_oms_smo", "passin_smo", "CMO058", "demo-smo-058", "58", 1, true, "CMO060"},
        {"pr_oms_foms", "passin_smo_tfoms", "", "12345", "WW", 2, false, "ТФОМС"},
        {"pr_zor_eve_foms", "passin_lpu", "LPU101", "demo-lpu-101", "01", 1, false, "LPU001"},
        {"pr_zor_eve_kor", "kontr_lpu", "LPU001", "demo-lpu-001", "01", 1, false, "LPU001"},
    };
    for (const Case& c : cases) {
        Workstation r(c.program);
        r.ui.when_waiting([&] {
            EXPECT_EQ(r.window(c.window).box("login")->text().toStdString(), c.preset) << c.window;
            EXPECT_EQ(r.window(c.window).box("login")->isReadOnly(), std::string(c.window) == "passin_smo_tfoms");
            log_in(r, c.window, c.login, c.password);
        });
        // The second wait is the main window's; ending the loop there finishes the run without its
        // exit button.
        r.ui.when_waiting([&] { r.session->ui.end_event_loop(); });
        run_edition(*r.session);
        EXPECT_EQ(r.session->app.par0, c.par0) << c.window;
        EXPECT_EQ(r.session->app.kod0, c.kod0) << c.window;
        // A single blank in adrpoh means that the account gave no postal address, as in the three
        // cases besides passin_smo.
        EXPECT_EQ(r.session->app.adrpoh != " ", c.postal) << c.window;
        EXPECT_EQ(r.ui.opened().size(), 2u) << c.window;
    }
}

TEST(Identification, RecipientsAreChosenBeforeTheLoginAndAgainFromTheMainWindow) {
    Workstation r("pr_zor_eve");
    r.ui.when_waiting([&] {
        QButtonGroup* g = r.window("kontr_lpu").option_group("recipient");
        EXPECT_EQ(g->buttons().size(), 9);
        EXPECT_TRUE(g->button(0)->isChecked());
        // Buttons are numbered from 0, so 6 is the seventh row: code 64 here, 55 in kontr_lpu0.
        g->button(6)->click();
        EXPECT_EQ(r.session->app.kod_fil, "64");
        EXPECT_EQ(g->button(6)->toolTip().toStdString(), "Код 64");
        log_in(r, "kontr_lpu", "LPU001", "demo-lpu-001");
    });
    r.ui.when_waiting([&] {
        platform::Form& main = r.window("zor_eve");
        EXPECT_EQ(main.box("kod_fil")->text().toStdString(), "64");
        click(main.button("menu"));
        // The choice window starts on the fund again, and its row 7 is 55.
        EXPECT_EQ(r.session->app.kod_fil, "WW");
        EXPECT_EQ(main.box("kod_fil")->text().toStdString(), "WW");
        QButtonGroup* g = r.window("kontr_lpu0").option_group("recipient");
        g->button(6)->click();
        EXPECT_EQ(r.session->app.kod_fil, "55");
        // The main window beneath shows it at once, without "ОК".
        EXPECT_EQ(main.box("kod_fil")->text().toStdString(), "55");
        g->button(1)->click();
        EXPECT_EQ(r.session->app.naim_fil, "СМК «Надёжность»");
        // Each press of ОК opens another main window and leaves the choice window open, so zor_eve
        // goes from 1 copy to 3.
        click(r.window("kontr_lpu0").button("ok"));
        click(r.window("kontr_lpu0").button("ok"));
        EXPECT_EQ(r.session->windows.open_windows("zor_eve").size(), 3u);
        // Its close box ends the run.
        r.window("kontr_lpu0").close();
    });
    run_edition(*r.session);
    EXPECT_EQ(r.ui.boxes().back().text, "ВЫХОД ИЗ МАКЕТА!!!");
}

TEST(Identification, AnAccountTableThatBecameUnreadableIsNamed) {
    Workstation r("pr_zor_eve");
    r.ui.when_waiting([&] {
        // Spoilt only after the login window is up, so the error comes from the reading done at
        // the press of ОК.
        write_file(r.folders.program / "kontr_lpu.accounts", "garbage\n");
        log_in(r, "kontr_lpu", "LPU001", "demo-lpu-001");
    });
    run_edition(*r.session);
    EXPECT_EQ(r.session->app.par0, 0);
    ASSERT_GE(r.ui.boxes().size(), 1u);
    EXPECT_EQ(r.ui.boxes()[0].text.rfind("ОШИБКА В ТАБЛИЦЕ ПОЛЬЗОВАТЕЛЕЙ: ", 0), 0u) << r.ui.boxes()[0].text;
    // A broken table must not pass for a wrong password, whose box has this title.
    for (const auto& b : r.ui.boxes()) EXPECT_NE(b.title, "Нарушение");

    // With the file gone at the start no window step is queued: the run ends after one box,
    // without even the farewell.
    Workstation missing("pr_oms_smo");
    fs::remove(missing.folders.program / "passin_smo.accounts");
    run_edition(*missing.session);
    ASSERT_EQ(missing.ui.boxes().size(), 1u);
    EXPECT_EQ(missing.ui.boxes()[0].text, "НЕТ ТАБЛИЦЫ ПОЛЬЗОВАТЕЛЕЙ: " + (missing.folders.program / "passin_smo.accounts").string());
    EXPECT_TRUE(missing.ui.msgs().empty());  // before anything is prepared
}

TEST(Identification, ALogThatCannotBeOpenedIsSaidAndTheLoginGoesOn) {
    Workstation r("pr_zor_eve");
    fs::create_directories(r.folders.database / identification::log_file_name);  // a folder in its place
    r.ui.when_waiting([&] { log_in(r, "kontr_lpu", "LPU002", "demo-lpu-002"); });
    r.ui.when_waiting([&] { r.session->ui.end_event_loop(); });
    run_edition(*r.session);
    EXPECT_EQ(r.session->app.par0, 1);
    // A message, not a box, tells of the log, and par0 still takes the account's outcome 1.
    EXPECT_EQ(r.ui.msgs().back(), "НЕ ОТКРЫТ ЖУРНАЛ ВХОДА: " + (r.folders.database / "EnterLg.log").string());
}

TEST(Identification, TheFundWindowThatNoEditionOpensStillIdentifies) {
    Workstation r("pr_oms_foms");
    // run_edition is not called here, so the folder is set by hand before the press.
    r.session->current_folder = r.folders.database;
    identification::press_ok(*r.session, "passin_lpu_tfoms", "ТФОМС", "12345");
    EXPECT_EQ(r.session->app.par0, 2);
    EXPECT_EQ(r.session->app.kod0, "00001");
    identification::press_ok(*r.session, "passin_lpu_tfoms", "ТФОМС", "54321");
    // par0 alone tells a refusal: it falls from 2 to 0 while kod0 keeps the code of the last
    // accepted login.
    EXPECT_EQ(r.session->app.par0, 0);
    EXPECT_EQ(r.session->app.kod0, "00001");  // a refusal leaves the last values
}
