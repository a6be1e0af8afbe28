#pragma once
#include "period_check.h"
#include "session.h"

#include "platform/form.h"

#include <functional>

namespace startup {

// What every main window shows at its top: the organisation's name, address
// and code, the period and its month name; its close box is disabled and
// its exit button ends the run's wait.
platform::FormSpec main_window_frame(Session& s, const std::string& name, const std::string& caption,
                                     const std::string& name_label, bool period_editable, const std::string& exit_caption);

// The labels that the main windows of the organisations and the insurers
// share: the form's heading, what to do, how months are typed, and the one
// over the branch's name.
void add_report_labels(platform::FormSpec& f, const std::string& heading);

// Where a main window's buttons stand: a grid of equal buttons.
struct ButtonGrid {
    int x = 10, y = 195, column_step = 200, row_step = 40, width = 190, height = 30;
    QRect at(int column, int row) const { return {x + column_step * column, y + row_step * row, width, height}; }
};

// The frame's period boxes as they stand.
PeriodBoxes period_boxes(const platform::Form& f);

// The month name follows the boxes: Enter in the month box warns about the
// period with `month_bound` (in the month-name box with 2010) and names the
// month; the two boxes' focus changes and clicks, and the window's focus
// changes, name it again. `on_window_focus` runs on the window's too.
void name_the_month(Session& s, platform::FormSpec& f, int month_bound,
                    std::function<void(Session&)> on_window_focus = {});

}  // namespace startup
