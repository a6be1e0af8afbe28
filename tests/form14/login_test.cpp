// The form 14-Ф edition's login PassIn_f14_tfoms and its main window
// fdxv2_n14_foms, which opens the organisation's or the fund's window.
#include "fund_fixture.h"

#include "db/work_area_map.h"
#include "identification/account_table.h"
#include "identification/login_log.h"
#include "startup/frame.h"
#include "xbase/code_page.h"

#include <QLineEdit>
#include <QStyle>

namespace {

namespace fs = std::filesystem;
using namespace f14_fund;
using Strings = std::vector<std::string>;

platform::Form* open_form(Site& site, const char* name) {
    auto open = site.session->windows.open_windows(name);
    return open.empty() ? nullptr : static_cast<platform::Form*>(open.back());
}

// Typed key by key; Cyrillic, which the test's keyboard has not, put in.
void type_into(QLineEdit* box, const std::string& text) {
    box->selectAll();
    const QString q = QString::fromStdString(text);
    if (std::all_of(text.begin(), text.end(), [](char c) { return c > 0; })) QTest::keyClicks(box, q);
    else box->setText(q);
}

void log_in(Site& site, const std::string& login, const std::string& password) {
    platform::Form& w = *open_form(site, "PassIn_f14_tfoms");
    type_into(w.box("login"), login);
    type_into(w.box("password"), password);
    Site::press(w, "ОК");
}

const std::string farewell = "ВЫХОД ИЗ МАКЕТА!!!";

}  // namespace

// An organisation's login: par0 2, its register's name and address, its own
// window; "ВЫХОД" ends the run. The login is logged in the edition's folder.
TEST(Form14Login, AnOrganisationLogsInToItsOwnWindow) {
    Site site("pr_oms_smo_foms", false);
    site.ui.when_waiting([&] {
        platform::Form& login = *open_form(site, "PassIn_f14_tfoms");
        EXPECT_EQ(login.windowTitle().toStdString(), "Идентификация  пользователя");
        EXPECT_FALSE(login.box("login")->isReadOnly());
        log_in(site, " LPU002 ", "demo-lpu-002");
    });
    site.ui.when_waiting([&] {
        platform::Form* main = open_form(site, "oms_smo_0");
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->box("kod0")->text().toStdString(), "02");
        EXPECT_EQ(main->box("naim0")->text().toStdString(), "ГБУЗ «Детская городская больница № 2»");
        EXPECT_EQ(main->box("adr0")->text().toStdString(), "440011, г. Заречный, ул. Садовая, д. 5");
        Site::press(*main, "ВЫХОД");
    });
    startup::run_edition(site.s());
    EXPECT_EQ(site.app().par0, 2);
    EXPECT_EQ(site.ui.opened(), (Strings{"passin_f14_tfoms", "oms_smo_0"}));
    EXPECT_EQ(site.box_texts(), Strings{farewell});
    EXPECT_EQ(read_file(site.folders.database / identification::log_file_name),
              *xbase::encode(xbase::CodePage::cp1251, "05.10.11 09:00:00 AM - Запуск программы") + "\r\n");
}

// An account whose code the register lacks keeps the account's name and
// address.
TEST(Form14Login, ACodeTheRegisterLacksKeepsTheAccountsName) {
    Site site("pr_oms_smo_foms", false);
    identification::write_accounts(identification::account_file(site.folders.program, "PassIn_f14_tfoms"),
                                   {{"LPU077", "secret-077", "ГБУЗ «Новая»", "ул. Новая, 7", "", "77", 2}},
                                   identification::DigestCost::minimal);
    site.ui.when_waiting([&] { log_in(site, "LPU077", "secret-077"); });
    site.ui.when_waiting([&] {
        platform::Form* main = open_form(site, "oms_smo_0");
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->box("naim0")->text().toStdString(), "ГБУЗ «Новая»");
        EXPECT_EQ(main->box("adr0")->text().toStdString(), "ул. Новая, 7");
        site.s().ui.end_event_loop();
    });
    startup::run_edition(site.s());
    EXPECT_EQ(site.app().kod0, "77");
}

