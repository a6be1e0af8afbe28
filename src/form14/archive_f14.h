#pragma once
#include "startup/period_check.h"
#include "totals/archive_return.h"

namespace form14 {

// The archive moves of form 14-Ф: the fund's move and return over the
// working set s_1_0 .. s_3_0 (areas 4-6, period order 3) and the archive
// t_1_0 .. t_3_0 (areas 8-10, period order 1), the register f14_f_lpu.
const totals::ArchiveMove& f14_archive_move();
const totals::ArchiveReturn& f14_archive_return();

// "в АРХИВ" and "из АРХИВА": the typed period, which must have no part of
// value 0, then the move.
void to_archive(startup::Session& s, const startup::PeriodBoxes& boxes);
void from_archive(startup::Session& s, const startup::PeriodBoxes& boxes);

}  // namespace form14
