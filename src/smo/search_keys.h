#pragma once
#include <string>

namespace smo {

// What a character typed into the register's search box becomes: a Latin
// letter, in either case, and the four shifted signs < > : " become the
// Cyrillic capital on the same key of the Russian keyboard layout; every
// other character stays itself, letters shown as capitals.
std::string search_box_character(const std::string& typed);

}  // namespace smo
