#pragma once
#include "sections/controls.h"
#include "sections/section1_uses.h"

#include <vector>

namespace form14 {

// The section 1 entry screen of form 14-Ф, form_lpu_01_kop, also opened as
// form_n14_01: the section 1 screen over the working tables r_1_0 ..
// r_3_0 and the store s_1_0, with its own ways out.
const sections::Section1Use& form14_section1_use();

// Column 3 of section `a` row `left` against section `b` row `right`, the
// difference right minus left: "Строка 16.3= ... не <> стр.45.3= ...".
sections::Check line_pair(int a, int left, int b, int right);

// Its 31 controls in their order: column 3 of section 2 rows 16-42 against
// section 3 rows 45-71, row 44 against row 15, then the sums of rows 08, 03
// and 02 of section 1.
const std::vector<sections::Check>& form14_checks();

void register_form14_section1(startup::Session& s);

}  // namespace form14
