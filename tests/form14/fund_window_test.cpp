/*
 * Drives the fund's form 14 window as a user would, with typed periods, Enter and button presses,
 * and checks the captions, message boxes, application state and opened windows that follow. Each
 * test builds its own Site, whose ui stands in for the user: answers to dialogs and modal windows
 * are queued before the press that needs them, and box texts are collected until cleared. Table
 * snapshots taken before and after a press show that a refused or cancelled action left the
 * records as they were. The last two tests go on into the register window opened from the list
 * button.
 */
#include "fund_fixture.h"

#include "form14/oms_smo_foms.h"

#include "xbase/text.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>

namespace {

using namespace f14_fund;
using Strings = std::vector<std::string>;

platform::Form& fund_window(Site& site) { return *static_cast<platform::Form*>(site.session->windows.open("oms_smo_foms")); }

// Selecting the old text first makes the keystrokes replace it instead of adding to it.
void type(platform::Form& w, const char* box, const char* text) {
    QLineEdit* e = w.box(box);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, QString::fromUtf8(text));
}

// Sends no Enter, so a caller that wants the month box's check must press the key itself.
// One-digit quarters and months are passed with a trailing space, as the tables store them.
void set_period(platform::Form& w, const char* god, const char* kvart, const char* mes) {
    type(w, "god0", god);
    type(w, "kvart0", kvart);
    type(w, "mes0", mes);
}

}  // namespace

TEST(Form14FundWindow, ShowsItsCaptionBoxesAndButtons) {
    Site site;
    platform::Form& w = fund_window(site);
    EXPECT_EQ(w.windowTitle().toStdString(),
              "Форма N-1(ОМС) \"Отчет о деятельности медицинской организации в сфере обязательного медицинского страхования");
    Strings captions;
    for (QPushButton* b : w.findChildren<QPushButton*>()) captions.push_back(b->text().toStdString());
    // Captions are matched exactly, inner and outer spaces included, because presses find buttons
    // by the same strings. Further buttons on the window would not fail this loop.
    for (const char* c : {"ФОРМИРОВАНИЕ", "ВЫХОД", "Печать ч.№1", "Печать ч.№2", "Просмотр", "ЗАГРУЗКА ЛПУ c  ДИСКа",
                          "ВЫГРУЗКА ЛПУ на ДИСК ", " СПИСОК ЛПУ", "в АРХИВ", "из АРХИВА", "ПРОСМ.АРХ.", "ЗАПИСЬ В БД ТФОМС"})
        EXPECT_NE(std::find(captions.begin(), captions.end(), c), captions.end()) << c;
    EXPECT_EQ(w.box("god0")->text().toStdString(), "2011");
    EXPECT_TRUE(w.box("naim0")->isReadOnly());
    EXPECT_FALSE(w.box("mes0")->isReadOnly());

    // The dead button changes nothing; ВЫХОД ends the run's wait.
    const auto before = snapshot(site.s());
    Site::press(w, "ПРОСМ.АРХ.");
    EXPECT_EQ(snapshot(site.s()), before);
    EXPECT_EQ(site.ui.boxes().size(), 0u);
    // The press has to be registered before the loop is entered, since it is what ends the wait.
    // The window itself is still open afterwards.
    site.ui.when_waiting([&] { Site::press(w, "ВЫХОД"); });
    site.s().ui.run_event_loop();
    EXPECT_TRUE(site.is_open("oms_smo_foms"));
}

// Enter in the month box warns from 2009 and sets the quarter's caption
// when the period passes; "Просмотр" checks from 2010 and sets kod0 first.
TEST(Form14FundWindow, TheMonthBoxAndTheButtonsCheckThePeriod) {
    Site site;
    platform::Form& w = fund_window(site);
    // A marker value, so the caption expected below can come just from the Enter press.
    site.app().kvr = "?";
    set_period(w, "2009", "3 ", "9 ");
    QTest::keyClick(w.box("mes0"), Qt::Key_Return);
    EXPECT_EQ(site.ui.boxes().size(), 0u);
    EXPECT_EQ(site.app().kvr, "  3 КВАРТАЛ ");
    // The same 2009 period that passed in the month box is refused here, yet kod0 is already set
    // to WW.
    Site::press(w, "Просмотр");
    EXPECT_EQ(site.box_texts(), Strings{"Неправильно задан год:"});
    EXPECT_EQ(site.app().kod0, "WW");

    site.ui.clear();
    // February belongs to quarter 1, so quarter 2 fails. The quarter caption keeps its earlier
    // value, while the month name is updated despite the refusal.
    set_period(w, "2011", "2 ", "2 ");
    QTest::keyClick(w.box("mes0"), Qt::Key_Return);
    EXPECT_EQ(site.box_texts(), Strings{"Неправильно задано соответствие месяц-квартал:"});
    EXPECT_EQ(site.app().kvr, "  3 КВАРТАЛ ");
    EXPECT_EQ(site.app().mes_2008, "Февраль");

    // Before any region total of the period.
    site.ui.clear();
    // October fits quarter 4, so Enter accepts the period and sets a half-year caption; the button
    // then stops because the tables hold nothing for it.
    set_period(w, "2011", "4 ", "10");
    QTest::keyClick(w.box("mes0"), Qt::Key_Return);
    EXPECT_EQ(site.app().kvr, " 2 ПОЛУГОДИЕ ");
    Site::press(w, "Просмотр");
    EXPECT_EQ(site.box_texts(), Strings{"НЕСООТВЕТСТВИЕ ДАННЫХ С ЭКРАНА И БД. "});
    EXPECT_EQ(site.ui.opened(), Strings{});
}

