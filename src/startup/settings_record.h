#pragma once
#include "session.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace startup {

// per6 without its blanks: the file or folder that the last dialog chose.
std::string chosen_path(Session& s);

// The file (a package to load) or folder (for an unload) chosen in a dialog
// that opens in `start` (the installation folder when empty) goes into per6, a
// folder with its separator at the end; a cancelled dialog writes a blank
// path. A path that does not fit per6, or cannot be written in the table's
// code page, is refused with a stop box: false.
bool choose_into_per6(Session& s, bool folder, const std::filesystem::path& start = {});
// per_1: the status text of the last formation, written to the disk.
void set_status_text(Session& s, std::string_view text);

}  // namespace startup
