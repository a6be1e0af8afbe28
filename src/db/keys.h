#pragma once
#include "xbase/table.h"

#include <optional>
#include <string>
#include <string_view>

namespace db {

// Index expressions of the section tables.
inline constexpr const char* lpu_period_key_expression = "lpu_cod+god_0+kvart+mes_0";
inline constexpr const char* arx_key_expression = "smo+lpu_cod+god_0+kvart+mes_0";
inline constexpr const char* period_key_expression = "god_0+kvart+mes_0";
inline constexpr const char* lpu_cod_expression = "lpu_cod";

// A text at exactly `width` characters: cut, or filled with blanks on the
// right. Keys are always built at full width, so that a blank or short code
// never matches every key that begins with it.
std::string fixed(std::string_view text, std::size_t width);

// god_0 (4) + kvart (2) + mes_0 (2).
std::string period_key(std::string_view god, std::string_view kvart, std::string_view mes);
// lpu_cod (2) + period_key.
std::string lpu_period_key(std::string_view lpu, std::string_view god, std::string_view kvart, std::string_view mes);
// smo (2) + lpu_cod (2) + period_key.
std::string arx_key(std::string_view smo, std::string_view lpu, std::string_view god, std::string_view kvart,
                    std::string_view mes);

// A period as the section tables hold it: "2020", "1 ", "3 ".
struct Period {
    std::string god, kvart, mes;
    friend bool operator==(const Period&, const Period&) = default;
};

// The period fields god_0, kvart, mes_0 of the current record.
void write_period(xbase::Table& t, const Period& p);
// The key fields of a section record: the payer smo where given, lpu_cod
// and the period.
void write_key_fields(xbase::Table& t, const std::optional<std::string>& smo, std::string_view lpu, const Period& p);

// A year of four digits, a quarter "1 " to "4 ", a month "1 " to "12"
// inside its quarter.
bool well_formed_period(std::string_view god, std::string_view kvart, std::string_view mes);

// The period before a month for the columns "from the start of the year":
// the month before it in the same year, its quarter derived. January has
// none, nor has a period that is not well formed (a year of four digits, a
// quarter "1 " to "4 ", a month "1 " to "12" inside its quarter).
std::optional<Period> previous_period(std::string_view god, std::string_view kvart, std::string_view mes);

}  // namespace db
