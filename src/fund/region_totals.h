#pragma once
#include "sections/controls.h"
#include "startup/session.h"

#include <vector>

// The fund's consolidations: the working set of a form tested section by
// section, summed into the region total, the organisations of section 1
// marked in their register, and the total's section 1 screen opened. Every
// test, question and sum comes before the first change; true when the total
// was built.
namespace fund {

// "РАСЧЕТ ЛПУ " once its period is checked: form N-1 into r_1_0 .. r_3_0,
// every organisation of the period controlled across its sections.
bool build_n1_region_total(startup::Session& s);

// "РАСЧЕТ СМО" once its period is checked: form N-2 into rr_1_0 .. rr_3_0.
bool build_n2_region_total(startup::Session& s);

// The controls of one organisation's sections of form N-1: section 2
// against section 1, section 3 against section 1, and one within section 1.
const std::vector<sections::Check>& cross_section_controls();

}  // namespace fund
