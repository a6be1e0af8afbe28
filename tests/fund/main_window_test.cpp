// The fund's main window foms_oms_smo: its period check on every button
// that has one and the warnings of its month boxes, the loads with the
// one-period test, the prints, kod0 and kod_fil, and the way out.
#include "fund_fixture.h"

#include "exchange/report_tables.h"
#include "startup/settings_record.h"

#include <QLineEdit>

namespace {

using xbase::Decimal;

bool asked_for_a_file(const platform::TestUi& ui) {
    for (const auto& e : ui.events())
        if (e.kind == "dialog") return true;
    return false;
}

// Where the last file dialog opened.
fs::path dialog_start(const platform::TestUi& ui) {
    fs::path start;
    for (const auto& e : ui.events())
        if (e.kind == "dialog") start = e.start;
    return start;
}

// Enter in the month box, as a person presses it.
void enter_in_month(FundAtWork& f) {
    QLineEdit* box = f.main().box("mes0");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
}

}  // namespace

// Every button with the click period check refuses what the check refuses,
// and nothing else is done; Enter in the month box only warns.
TEST(FundWindow, TheButtonsCheckThePeriodAndTheMonthBoxWarns) {
    struct Case {
        const char *god, *kvart, *mes;
        const char* refusal;  // of the buttons; nullptr: passes
        const char* warning;  // of Enter; nullptr: none
    } cases[] = {
        {"2011", "1 ", "3 ", "Неправильно задан год:", nullptr},
        {"2020", "1 ", "-1", "Неправильно задано соответствие месяц-квартал:", "Неправильно задан месяц:"},
        {"2020", "4 ", "13", "Неправильно задан месяц:", "Неправильно задан месяц:"},
        {"2020", "5 ", "1 ", "Неправильно задан квартал:", "Неправильно задан квартал:"},
        {"2009", "1 ", "1 ", "Неправильно задан год:", "Неправильно задан год:"},
    };
    for (const Case& c : cases) {
        for (const char* button : {"raschet_smo", "raschet_lpu", "load_lpu", "load_smo"}) {
            FundAtWork f;
            f.received_report("01", 100, "WW");
            f.open_main();
            f.type_period(c.god, c.kvart, c.mes);
            const auto before = f.tables();
            f.click(button);
            const std::string what = std::string(button) + " " + c.god + "/" + c.kvart + "/" + c.mes;
            ASSERT_EQ(f.stop_texts(), std::vector<std::string>{c.refusal}) << what;
            EXPECT_EQ(f.ui.boxes().back().title, "ВНИМАНИЕ !!!!!") << what;
            EXPECT_FALSE(asked_for_a_file(f.ui)) << what;
            EXPECT_TRUE(f.tables() == before) << what;
            // The typed period is taken all the same.
            EXPECT_EQ(f.app().god0 + f.app().god00, std::string(c.god) + c.god) << what;
        }
        FundAtWork f;
        f.open_main();
        f.type_period(c.god, c.kvart, c.mes);
        enter_in_month(f);
        EXPECT_EQ(f.stop_texts(), c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{})
            << c.god << "/" << c.kvart << "/" << c.mes;
    }
}

// The load of a medical organisation's package refuses a working set that
// holds another period, before any file is chosen: the count and the
// latest other period, deleted records counted too.
TEST(FundWindow, TheLoadRefusesAWorkingSetOfAnotherPeriod) {
    FundAtWork f;
    for (const char* lpu : {"01", "02", "60"}) f.received(1, lpu, {}, "WW");
    f.received(1, "58", {}, "WW", "20194 12");
    f.received(1, "p3", {}, "WW", "20194 11");
    f.area(14).go_to(4);
    f.area(14).delete_record();  // deleted, not packed
    f.area(14).flush();
    f.open_main();
    f.app().kod0 = "60";
    f.type_period("2020", "1", "1");
    f.click("load_lpu");
    ASSERT_EQ(f.ui.boxes().size(), 1u);
    EXPECT_EQ(f.said().back(),
              "SOS !!! В РАЗДЕЛЕ №1,С ДРУГИМИ ПАРАМЕТРАМИ ВВОДА:(месяц,кварт,год)=  кол-во зап-й =          2 год = 2019"
              "  квартал = 4   месяц = 12 | ВНИМАНИЕ ! НЕОБХОДИМО ПЕРЕВЕСТИ ДАННЫЕ ЗАПИСИ(с др. пар.) В АРХИВ ???");
    EXPECT_FALSE(asked_for_a_file(f.ui));
    EXPECT_EQ(f.app().kod0 + f.app().kod_fil, "WWWW");
}

