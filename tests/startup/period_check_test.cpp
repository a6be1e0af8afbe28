/*
 * Drives the checks on a typed year, quarter and month without any real window. Each case builds a
 * session on a fixed clock, passes the three box texts in, and reads the outcome from the
 * session's app fields and from the last message box. copy_period_boxes fills the fields that
 * typed_period_checks then reads, so the copy has to come first. check_period joins the four
 * checks, when it is given a bound, with the rule that ties the period to the system date.
 */
#include "startup/period_check.h"

#include "platform/test_ui.h"

#include <gtest/gtest.h>

using namespace startup;

namespace {

// The session is built from ui and clock, so both must be declared before it: members are
// constructed in order of declaration.
struct Window {
    platform::TestUi ui;
    platform::FixedClock clock;
    startup::Session s;
    explicit Window(xbase::Date today, const char* program = "pr_zor_eve")
        : clock({today, 10, 0, 0}), s(ui, clock, startup::Folders::under("/nonexistent"), *startup::find_edition(program)) {
        // Set by hand, as the session's folder does not exist and no configuration is read here.
        s.config.reporting_year = 2020;
    }
    // Gives the newest message, not the newest result: after a check that passes, an older failure
    // would still be returned. Use a new Window or clear ui between cases that may pass.
    std::string failure() const { return ui.boxes().empty() ? "" : ui.boxes().back().text; }
};

}  // namespace

// The bound limits the year from below: 2016 passes with 2015 and fails with 2017. Quarter and
// month ranges are tested before their match, so quarter 4 with month 13 is a month error. A
// quarter or month of "-1" gets past the range checks and is caught only by the match.
TEST(PeriodCheck, TheFourChecksWithTheButtonsBound) {
    struct Case {
        const char *god, *kvart, *mes;
        int bound;
        const char* failure;  // "" passes
    } cases[] = {
        {"2020", "1 ", "1 ", 2017, ""},
        {"2016", "1 ", "1 ", 2015, ""},
        {"2016", "1 ", "1 ", 2017, "Неправильно задан год:"},
        {"    ", "1 ", "1 ", 2015, "Неправильно задан год:"},
        {"2020", "5 ", "1 ", 2015, "Неправильно задан квартал:"},
        {"2020", "0 ", "1 ", 2015, "Неправильно задан квартал:"},
        {"2020", "4 ", "13", 2015, "Неправильно задан месяц:"},
        {"2020", "x ", "1 ", 2015, "Неправильно задан квартал:"},
        {"2020", "2 ", "1 ", 2015, "Неправильно задано соответствие месяц-квартал:"},
        {"2020", "-1", "1 ", 2015, "Неправильно задано соответствие месяц-квартал:"},
        {"2020", "1 ", "-1", 2015, "Неправильно задано соответствие месяц-квартал:"},
        {"2020", "1 ", "1.5", 2015, "Неправильно задано соответствие месяц-квартал:"},
        {"2020", "4 ", "12", 2015, ""},
        {"2020", "1 ", " 2", 2015, ""},
        {"2020", "1 ", "02", 2015, ""},
    };
    for (const Case& c : cases) {
        Window w({2020, 2, 10});
        copy_period_boxes(w.s, {c.god, c.kvart, c.mes});
        EXPECT_EQ(typed_period_checks(w.s, c.bound), *c.failure == 0) << c.god << "|" << c.kvart << "|" << c.mes;
        EXPECT_EQ(w.failure(), c.failure) << c.god << "|" << c.kvart << "|" << c.mes;
        if (*c.failure) {
            EXPECT_EQ(w.ui.boxes().back().title, "ВНИМАНИЕ !!!!!");
        }
    }
}

// The month is stored left-aligned in two characters without a leading zero, so all four spellings
// give "2 ", and quarter "1" becomes "1 ". Text that is no plain month number, such as "-1" or
// "2x", is kept as typed.
TEST(PeriodCheck, TheCopyWritesKeysAsTheTablesHoldThem) {
    Window w({2020, 2, 10});
    for (const char* month : {" 2", "02", "2", "2 "}) {
        copy_period_boxes(w.s, {"2020", "1", month});
        EXPECT_EQ(w.s.app.god0 + w.s.app.kvart0 + w.s.app.mes0, "20201 2 ") << month;
        // The typed copy takes the key's form too, so that the fund's loader
        // finds "2 " in a package where "02" was typed.
        EXPECT_EQ(w.s.app.god00 + w.s.app.kvart00 + w.s.app.mes00, "20201 2 ") << month;
    }
    copy_period_boxes(w.s, {"2020", "1 ", "-1"});
    EXPECT_EQ(w.s.app.mes00, "-1");
    copy_period_boxes(w.s, {"2020", "1 ", "2x"});
    EXPECT_EQ(w.s.app.mes0, "2x");
}

