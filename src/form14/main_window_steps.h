#pragma once
#include "platform/form.h"
#include "startup/main_window_frame.h"
#include "startup/period_check.h"
#include "startup/session.h"

#include <initializer_list>
#include <vector>

namespace form14 {

// What the two main windows of the form 14-Ф application share.

// The first year of a period their buttons take.
inline constexpr int first_year = 2010;

// The boxes copied into the period, then its four checks from 2010.
bool period(startup::Session& s, const startup::PeriodBoxes& b);

// Whether the first working record of section 1 is kod0's of the typed
// period; said when it is not.
bool working_report_matches(startup::Session& s);

// The section 1 screen form_n14_01 over the working record.
void open_section1(startup::Session& s);

// The layouts of that application's folder pr_n14, in turn.
void print(startup::Session& s, std::initializer_list<const char*> layouts);

// The first row of buttons: each window's own first one, then exit and the
// prints of parts 1 and 2 that both show (part 2's section 3 layout is each
// window's own), under each window's button names.
struct FirstRow {
    platform::ButtonSpec first;
    const char *exit, *print1, *print2;
    const char* section3_layout;
};
std::vector<platform::ButtonSpec> first_row(startup::Session& s, const startup::ButtonGrid& grid, const FirstRow& row);

// A file (or folder) chosen into per6, the dialog opening in the
// installation folder; a cancelled dialog, or a path that does not fit, runs
// nothing, and is said.
bool chosen(startup::Session& s, bool folder);

// A load: the period checked, a file chosen, then `program`.
void load_through(startup::Session& s, const startup::PeriodBoxes& b, const char* program);

// ing_sum3: the out-of-region amount of `code` in per_lpu4 as a text of 16
// with 2 decimals, or two blanks.
void take_out_of_region_amount(startup::Session& s, const std::string& code);

}  // namespace form14
