#pragma once
#include "sections/controls.h"
#include "startup/period_check.h"
#include "startup/session.h"

#include <vector>

namespace form14 {

// "ФОРМИРОВАНИЕ" of the fund's window: the period's reports of every
// organisation in the working set s_1_0 .. s_3_0 summed into the region
// total WW in r_1_0 .. r_3_0 by the fund's consolidation, each
// organisation's section 2 record controlled against its sections 3 and 1,
// the register marked, and the section 1 screen opened over the total.
// Every check and sum comes before the first change.
void form_region_total(startup::Session& s, const startup::PeriodBoxes& boxes);

// The controls of one organisation's section 2 record: the 27 line pairs,
// row 15 against row 44, then the balance of row 43; without a section 3
// record the row that says so in place of the first 28.
const std::vector<sections::Check>& controls_with_section3();
const std::vector<sections::Check>& controls_without_section3();

}  // namespace form14
