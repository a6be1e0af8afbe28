#pragma once
#include "session.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace platform {

// A program of another application that a window runs by its path under the
// installation folder ("pr_n10_oms\vgr_00"), found whatever the letter case
// of its folders and name, and started with no shell and no arguments, with
// `environment` added to the run's own. When no such file exists a stop box
// names it and nothing runs; one that cannot be started is said so too.
// True when it ran.
bool run_outside_program(Session& s, const std::filesystem::path& installation, std::string_view path,
                         const std::map<std::string, std::string>& environment);

}  // namespace platform
