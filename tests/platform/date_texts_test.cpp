/*
 * Pins the exact text made from dates and times, where the century flag of the settings decides
 * between a two-digit and a four-digit year.
 */
#include "platform/date_texts.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(DateTexts, TwoDigitYearsUntilTheCenturyIsSwitchedOn) {
    DateSettings s;
    const xbase::Date d{2020, 2, 5};
    EXPECT_EQ(date_text(d, s), "05.02.20");
    // An absent date gives blanks as wide as a present one: eight here, ten once the century is
    // on.
    EXPECT_EQ(date_text(std::optional<xbase::Date>(), s), "        ");
    s.century = true;
    EXPECT_EQ(date_text(d, s), "05.02.2020");
    EXPECT_EQ(date_text(std::optional<xbase::Date>(), s), "          ");
}

TEST(DateTexts, DateTimeIsTwelveHourAndTheSystemTimeTwentyFour) {
    DateSettings s;
    // Hour 0 must read 12 AM and hour 12 stay 12 PM, while 14 becomes 02 PM.
    struct Case {
        int h, m, sec;
        const char *twelve, *twentyfour;
    } cases[] = {
        {14, 5, 9, "10.02.20 02:05:09 PM", "14:05:09"},
        {0, 0, 0, "10.02.20 12:00:00 AM", "00:00:00"},
        {12, 30, 1, "10.02.20 12:30:01 PM", "12:30:01"},
        {9, 59, 59, "10.02.20 09:59:59 AM", "09:59:59"},
    };
    for (const Case& c : cases) {
        DateTime t{{2020, 2, 10}, c.h, c.m, c.sec};
        EXPECT_EQ(date_time_text(t, s), c.twelve);
        EXPECT_EQ(time_24(t), c.twentyfour);
    }
}

TEST(DateTexts, MonthNamesAndLongDates) {
    const char* names[] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                           "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(month_name(m), names[m - 1]);
    // Numbers just outside 1 to 12 give an empty text.
    EXPECT_EQ(month_name(0), "");
    EXPECT_EQ(month_name(13), "");
    // The month stands in the genitive, unlike month_name's, and the day has no leading zero.
    EXPECT_EQ(long_date({2020, 1, 1}), "1 января 2020 г.");
    EXPECT_EQ(long_date({2019, 12, 31}), "31 декабря 2019 г.");
}
