/*
 * Turns a single decimal comma into a point before the stored-number parser reads the text: "12,5"
 * is parsed as "12.5", while "1,234.5" gives nothing.
 */
#include "typed_number.h"

#include <algorithm>
#include <string>

namespace platform {

std::optional<xbase::Decimal> typed_number(std::string_view text) {
    const auto commas = std::count(text.begin(), text.end(), ',');
    if (commas == 0) return xbase::parse_stored_number(text);
    if (commas > 1 || text.find('.') != std::string_view::npos) return std::nullopt;
    std::string pointed(text);
    pointed[pointed.find(',')] = '.';
    return xbase::parse_stored_number(pointed);
}

}  // namespace platform
