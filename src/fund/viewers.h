#pragma once
#include "startup/period_check.h"
#include "startup/session.h"

// The fund's views of form N-1 reports that it has not taken in: the last
// package extracted into INP, and one organisation's report of a period
// taken from the archive into ARX. Each opens the section 1 view of its
// copy beside the main window and changes nothing in the working set or
// the archive.
namespace fund {

// "ПРОСМОТР МО": the package's tables in INP opened as v_1_0 .. v_3_0; a
// package of the typed period opens nothing (its load took it in), one of
// another period is shown by the view of the payer kod_fil.
void view_package(startup::Session& s, const startup::PeriodBoxes& boxes);

// "АРХИВ МО ": the picked organisation's (dogcod_a) archived report of the
// typed period copied into ARX, opened as u_1_0 .. u_3_0 and shown; a
// report without section 3 is shown with an empty one.
void view_archived_report(startup::Session& s, const startup::PeriodBoxes& boxes);

}  // namespace fund
