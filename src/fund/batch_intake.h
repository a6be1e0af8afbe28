#pragma once
#include "startup/period_check.h"
#include "startup/session.h"

namespace fund {

// "ПРИЕМ всех  *.ZIP 146-Ф": every medical organisation's package of the
// typed period that waits in the import folder, taken in one run through
// the steps of the fund's single load. The packages are read, decrypted and
// checked on `readers` threads (0: one a core) while the window's thread
// keeps every step with an effect in its order; the stores, the register,
// the kept copies and INP\ARX reach the disk once per group of packages,
// which only then leaves the import folder.
void batch_intake(startup::Session& s, const startup::PeriodBoxes& boxes, unsigned readers = 0);

}  // namespace fund
