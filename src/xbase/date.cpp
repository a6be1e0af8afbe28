/*
 * Checks calendar dates and converts them to and from eight-digit text. Reading accepts digits
 * alone and then applies the same validity check that callers can use; writing formats the numbers
 * without checking them.
 */
#include "date.h"

#include <cstdio>

namespace xbase {

int days_in_month(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The 0 makes `Date::valid` fail for a bad month, as no day is both at least 1 and at most 0.
    if (month < 1 || month > 12) return 0;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

bool Date::valid() const {
    return year >= 1 && year <= 9999 && day >= 1 && day <= days_in_month(year, month);
}

std::string Date::to_dbf() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", year, month, day);
    return buf;
}

std::optional<Date> Date::from_dbf(std::string_view t) {
    if (t.size() != 8) return std::nullopt;
    int v[8];
    for (int i = 0; i < 8; ++i) {
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
        v[i] = t[i] - '0';
    }
    Date d{v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3], v[4] * 10 + v[5], v[6] * 10 + v[7]};
    if (!d.valid()) return std::nullopt;
    return d;
}

}  // namespace xbase
