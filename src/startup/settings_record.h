#pragma once
#include "session.h"

#include <string>
#include <string_view>

namespace startup {

// The one-record settings table prom_izm, shared by the windows of a run.
inline constexpr int settings_area = 16;

// per6 without its blanks: the file or folder that the last dialog chose.
std::string chosen_path(Session& s);
// per_1: the status text of the last formation, written to the disk.
void set_status_text(Session& s, std::string_view text);

}  // namespace startup