// A cancelled dialog runs neither the load nor the unload.
TEST(Form14FundWindow, ACancelledDialogRunsNothing) {
    Site site;
    platform::Form& w = fund_window(site);
    // Gives the unload a region total to work on, so that the cancelled dialog is what stops it.
    write_report(site.s(), db::area::working, {.code = "WW"});
    site.app().kod0 = "WW";
    const auto before = snapshot(site.s());
    site.ui.clear();
    site.ui.cancel_next_dialog();
    Site::press(w, "ЗАГРУЗКА ЛПУ c  ДИСКа");
    site.ui.cancel_next_dialog();
    Site::press(w, "ВЫГРУЗКА ЛПУ на ДИСК ");
    EXPECT_EQ(snapshot(site.s()), before);
    EXPECT_EQ(site.ui.programs().size(), 0u);
    EXPECT_EQ(site.box_texts(),
              (Strings{"ФАЙЛ НЕ ВЫБРАН, ЗАГРУЗКА НЕ ПРОВОДИТСЯ !!!", "НЕ ВЫБРАНА ПАПКА ДЛЯ ВЫХОДНЫХ ДАННЫХ !!!"}));
    // A completed load would have put its third section under this area with a v_ alias.
    EXPECT_EQ(site.s().areas.alias(db::area::package[3]), "anal_uhet");
}

// The register lists area 7, blank where f14_f_lpu lacks a column; its
// keys that open form N-1 reports are closed here.
TEST(Form14FundWindow, TheRegisterShowsAreaSevenWithItsKeysClosed) {
    // Preparation is put off with false, so the register can be replaced on disk and closed before
    // prepare_edition is called.
    Site site("pr_oms_smo_foms", false);
    {
        // A register of the fields this application reads, without nom_por.
        auto reg = xbase::Table::create(site.folders.database / "f14_f_lpu.dbf",
                                        {{"lpu_cod", 'C', 2, 0}, {"lpu_name", 'C', 60, 0}, {"adr_poh", 'C', 60, 0},
                                         {"ost_kon", 'N', 16, 2}, {"sdano", 'C', 1, 0}, {"ohib_0", 'C', 2, 0},
                                         {"god_0", 'C', 4, 0}, {"kvart", 'C', 2, 0}, {"mes_0", 'C', 2, 0},
                                         {"data_ras", 'D', 8, 0}, {"reg_0", 'C', 1, 0}},
                                        site.s().environment);
        for (const char* code : {"01", "02"}) {
            reg->append_blank();
            reg->replace("lpu_cod", code);
            reg->replace("sdano", "+");
        }
        reg->close();
    }
    site.prepare_edition();
    platform::Form& w = fund_window(site);
    // The checks below sit in a callback; without this flag the test would pass even if the
    // register never opened.
    bool seen = false;
    site.ui.when_modal("form_lpu_pr", [&](platform::Window& modal) {
        seen = true;
        auto& r = static_cast<platform::Form&>(modal);
        QTableWidget* grid = r.grid("register");
        ASSERT_NE(grid, nullptr);
        EXPECT_GT(grid->rowCount(), 0);
        EXPECT_EQ(grid->item(0, 0)->text().toStdString(), "01");
        EXPECT_EQ(grid->item(0, 14)->text().toStdString(), "");  // nom_por
        // A widget reports focus just while its window is active, so activation is awaited before
        // the grid is focused and sent keys.
        modal.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&modal));
        grid->setFocus();
        grid->setCurrentCell(0, 0);
        ASSERT_TRUE(grid->hasFocus());
        const auto before = snapshot(site.s());
        for (int key : {Qt::Key_F3, Qt::Key_F4, Qt::Key_F8, Qt::Key_F5}) QTest::keyClick(grid, Qt::Key(key));
        EXPECT_EQ(snapshot(site.s()), before);
        const Strings said = site.box_texts();
        EXPECT_EQ(said.size(), 4u);
        for (const std::string& t : said) EXPECT_EQ(t, "ВВОД НЕВОЗМОЖЕН т.к. НЕ ЗАДАНЫ ПАРАМЕТРЫ ВВОДА :");
        EXPECT_EQ(site.ui.previews(), Strings{});
        // A list button numbers nothing in a register without nom_por; its
        // layout says which field it misses.
        site.ui.clear();
        // Taken afresh so that this comparison covers the list button alone.
        const auto unlisted = snapshot(site.s());
        Site::press(r, "Отчет СДАЛИ:");
        EXPECT_EQ(snapshot(site.s()), unlisted);
        ASSERT_EQ(site.ui.boxes().size(), 1u);
        EXPECT_NE(site.ui.boxes()[0].text.find("no field nom_por"), std::string::npos);
        modal.close();
    });
    // Must precede the press: the callback counts exactly four boxes, one for each key.
    site.ui.clear();
    Site::press(w, " СПИСОК ЛПУ");
    EXPECT_TRUE(seen);
}

// With nom_por the list buttons number the rows and preview them from area 7.
TEST(Form14FundWindow, TheRegistersListButtonsNumberWhereTheyCan) {
    Site site;
    platform::Form& w = fund_window(site);
    site.ui.when_modal("form_lpu_pr", [&](platform::Window& modal) {
        Site::press(static_cast<platform::Form&>(modal), "Отчет НЕСДАЛИ ");
        modal.close();
    });
    site.ui.clear();
    Site::press(w, " СПИСОК ЛПУ");
    EXPECT_EQ(site.ui.previews(), Strings{"prot_ns_sbod"});
    xbase::Table& reg = site.area(7);
    // The check reads through order 2, where the first record must carry number 1.
    reg.select_order(2);
    reg.go_top();
    EXPECT_EQ(reg.number("nom_por"), Decimal::integer(1));
}