// A cancelled file choice still runs the loader, which refuses the empty
// path; the insurer's load runs whatever periods the insurers' set holds.
TEST(FundWindow, TheLoadsRunTheirLoadersWithTheChosenFile) {
    FundAtWork f;
    f.insurers(1, "58", {}, "20194 12");
    f.open_main();
    f.type_period("2020", "1", "1");
    f.ui.cancel_next_dialog();
    f.click("load_lpu");
    EXPECT_TRUE(asked_for_a_file(f.ui));
    EXPECT_EQ(dialog_start(f.ui), f.folders.database / "import");  // where the packages wait
    EXPECT_EQ(startup::chosen_path(*f.session), "");
    EXPECT_EQ(f.said().back(), "НЕТ НЕОБХОДИМОГО УПАКОВАННОГО ФАЙЛА ???? | ВНИМАНИЕ ! ФАЙЛА ПОД НУЖНЫМ ИМЕНЕМ НЕТ");

    f.ui.clear();
    f.ui.cancel_next_dialog();
    f.click("load_smo");
    EXPECT_TRUE(asked_for_a_file(f.ui));
    EXPECT_EQ(dialog_start(f.ui), f.folders.database / "import");
    EXPECT_EQ(f.said().back(), "НЕТ НЕОБХОДИМОГО УПАКОВАННОГО ФАЙЛА ???? | ВНИМАНИЕ ! ФАЙЛА ПОД НУЖНЫМ ИМЕНЕМ НЕТ");
}

// A month typed "03" finds the March package; the window goes on naming
// the fund, while the report header names the sender.
TEST(FundWindow, AMonthTypedWithALeadingZeroLoadsItsPackage) {
    FundAtWork f;
    Report march;
    march.mes = "3 ";
    const fs::path file = f.scratch.dir / "OMS_088_01.ZIP";
    exchange::write_zip(file, march.members(f.scratch.dir / "tables"), exchange::Encryption::aes256, "demo");
    f.open_main();
    f.type_period("2020", "1", "03");
    f.ui.choose_next(file);
    f.click("load_lpu");
    EXPECT_EQ(f.said().back(), "ЗАПРОС ОБРАБОТАН УСПЕШНО: | ВНИМАНИЕ!!!ДАННОЕ ЛПУ ВВЕДЕНО В БД ТФОМС ")
        << testing::PrintToString(f.said());
    EXPECT_EQ(f.keys(14), std::vector<std::string>{"0120201 3 "});
    EXPECT_EQ(f.app().mes00, "3 ");
    EXPECT_EQ(f.app().lpuname, "ГБУЗ «Городская поликлиника № 1»");
    EXPECT_EQ(f.app().naim0, "ТФОМС населения Заречной области");
    EXPECT_EQ(f.app().kod0, "WW");
}

// The prints show their layouts over the tables as they stand, headed by
// whose report those hold, whatever a load put into the header before.
TEST(FundWindow, ThePrintsShowTheirLayoutsOverTheTablesAsTheyStand) {
    FundAtWork f;
    f.report_into(1, "58", {}, "", "20201 1 ");
    f.report_into(11, "WW", {}, "WW", "20201 1 ");
    f.app().lpuname = "ГБУЗ «Городская поликлиника № 1»";
    f.open_main();
    f.type_period("2011", "1", "1");  // the prints check no period
    std::vector<std::string> headers;
    f.ui.clear();
    f.click("form2");
    headers.push_back(f.app().lpuname);
    f.click("form1");
    headers.push_back(f.app().lpuname);
    EXPECT_EQ(f.ui.previews(), (std::vector<std::string>{"forma_smo_01_146", "forma_smo_02_146W", "forma_smo_03",
                                                         "forma_lpu_01_146", "forma_lpu_02_146W", "forma_lpu_03_W"}));
    EXPECT_EQ(headers, (std::vector<std::string>{insurer_name, fund_full_name}));
    EXPECT_TRUE(f.stop_texts().empty()) << testing::PrintToString(f.said());
}