// The rule sets year and quarter itself: on 20 January 2020 month "12" gives 2019, quarter 4. It
// compares the month as typed, so in February "1 " passes while " 1" and "01" are refused. A
// system date in 2021 is refused against the reporting year 2020.
TEST(PeriodCheck, TheSystemDateRule) {
    struct Case {
        xbase::Date today;
        const char* mes;
        const char* failure;
        const char* period;  // god0 + kvart0 + mes0 after a pass
    } cases[] = {
        {{2020, 1, 20}, "12", "", "20194 12"},
        {{2020, 1, 20}, "1 ", "Неправильно задано соответствие месяц-квартал:", ""},
        {{2020, 12, 1}, "11", "", "20204 11"},
        {{2020, 2, 10}, "1 ", "", "20201 1 "},
        {{2020, 2, 10}, " 1", "Неправильно задан период РАСЧЕТА:(расчет должен быть 2020 год(1,2,3,4,5...12-ZZZ) ", ""},
        {{2020, 2, 10}, "01", "Неправильно задан период РАСЧЕТА:(расчет должен быть 2020 год(1,2,3,4,5...12-ZZZ) ", ""},
        {{2021, 1, 1}, "12", "Неправильно задан период РАСЧЕТА(систем.дата):(расчет должен быть 2020 год ", ""},
    };
    for (const Case& c : cases) {
        // No bound is given, so the four checks are skipped and the mismatched quarter "2 " does
        // not fail by itself.
        Window w(c.today);
        // The print buttons run the rule alone: a wrong quarter is replaced.
        EXPECT_EQ(check_period(w.s, {"2020", "2 ", c.mes}, std::nullopt, true), *c.failure == 0) << c.mes;
        EXPECT_EQ(w.failure(), c.failure) << c.mes;
        if (!*c.failure) {
            EXPECT_EQ(w.s.app.god0 + w.s.app.kvart0 + w.s.app.mes0, c.period);
        }
    }
    Window later({2021, 3, 1});
    // Makes the date in the title carry a four-digit year. Only this rule's refusals add the
    // system date to the title.
    later.s.dates.century = true;
    check_period(later.s, {"2020", "1 ", "2 "}, 2015, true);
    EXPECT_EQ(later.ui.boxes().back().title, "ВНИМАНИЕ !!!!!Системная Дата = 01.03.2021");
    // The four checks come first.
    Window first({2020, 2, 10});
    // The rule would put its own year in place of 2016, so this message can appear only if the
    // typed year was checked before.
    EXPECT_FALSE(check_period(first.s, {"2016", "1 ", "1 "}, 2017, true));
    EXPECT_EQ(first.failure(), "Неправильно задан год:");
}

TEST(PeriodCheck, MonthNamesWarningsAndTheZeroTest) {
    Window w({2020, 2, 10});
    warn_period(w.s, {"2020", "2 ", "1 "}, 2012);
    EXPECT_EQ(w.failure(), "Неправильно задано соответствие месяц-квартал:");
    EXPECT_EQ(w.s.app.mes_2008, "Январь");  // set although the period is wrong
    // Here a negative month is a month error, whereas typed_period_checks lets "-1" through to the
    // match.
    warn_period(w.s, {"2020", "1 ", "-3"}, 2012);
    EXPECT_EQ(w.failure(), "Неправильно задан месяц:");
    // The empty quarter does not matter for the name; a month out of range or a blank year leaves
    // a single space.
    update_month_name(w.s, {"2020", "", "12"});
    EXPECT_EQ(w.s.app.mes_2008, "Декабрь");
    update_month_name(w.s, {"2020", "", "13"});
    EXPECT_EQ(w.s.app.mes_2008, " ");
    update_month_name(w.s, {"    ", "", "3 "});
    EXPECT_EQ(w.s.app.mes_2008, " ");

    // Drops the warnings above, so that the single box counted below is the one from zero_test.
    w.ui.clear();
    EXPECT_TRUE(zero_test(w.s, {"2020", "1 ", "1 "}, platform::Icon::information));
    // A blank quarter is enough to fail, and the box shows the icon the caller passed.
    EXPECT_FALSE(zero_test(w.s, {"2020", "  ", "1 "}, platform::Icon::question));
    ASSERT_EQ(w.ui.boxes().size(), 1u);
    EXPECT_EQ(w.ui.boxes()[0].text, "Правильно введите год,квартал,месяц");
    EXPECT_EQ(w.ui.boxes()[0].title, "Пустое значение");
    EXPECT_EQ(w.ui.boxes()[0].icon, platform::Icon::question);
}
