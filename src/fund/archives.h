#pragma once
#include "totals/archive_move.h"
#include "totals/archive_return.h"

// The fund's archives of forms N-1 and N-2: the moves into them and the
// returns out of them.
namespace fund {

// "в АРХИВ ЛПУ": form N-1, s_1_0 .. s_3_0 into t_1_0 .. t_3_0.
const totals::ArchiveMove& lpu_archive_move();
// "в АРХИВ СМО": form N-2, ss_1_0 .. ss_3_0 into tt_1_0 .. tt_3_0, the
// register of insurers; no payer nor version written, an appended section 3
// record keeping its own date.
const totals::ArchiveMove& smo_archive_move();

// "из  АРХИВа ЛПУ": t_1_0 .. t_3_0 into s_1_0 .. s_3_0.
const totals::ArchiveReturn& lpu_archive_return();
// "из  АРХИВа СМО": tt_1_0 .. tt_3_0 into ss_1_0 .. ss_3_0.
const totals::ArchiveReturn& smo_archive_return();

}  // namespace fund