// Before any region total the working tables hold no report: both prints
// name the fund, not the organisation that the last load named.
TEST(FundWindow, PrintsOverEmptyWorkingTablesNameTheFund) {
    FundAtWork f;
    f.open_main();
    for (const char* button : {"form2", "form1"}) {
        f.app().lpuname = "ГБУЗ «Городская поликлиника № 1»";  // as a load leaves them
        f.app().adrpoh = "440001, г. Заречный, ул. Мира, д. 1";
        f.ui.clear();
        f.click(button);
        EXPECT_EQ(f.app().lpuname, fund_full_name) << button;
        EXPECT_EQ(f.app().adrpoh, "440000, г. Заречный, ул. Советская, д. 1") << button;
        const std::string text = f.ui.report_texts().at(0);
        EXPECT_NE(text.find(fund_full_name), std::string::npos) << text;
        EXPECT_EQ(text.find("Мира"), std::string::npos) << text;
    }
}

// kod0 shows what another window made of it until a consolidation or the
// load sets "WW" again; the window's focus copies it into kod_fil.
TEST(FundWindow, TheCodeBoxShowsKod0AndTheFocusCopiesItIntoKodFil) {
    FundAtWork f;
    f.received_report("01", 100, "WW");
    f.open_main();
    f.app().kod0 = "02";
    f.main().refresh();
    EXPECT_EQ(f.main().box("kod0")->text().toStdString(), "02");
    f.main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.main()));
    EXPECT_EQ(f.app().kod_fil, "02");
    f.type_period("2020", "1", "1");
    f.click("raschet_lpu");
    EXPECT_EQ(f.app().kod0, "WW");
    EXPECT_EQ(f.area(11).record_count(), 1u) << testing::PrintToString(f.said());
    f.main().refresh();
    EXPECT_EQ(f.main().box("kod0")->text().toStdString(), "WW");
}

TEST(FundWindow, ItsCaptionButtonsAndWayOut) {
    FundAtWork f;
    f.open_main();
    platform::Form& w = f.main();
    EXPECT_EQ(w.windowTitle().toStdString(),
              "Форма N-2(ОМС) \"Отчет о деятельности страховой медицинской организации в сфере обязательного "
              "медицинского страхования");
    std::vector<std::string> captions;
    for (const char* b : {"raschet_smo", "form2", "form1", "raschet_lpu", "load_lpu", "load_smo", "exit", "to_archive"})
        captions.push_back(w.button(b)->text().toStdString());
    EXPECT_EQ(captions, (std::vector<std::string>{"РАСЧЕТ СМО", "форма №2 ОМС ", "форма №1 ОМС", "РАСЧЕТ ЛПУ ",
                                                  "ЗАГРУЗКА ЛПУ c  ДИСКа", "ЗАГРУЗКА СМО", "ВЫХОД", "в АРХИВ ЛПУ"}));
    EXPECT_EQ(w.box("naim0")->text().toStdString(), "ТФОМС населения Заречной области");
    EXPECT_TRUE(w.box("naim0")->isReadOnly());
    EXPECT_FALSE(w.box("mes0")->isReadOnly());
    // The close box does not close it; "ВЫХОД" ends the wait.
    w.close();
    EXPECT_TRUE(f.is_open("foms_oms_smo"));
    bool ended = false;
    f.ui.when_waiting([&] {
        f.click("exit");
        ended = true;
    });
    f.ui.run_event_loop();
    EXPECT_TRUE(ended);
    EXPECT_TRUE(f.is_open("foms_oms_smo"));  // the window stays; the program ends
}
