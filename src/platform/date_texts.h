#pragma once
#include "clock.h"

#include <optional>
#include <string>

namespace platform {

// The run's date display: two-digit years until a packer, loader or
// analysis switches the century on for the rest of the run.
struct DateSettings {
    bool century = false;
};

// dd.mm.yy, or dd.mm.yyyy with the century on; blank dates are blanks of
// the same width.
std::string date_text(const xbase::Date& d, const DateSettings& s);
std::string date_text(const std::optional<xbase::Date>& d, const DateSettings& s);
// dd.mm.yy hh:mm:ss AM|PM, 12-hour.
std::string date_time_text(const DateTime& t, const DateSettings& s);
// hh:mm:ss on the 24-hour clock, whatever the hour format.
std::string time_24(const DateTime& t);
// The month's nominative name with a capital: "Январь" .. "Декабрь"; empty
// outside 1-12.
std::string month_name(int month);
// The long date: "1 января 2020 г.".
std::string long_date(const xbase::Date& d);

}  // namespace platform
