#pragma once
#include "startup/session.h"

namespace smo {

// "РАСЧЕТ ЛПУ" once its period is checked: every received report of the
// current period, section by section and cell by cell, summed into one
// region total record per section in r_1_0 .. r_3_0, the organisations of
// section 1 marked in the register and counted, and the region total's
// section 1 screen opened. Every section is sought and every sum formed
// before anything changes: a section with no report of the period, or a sum
// that does not fit its cell, is refused with its box and the register, the
// working tables and ohib_oms stay as they were. True when the total was
// built. The changes are one change, ended before the count is shown.
bool build_region_total(startup::Session& s);

// "<0> СПИСОК ЛПУ" once its period is checked: every register row's mark
// reset, the region total tables and ohib_oms emptied, as one change.
void reset_register_marks(startup::Session& s);

}  // namespace smo
