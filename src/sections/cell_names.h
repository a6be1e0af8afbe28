#pragma once
#include "db/record_layouts.h"

#include <string>

namespace sections {

// A cell of a form's section as the screens of that section name it
// ("Стр.01.3", "Стр.11б.4"; form N-2's section 1 by its printed row), for
// the messages of whatever works on the section's cells; the field's own
// name when no screen shows it.
std::string shown_cell_name(db::Form form, int section, const std::string& field);

}  // namespace sections
