// The insurer's main window oms_smo: the period of each button, "РАСЧЕТ
// СМО", the closed buttons, the list reset, the prints, and the load and
// unload through real packages.
#include "insurer_fixture.h"

#include "lpu/main_windows.h"
#include "startup/settings_record.h"

#include <QLineEdit>

namespace {

using xbase::Decimal;

}  // namespace

// Each button takes the period from the boxes and checks it with its own
// lower year bound; a refusal changes no table.
TEST(InsurerWindow, EachButtonChecksThePeriodWithItsOwnBound) {
    struct Case {
        const char* button;
        const char* god;
        const char* kvart;
        const char* mes;
        const char* refusal;  // nullptr: the period passes
    } cases[] = {
        {"raschet_smo", "2016", "3", "8", "Даннный период не подлежит просмотру: "},
        {"raschet_smo", "2015", "1", "1", "Неправильно задан год:"},
        {"raschet_smo", "2016", "3", "7", nullptr},
        {"raschet_lpu", "2014", "1", "1", "Неправильно задан год:"},
        {"raschet_lpu", "2015", "5", "1", "Неправильно задан квартал:"},
        {"raschet_lpu", "2015", "1", "13", "Неправильно задан месяц:"},
        {"raschet_lpu", "2015", "2", "1", "Неправильно задано соответствие месяц-квартал:"},
        {"raschet_lpu", "2015", "1", "1", nullptr},
        {"load", "2012", "1", "1", "Неправильно задан год:"},
        {"load", "2013", "1", "1", nullptr},
        {"unload", "2012", "1", "1", "Неправильно задан год:"},
        {"reset_list", "2010", "1", "1", "Неправильно задан год:"},
        {"reset_list", "2011", "1", "1", nullptr},
    };
    for (const Case& c : cases) {
        Insurer i;
        i.received_report("01", 100, "58", "20151 1 ");
        i.on_row("02");
        db::set_submission_mark(i.area(7), "0 ", "2020", "1 ", "1 ", {2020, 2, 1});
        i.area(7).flush();
        i.area(23).append_blank();
        i.open_main();
        i.app().kod_fil = "60";
        i.type_period(c.god, c.kvart, c.mes);
        i.click(c.button);
        const std::string what = std::string(c.button) + " " + c.god + "/" + c.kvart + "/" + c.mes;
        const auto stops = i.stop_texts();
        if (c.refusal) {
            ASSERT_FALSE(stops.empty()) << what;
            EXPECT_EQ(stops.front(), c.refusal) << what;
            EXPECT_EQ(i.mark("02"), "+|0 |20201 1 ") << what;
            EXPECT_EQ(i.area(23).record_count(), 1u) << what;
            EXPECT_TRUE(i.ui.opened().empty()) << what;
        } else {
            for (const std::string& t : stops) EXPECT_EQ(t.find("Неправильно"), std::string::npos) << what << ": " << t;
        }
        // The period of the boxes is the current one.
        EXPECT_EQ(i.app().god0, c.god) << what;
        if (std::string(c.button) == "raschet_lpu" || std::string(c.button) == "reset_list") {
            EXPECT_EQ(i.app().kod_fil, "58") << what;
        }
    }
}

TEST(InsurerWindow, RaschetSmoPreparesTheInsurersReportOfThePeriod) {
    Insurer i;
    i.stored_n2(1, "58", "str_01_3", 100);
    i.stored_n2(1, "58", "str_01_3", 200);  // two records of the key: both copied
    i.stored_n2(1, "60", "str_01_3", 300);  // another insurer's
    i.stored_n2(3, "58", "str_29_3", 400);
    i.area(1).append_blank();
    i.area(23).append_blank();
    i.open_main();
    i.type_period("2020", "1", "1");
    i.click("raschet_smo");
    ASSERT_EQ(i.area(1).record_count(), 2u);
    EXPECT_EQ(i.area(1).record(1).number("str_01_3") + i.area(1).record(2).number("str_01_3"), Decimal(300, 2));
    ASSERT_EQ(i.area(2).record_count(), 1u);  // nothing stored: one blank keyed record
    const xbase::Record blank = i.area(2).record(1);
    EXPECT_EQ(blank.text("lpu_cod") + blank.text("god_0") + blank.text("kvart") + blank.text("mes_0"), "5820201 1 ");
    EXPECT_EQ(blank.date("data_ras"), (xbase::Date{2020, 2, 10}));
    EXPECT_EQ(blank.raw("str_19_4"), "            0.00");
    EXPECT_EQ(i.area(3).record(1).number("str_29_3"), Decimal(400, 2));
    EXPECT_EQ(i.area(23).record_count(), 0u);
    i.area(16).go_top();
    EXPECT_EQ(xbase::trim(i.area(16).text("per_1")), "Формирование формы №2 ОМС");
    EXPECT_EQ(i.session->areas.selected(), 1);
    EXPECT_TRUE(i.ui.boxes().empty()) << i.last_box();
    EXPECT_TRUE(i.is_open("form_smo_01_146"));
}

