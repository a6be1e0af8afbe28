#pragma once
#include "startup/session.h"

namespace lpu {

// The settings of the archive-correction window, from its edition's
// configuration file.
struct CorrectionSettings {
    int correction_month = 0;       // the system month of a correction
    int last_quarter = 0, last_month = 0;  // the latest period corrected
    std::vector<int> view_months;   // the system months of a view
    int view_quarter = 0, view_month = 0;  // the one period viewed
};

// Throws platform::FileError naming the file when a setting is missing or wrong.
CorrectionSettings correction_settings(const startup::Session& s);

// After the copy of the boxes: the correction rule ("РАСЧЕТ", the load, the
// unload) and the view rule ("Просмотр"); false after the box of the first
// failure.
bool correction_rule(startup::Session& s);
bool view_rule(startup::Session& s);

}  // namespace lpu
