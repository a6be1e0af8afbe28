#pragma once
#include "session.h"

#include "platform/ui.h"

#include <optional>
#include <string>

namespace startup {

// The three period boxes of a main window as they stand.
struct PeriodBoxes {
    std::string god, kvart, mes;
};

// The copy of the boxes: god0, kvart0, mes0 from their first 4, 2 and 2
// characters, a quarter of value 1-4 and a month of value 1-12 written as
// keys hold them ("2 ", "12"); god00, kvart00, mes00 as typed, a quarter
// and a month of those values in the same form.
void copy_period_boxes(Session& s, const PeriodBoxes& boxes);

// The checks of the typed copy of the period: a year not 0 and from
// `first_year` on, a quarter 1-4, a month 1-12 inside its quarter; the first
// failure is shown and false returned.
bool typed_period_checks(Session& s, int first_year);
// The same four checks on the current period god0, kvart0, mes0, whatever
// set it (a register row's period).
bool current_period_checks(Session& s, int lower_bound);

// The period tied to the system date: the reporting year, a typed month
// text of the twelve, the month before the system month (December of the
// year before in January); it then sets the period. False after its box.
bool system_date_rule(Session& s, const std::string& typed_month);

// A year, quarter or month box of value 0 stops the handler.
bool zero_test(Session& s, const PeriodBoxes& boxes, platform::Icon icon);
// The same test without its box, and the box alone, for a handler that
// shows the box only after it has written what comes before it.
bool zero_in_period(const PeriodBoxes& boxes);
void zero_box(Session& s, platform::Icon icon);

// What a button runs: the copy, then the four checks (when it has a bound)
// and the system-date rule (when it applies).
bool check_period(Session& s, const PeriodBoxes& boxes, std::optional<int> lower_bound, bool date_rule);

// Enter in the month or month-name box: the copy, the four checks shown as
// warnings only (a month of 0 or below fails), then the month name. True
// when none failed.
bool warn_period(Session& s, const PeriodBoxes& boxes, int lower_bound);

// mes_2008 from the month and year boxes: the month's name, blank when they
// make no date.
void update_month_name(Session& s, const PeriodBoxes& boxes);

}  // namespace startup
