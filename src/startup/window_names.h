#pragma once
#include <string_view>
#include <vector>

namespace startup {

// A window or program of the editions that is opened or run by name.
struct OpenedName {
    const char* name;
    bool to_come = false;  // its window is not built yet: opening it says so
};

// The one list of every name that a window, packer, loader or the frame
// opens or runs by name. Session::open_window and run_program take no other
// name, and a test checks that every edition registers each of them, so a
// misspelt name fails a test instead of a user.
const std::vector<OpenedName>& opened_names();

// Whether `name` (with or without the program folder, any letter case) is
// one of them.
bool opened_by_name(std::string_view name);

}  // namespace startup