TEST(InsurerWindow, TheClosedButtonsOnlySaySo) {
    struct Case {
        const char* button;
        const char* text;
        int timeout_ms;
    } cases[] = {{"to_archive", "ВРЕМЕННО ЗАКРЫТО !!! ", 1000},
                 {"from_archive", "ВРЕМЕННО ЗАКРЫТО !!! ", 1000},
                 {"view_archive", "ВРЕМЕННО ЗАКРЫТО !!! ", 1000},
                 {"correct_2", "ВРЕМЕННО ЗАКРЫТО !!!!!!", 0},
                 {"correct_3", "ВРЕМЕННО ЗАКРЫТО !!!!!!", 0}};
    for (const Case& c : cases) {
        Insurer i;
        i.open_main();
        i.type_period("2019", "2", "5");
        i.click(c.button);
        ASSERT_EQ(i.ui.boxes().size(), 1u) << c.button;
        EXPECT_EQ(i.last_box(), c.text) << c.button;
        EXPECT_EQ(i.ui.boxes().back().timeout_ms, c.timeout_ms) << c.button;
        EXPECT_EQ(i.ui.boxes().back().title, "ВНИМАНИЕ !!!!!") << c.button;
        EXPECT_EQ(i.app().god0, "2020") << c.button;  // the period is not even taken
    }
}

TEST(InsurerWindow, TheListResetAsksForRaschetLpuNext) {
    Insurer i;
    i.received_report("01");
    i.open_main();
    i.click("raschet_lpu");
    ASSERT_EQ(i.area(11).record_count(), 1u);
    i.ui.clear();
    i.app().naim0 = "ГБУЗ «Городская поликлиника № 1»";  // as a register leaves it
    i.session->current_folder = i.folders.database / "INP";
    i.click("reset_list");
    EXPECT_EQ(i.last_box(), "Нажмите кл. 'РАСЧЕТ ЛПУ'");
    EXPECT_EQ(i.ui.boxes().back().title, "ВНИМАНИЕ !!!ЗАПРОС ОБРАБОТАН !!");
    EXPECT_EQ(i.ui.boxes().back().timeout_ms, 0);
    EXPECT_EQ(i.mark("01"), "-|  |        ");
    EXPECT_EQ(i.area(11).record_count(), 0u);
    EXPECT_EQ(i.app().naim_fil, "ГБУЗ «Городская поликлиника № 1»");
    EXPECT_EQ(i.app().kod0, "58");
    EXPECT_EQ(i.session->current_folder, i.folders.database);
}

// The header of a print names whose figures it shows, whatever the last
// operation left in lpuname.
TEST(InsurerWindow, ThePrintsNameTheOrganisationOfTheirFigures) {
    Insurer i;
    i.received(1, "01", {{"str_01_3", 123456}});
    i.received(2, "01");
    i.received(3, "01");
    i.stored_n2(1, "58", "str_01_3", 765432);
    i.open_main();
    i.click("raschet_lpu");
    i.click("raschet_smo");
    i.app().lpuname = "ГБУЗ «Детская городская больница № 2»";  // as a load leaves it
    i.ui.clear();
    i.click("form1");
    EXPECT_EQ(i.ui.previews(), (std::vector<std::string>{"forma_lpu_01_smo", "forma_lpu_02_146W", "forma_lpu_03_W"}));
    std::string text = i.ui.report_texts().at(0);
    EXPECT_NE(text.find(fund_full_name), std::string::npos) << text;
    EXPECT_NE(text.find("1234.56"), std::string::npos) << text;
    i.ui.clear();
    i.click("form2");
    EXPECT_EQ(i.ui.previews(), (std::vector<std::string>{"forma_smo_01_146", "forma_smo_02_146W", "forma_smo_03"}));
    text = i.ui.report_texts().at(0);
    EXPECT_NE(text.find(insurer_name), std::string::npos) << text;
    EXPECT_NE(text.find("7654.32"), std::string::npos) << text;
    EXPECT_NE(text.find("Остаток целевых средств"), std::string::npos) << text;
    for (const std::string& t : i.ui.report_texts()) EXPECT_EQ(t.find("Детская"), std::string::npos);
}

