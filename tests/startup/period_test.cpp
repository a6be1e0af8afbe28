/*
 * Checks how a start fixes the reporting period. Each case builds a Start, which sets a fixed
 * clock, the configured year and the edition's start values, then calls set_reporting_period and
 * reads year, quarter, month and caption from session.app. A refusal shows instead as a false
 * result and a box on the test screen. The last test looks at the start values alone, before any
 * period is set.
 */
#include "startup/period.h"

#include "platform/test_ui.h"

#include <gtest/gtest.h>

using namespace startup;

namespace {

// Members are built in the order they are declared, so ui and clock must stand before session,
// whose constructor is handed both.
struct Start {
    platform::TestUi ui;
    platform::FixedClock clock{{}};
    Session session;
    Start(const char* program, xbase::Date today, int year, const char* kvart = "", const char* mes = "")
        : clock({today, 10, 0, 0}), session(ui, clock, Folders::under("/nonexistent"), *find_edition(program)) {
        session.config = {year, kvart, mes};
        session.app = start_values(session.edition, year);
    }
};

}  // namespace

TEST(Period, DerivedFromTheSystemDate) {
    struct Case {
        const char* program;
        xbase::Date today;
        const char *god, *kvart, *mes, *caption;
    } cases[] = {
        {"pr_zor_eve", {2020, 1, 15}, "2019", "4 ", "12", " за декабрь 2019 года "},
        {"pr_oms_foms", {2020, 1, 1}, "2019", "4 ", "12", " за декабрь 2019 года "},
        {"pr_zor_eve", {2020, 2, 10}, "2020", "1 ", "1 ", " за январь 2020 года "},
        {"pr_oms_smo", {2020, 8, 3}, "2020", "3 ", "7 ", " за июль 2020 года "},
        {"pr_zor_eve", {2020, 9, 1}, "2020", "3 ", "8 ", " за август 2020 года "},
        {"pr_oms_smo", {2020, 9, 1}, "2020", "3 ", "8 ", "  за август 2020 года"},
        {"pr_oms_foms", {2020, 11, 30}, "2020", "4 ", "10", "  за октябрь 2020 года"},
        {"pr_zor_eve", {2020, 12, 31}, "2020", "4 ", "11", " за ноябрь 2020 года "},
    };
    for (const Case& c : cases) {
        Start r(c.program, c.today, 2020);
        ASSERT_TRUE(set_reporting_period(r.session)) << c.program;
        const AppState& a = r.session.app;
        // The parts are joined so that one comparison covers all three, for example "20194 12" for
        // December 2019.
        EXPECT_EQ(a.god0 + a.kvart0 + a.mes0, std::string(c.god) + c.kvart + c.mes) << c.program << " " << c.today.month;
        EXPECT_EQ(a.period, c.caption) << c.program << " " << c.today.month;
        EXPECT_TRUE(r.ui.boxes().empty());
    }
}

// The test is on the year of the system date, not of the month reported: 01.01.2021 would report
// December 2020, yet it is refused for 2020.
TEST(Period, ADateOutsideTheReportingYearRefusesTheStart) {
    Start r("pr_zor_eve", {2021, 1, 1}, 2020);
    EXPECT_FALSE(set_reporting_period(r.session));
    ASSERT_EQ(r.ui.boxes().size(), 1u);
    const platform::MessageBox b = r.ui.boxes()[0];
    EXPECT_EQ(b.text, "Неправильно задан период РАСЧЕТА(систем.дата):(расчет должен быть 2020 год ");
    EXPECT_EQ(b.title, "ВНИМАНИЕ !!!!!Системная Дата = 01.01.21");
    EXPECT_EQ(b.icon, platform::Icon::stop);
    EXPECT_EQ(b.timeout_ms, 0);
}

// The clock stands in 2026 and has no say here; year, quarter and month come out as they were
// configured.
TEST(Period, FixedEditionsStartOnTheirPeriodWhateverTheDate) {
    struct Case {
        const char* program;
        int year;
        const char *kvart, *mes, *caption;
    } cases[] = {
        {"pr_zor_eve_k", 2015, "1 ", "2 ", " за февраль 2015 года "},
        {"pr_zor_eve_kor", 2012, "3 ", "9 ", " за сентябрь 2012 года "},
        {"pr_zor_eve_foms", 2011, "3 ", "9 ", " за 9 месяцев 2011 года "},
    };
    for (const Case& c : cases) {
        Start r(c.program, {2026, 12, 21}, c.year, c.kvart, c.mes);
        ASSERT_TRUE(set_reporting_period(r.session));
        const AppState& a = r.session.app;
        EXPECT_EQ(a.god0 + a.kvart0 + a.mes0, std::to_string(c.year) + c.kvart + c.mes);
        EXPECT_EQ(a.period, c.caption);
    }
}

TEST(AppState, StartValuesByEdition) {
    AppState lpu = start_values(*find_edition("pr_zor_eve"), 2020);
    EXPECT_EQ(lpu.versi_p, "V-1.3.7-1 от 06.03.2013");
    EXPECT_EQ(lpu.kod_fil, "  ");
    EXPECT_EQ(lpu.dxv_avi, "-");
    EXPECT_EQ(lpu.mes_2008, " ");
    // This edition has its period in the start values already, without a call of
    // set_reporting_period.
    AppState old = start_values(*find_edition("pr_zor_eve_foms"), 2011);
    EXPECT_EQ(old.kod_fil, "WW");
    EXPECT_EQ(old.naim_fil, "ТФОМС населения Заречной области");
    EXPECT_EQ(old.god0 + old.kvart0 + old.mes0, "20113 9 ");
    EXPECT_EQ(start_values(*find_edition("pr_oms_foms"), 2020).versi_p, "V-1.3.6 от 08.06.2012");
    EXPECT_EQ(lpu.text("versi_p"), lpu.versi_p);
    EXPECT_FALSE(lpu.text("nothing"));
}
