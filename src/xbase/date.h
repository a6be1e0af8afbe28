#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace xbase {

struct Date {
    int year = 0, month = 0, day = 0;

    bool valid() const;
    // The eight characters a D field stores: "YYYYMMDD".
    std::string to_dbf() const;
    // A stored D value: nullopt for blank, "00000000" or no valid date.
    static std::optional<Date> from_dbf(std::string_view text);
    friend bool operator==(const Date&, const Date&) = default;
    friend auto operator<=>(const Date&, const Date&) = default;
};

int days_in_month(int year, int month);

}  // namespace xbase
