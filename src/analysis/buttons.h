#pragma once
#include "platform/form.h"
#include "startup/session.h"

#include <functional>
#include <vector>

namespace analysis {

// The analysis buttons of the fund's main window, their statistics
// settings button and their spreadsheet copies, placed by `at` (column 0 or
// 1, row from 0).
std::vector<platform::ButtonSpec> analysis_buttons(startup::Session& s, const std::function<QRect(int, int)>& at);
std::vector<platform::LabelSpec> analysis_labels(const std::function<QRect(int, int)>& at);

// The check at start that the insurers' captions can be read.
void register_analyses(startup::Session& s);

}  // namespace analysis