// The fund's login: WW named by the edition's settings, its window; after
// "ЗАПИСЬ В БД ТФОМС" (Yes or No) the window opens again with the period as
// typed, and the run goes on until "ВЫХОД".
TEST(Form14Login, TheFundsWindowOpensAgainAfterEachWriteUntilExit) {
    Site site("pr_oms_smo_foms", false);
    // A received report of 02 as the load leaves it, twice.
    auto receive = [&site] {
        const fs::path inp = site.folders.database / "INP";
        for (int n = 1; n <= 3; ++n)
            xbase::Table::create(inp / ("r_" + std::to_string(n) + "_0.dbf"), db::section_layout(db::Form::f14, n).fields(),
                                 site.s().environment)
                ->close();
        startup::open_section_copies(site.s(), inp, db::Family::r, db::area::package, "v_");
        write_report(site.s(), db::area::package, {.code = "02"});
    };
    site.ui.when_waiting([&] { log_in(site, "ТФОМС", "12345"); });
    site.ui.when_waiting([&] {
        platform::Form* main = open_form(site, "oms_smo_foms");
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->box("kod0")->text().toStdString(), "WW");
        QLineEdit* name = main->box("naim0");
        EXPECT_EQ(name->text().toStdString(), "Территориальный фонд обязательного медицинского страхования Заречной области");
        // Shown whole, not cut at the box's edge.
        const int margins = 2 * (name->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2);
        EXPECT_LE(name->fontMetrics().horizontalAdvance(name->text()) + margins, name->width());
        EXPECT_EQ(main->box("adr0")->text().toStdString(), "440000, г. Заречный, ул. Советская, д. 1");
        QLineEdit* month = main->box("mes0");
        type_into(month, "8 ");
        QTest::keyClick(month, Qt::Key_Return);
        receive();
        site.ui.answer_next(platform::Answer::yes);
        Site::press(*main, "ЗАПИСЬ В БД ТФОМС");
        platform::Form* again = open_form(site, "oms_smo_foms");
        ASSERT_NE(again, nullptr);
        EXPECT_NE(again, main);
        EXPECT_EQ(again->box("mes0")->text().toStdString(), "8 ");
        EXPECT_EQ(again->box("kod0")->text().toStdString(), "WW");  // the fund's own, not the written organisation's
        receive();
        site.ui.answer_next(platform::Answer::no);
        Site::press(*again, "ЗАПИСЬ В БД ТФОМС");
        platform::Form* third = open_form(site, "oms_smo_foms");
        ASSERT_NE(third, nullptr);
        EXPECT_EQ(site.s().windows.open_windows("oms_smo_foms").size(), 1u);
        Site::press(*third, "ВЫХОД");
    });
    startup::run_edition(site.s());
    EXPECT_EQ(site.app().par0, 2);
    EXPECT_EQ(site.area(5).record_count(), 2u);  // the demo's 01 and the received 02
    const Strings said = site.box_texts();
    EXPECT_EQ(said.back(), farewell);
    EXPECT_NE(std::find(said.begin(), said.end(), " ДАННОЕ ЛПУ НЕ ВВЕДЕНО В БД ТФОМС"), said.end());
    EXPECT_EQ(site.ui.opened(), (Strings{"passin_f14_tfoms", "oms_smo_foms", "oms_smo_foms", "oms_smo_foms"}));
}

// A wrong password and a closed login end the run after the farewell; no
// main window opens.
TEST(Form14Login, ARefusedOrClosedLoginEndsTheRun) {
    Site refused("pr_oms_smo_foms", false);
    refused.ui.when_waiting([&] { log_in(refused, "ТФОМС", "54321"); });
    startup::run_edition(refused.s());
    EXPECT_EQ(refused.app().par0, 0);
    EXPECT_EQ(refused.box_texts(), (Strings{"Пароль или имя пользователя не зарегистрировано !", farewell}));
    EXPECT_EQ(refused.ui.opened(), Strings{"passin_f14_tfoms"});

    Site closed("pr_oms_smo_foms", false);
    closed.ui.when_waiting([&] { open_form(closed, "PassIn_f14_tfoms")->close(); });
    startup::run_edition(closed.s());
    EXPECT_EQ(closed.box_texts(), Strings{farewell});
    EXPECT_FALSE(fs::exists(closed.folders.database / identification::log_file_name));
}

// Its accounts are read at start: an account of outcome 1 would log in to
// no window, so the table is refused before anything is prepared.
TEST(Form14Login, AnAccountTableOfAnotherOutcomeStopsTheStart) {
    Site site("pr_oms_smo_foms", false);
    const fs::path file = identification::account_file(site.folders.program, "PassIn_f14_tfoms");
    identification::write_accounts(file,
                                   {{"ТФОМС", "12345", "Фонд", "", "", "WW", 2}, {"LPU001", "demo-lpu-001", "ЛПУ", "", "", "01", 1}},
                                   identification::DigestCost::minimal);
    startup::run_edition(site.s());
    EXPECT_EQ(site.box_texts(), Strings{"ОШИБКА В ТАБЛИЦЕ ПОЛЬЗОВАТЕЛЕЙ: " + file.string() + "\nПОЛЬЗОВАТЕЛЬ № 2: ИСХОД ДОЛЖЕН БЫТЬ 2"});
    EXPECT_TRUE(site.ui.msgs().empty());
    EXPECT_TRUE(site.ui.opened().empty());

    Site missing("pr_oms_smo_foms", false);
    fs::remove(identification::account_file(missing.folders.program, "PassIn_f14_tfoms"));
    startup::run_edition(missing.s());
    EXPECT_EQ(missing.box_texts(),
              Strings{"НЕТ ТАБЛИЦЫ ПОЛЬЗОВАТЕЛЕЙ: " + identification::account_file(missing.folders.program, "PassIn_f14_tfoms").string()});
}