// Before "РАСЧЕТ ЛПУ" or "РАСЧЕТ СМО" the working tables hold no report: the
// prints name the insurer with its postal address, not the organisation
// that the last load named.
TEST(InsurerWindow, PrintsOverEmptyWorkingTablesNameTheInsurer) {
    Insurer i;
    i.open_main();
    for (const char* button : {"form2", "form1"}) {
        i.app().lpuname = "ГБУЗ «Детская городская больница № 2»";  // as a load leaves them
        i.app().adrpoh = "440002, г. Заречный, ул. Ленина, д. 2";
        i.ui.clear();
        i.click(button);
        EXPECT_EQ(i.app().lpuname, insurer_name) << button;
        EXPECT_EQ(i.app().adrpoh, "440000, г. Заречный, а/я 58") << button;
        const std::string text = i.ui.report_texts().at(0);
        EXPECT_NE(text.find(insurer_name), std::string::npos) << text;
        EXPECT_EQ(text.find("Ленина"), std::string::npos) << text;
    }
}

// A medical organisation's edition packs its report for the insurer; the
// insurer loads it, totals it, and unloads its own report for the fund,
// which the fund's loader takes.
TEST(InsurerWindow, APackageGoesFromTheOrganisationThroughTheInsurerToTheFund) {
    Edition lpu("pr_zor_eve");
    lpu::register_main_windows(*lpu.session);
    exchange::register_exchange(*lpu.session);
    lpu.app().kod0 = "01";
    lpu.app().kod_fil = "58";
    lpu.app().naim_fil = "СМК «Надёжность»";
    lpu.session->windows.open("zor_eve");
    auto* zor_eve = static_cast<platform::Form*>(lpu.session->windows.open_windows("zor_eve").at(0));
    Edition::press(*zor_eve, "РАСЧЕТ");
    ASSERT_EQ(lpu.area(1).record_count(), 1u) << testing::PrintToString(lpu.box_texts());
    lpu.area(1).replace("str_01_3", Decimal(4200050, 2));
    lpu.area(1).flush();
    const fs::path carried = lpu.scratch.dir / "carried";
    fs::create_directories(carried);
    lpu.ui.choose_next(carried);
    Edition::press(*zor_eve, "ВЫГР. в СМО\\ТФОМС");
    ASSERT_TRUE(fs::exists(carried / "OMS_58_01.ZIP")) << testing::PrintToString(lpu.box_texts());

    Insurer i;
    i.open_main();
    i.ui.choose_next(carried / "OMS_58_01.ZIP");
    i.click("load");
    EXPECT_EQ(i.last_box(), "ЗАПРОС ОБРАБОТАН УСПЕШНО:") << testing::PrintToString(i.box_texts());
    ASSERT_EQ(i.area(14).record_count(), 1u);
    EXPECT_EQ(i.area(14).record(1).text("smo") + i.area(14).record(1).text("lpu_cod"), "5801");
    EXPECT_EQ(i.mark("01"), "+|0 |20201 1 ");
    // The header of the report names the sender; the window the insurer.
    EXPECT_EQ(i.app().lpuname, "ГБУЗ «Городская поликлиника № 1»");
    EXPECT_EQ(i.app().naim0, insurer_name);
    EXPECT_EQ(i.app().adr0, insurer_address);
    i.click("raschet_lpu");
    EXPECT_EQ(i.area(11).record(1).number("str_01_3"), Decimal(4200050, 2));
    EXPECT_EQ(i.app().naim_fil, insurer_name);

    // The unload wants a report N-2 of the shown period first.
    i.ui.clear();
    i.click("unload");
    EXPECT_EQ(i.box_texts(), (std::vector<std::string>{"ВНАЧАЛЕ УБЕДИТЕСЬ В ПРАВИЛЬНОСТИ ДАННЫХ,НАЖМИТЕ КЛ. 'РАСЧЕТ' С ЭКРАНА ",
                                                       "НЕСООТВЕТСТВИЕ ДАННЫХ С ЭКРАНА И БД. "}));
    EXPECT_EQ(i.ui.boxes().front().timeout_ms, 3000);
    i.click("raschet_smo");
    i.area(1).replace("str_05_3", Decimal(990000, 2));
    i.area(1).flush();
    const fs::path to_fund = i.scratch.dir / "to_fund";
    fs::create_directories(to_fund);
    i.ui.choose_next(to_fund);
    i.click("unload");
    ASSERT_TRUE(fs::exists(to_fund / "OMS_088_058.ZIP")) << testing::PrintToString(i.box_texts());

    Insurer fund(nullptr, "pr_oms_foms", "WW");
    EXPECT_TRUE(fund.take_in(to_fund / "OMS_088_058.ZIP"));
    ASSERT_EQ(fund.area(4).record_count(), 1u) << testing::PrintToString(fund.box_texts());
    EXPECT_EQ(fund.area(4).record(1).text("lpu_cod"), "58");
    EXPECT_EQ(fund.area(4).record(1).number("str_05_3"), Decimal(990000, 2));
}
