#pragma once
#include "controls.h"

#include <vector>

namespace sections {

// The controls of form N-2's section 1 screens, in their order: section 1's
// four (the totals of printed rows 03, 04 and 12, and row 06 against
// printed row 14), the totals of section 2's rows 18 and 23 in columns 8
// and 9, and section 3's eight. Section 2's totals count the sub-rows of
// form N-1 and row 28; on the correction screen they count neither.
const std::vector<Check>& form2_rule_set();
const std::vector<Check>& form2_correction_rule_set();

// Section 3's totals, rows 30 and 35, each in columns 3 to 6: the controls
// of its sheets' Esc and the last eight of section 1's.
const std::vector<Check>& form2_section3_checks();

}  // namespace sections
