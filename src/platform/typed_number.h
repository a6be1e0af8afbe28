#pragma once
#include "xbase/decimal.h"

#include <optional>
#include <string_view>

namespace platform {

// A number typed into a box: read as a stored number is, except that one
// decimal comma stands for the point, as a Russian user types it. Nothing
// for a text that is no number: a comma beside a point, two of either,
// blanks between the digits. Stored fields and other texts are read as
// stored numbers, without the comma.
std::optional<xbase::Decimal> typed_number(std::string_view text);

}  // namespace platform
