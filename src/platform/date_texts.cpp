/*
 * Turns dates, times and month numbers into display texts and keeps no state: the century switch
 * comes in with the call. The optional-date and date-time forms build on the plain date_text, and
 * two pads the numbers.
 */
#include "date_texts.h"

#include <cstdio>

namespace platform {
namespace {

const char* const nominative[] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                  "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
const char* const genitive[] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                "июля",   "августа", "сентября", "октября", "ноября", "декабря"};

std::string two(int v) {
    char b[8];
    // Keeps the last two digits, so 2005 gives "05" and 7 gives "07".
    std::snprintf(b, sizeof b, "%02d", v % 100);
    return b;
}

}  // namespace

std::string date_text(const xbase::Date& d, const DateSettings& s) {
    char year[8];
    std::snprintf(year, sizeof year, "%04d", d.year);
    return two(d.day) + "." + two(d.month) + "." + (s.century ? std::string(year) : two(d.year));
}

std::string date_text(const std::optional<xbase::Date>& d, const DateSettings& s) {
    // 10 and 8 are the lengths of dd.mm.yyyy and dd.mm.yy.
    return d ? date_text(*d, s) : std::string(s.century ? 10 : 8, ' ');
}

std::string date_time_text(const DateTime& t, const DateSettings& s) {
    // Hour 0 gives 12 AM, 12 gives 12 PM and 13 gives 01 PM.
    int h = t.hour % 12 == 0 ? 12 : t.hour % 12;
    return date_text(t.date, s) + " " + two(h) + ":" + two(t.minute) + ":" + two(t.second) + (t.hour < 12 ? " AM" : " PM");
}

std::string time_24(const DateTime& t) { return two(t.hour) + ":" + two(t.minute) + ":" + two(t.second); }

std::string month_name(int month) { return month >= 1 && month <= 12 ? nominative[month - 1] : ""; }

std::string long_date(const xbase::Date& d) {
    // Tested before the month indexes the table, which has twelve entries.
    if (d.month < 1 || d.month > 12) return "";
    return std::to_string(d.day) + " " + genitive[d.month - 1] + " " + std::to_string(d.year) + " г.";
}

}  // namespace platform
