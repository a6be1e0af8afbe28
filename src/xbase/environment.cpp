/*
 * Reads the clock as a local date, adjusting the 1900-based year and zero-based month.
 */
#include "environment.h"

#include <ctime>

namespace xbase {

Date system_date() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

}  // namespace xbase
