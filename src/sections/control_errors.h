#pragma once
#include "startup/session.h"

#include "xbase/decimal.h"

#include <string>
#include <utility>
#include <string_view>

namespace sections {

// The control-error table ohib_oms (db::area::control_errors): the
// failures of the last control run, in the order they were found. Nothing
// reads it back to decide anything.

// Every record deleted, the table packed.
void empty_control_errors(startup::Session& s);

// One failed control: its message, the sides named first and second (as
// number texts of 14 characters with 2 decimals), the organisation's code,
// the current period and today's date.
void append_control_error(startup::Session& s, const std::string& text, xbase::Decimal first, xbase::Decimal second,
                          const std::string& organisation);
// One whose check records no sides: zn_str_ekr and zn_str_dbf stay empty.
void append_control_error(startup::Session& s, const std::string& text, const std::string& organisation);
// One with texts of its own there, each cut to its field's width.
void append_control_error(startup::Session& s, const std::string& text, const std::string& organisation,
                          const std::pair<std::string, std::string>& recorded);

// The number text of an amount in a message or an error record.
std::string number_text(xbase::Decimal value, int width = 14);

// Whether a note in str0 makes its row information rather than an error:
// it begins with "СПРАВКА" or its first three characters are "ИНФ".
bool is_information_note(std::string_view str0);

}  // namespace sections
