#pragma once
#include "platform/window.h"
#include "startup/period_check.h"
#include "startup/session.h"

namespace form14 {

// What the buttons of the organisation window oms_smo_0 of the form 14-Ф
// application do, with the period boxes as they stand.

// "РАСЧЕТ": the organisation's stored report of the period in the working
// tables (or one blank keyed record per section), its name, address,
// balance and out-of-region amount, then the section 1 screen.
void raschet(startup::Session& s, const startup::PeriodBoxes& boxes);
// "Просмотр": the section 1 screen again, when the working record is the
// organisation's of the period.
void review(startup::Session& s, const startup::PeriodBoxes& boxes);
// "ЗАГРУЗКА ЛПУ c  ДИСКа" and "ВЫГРУЗКА в ТФОМС ": a file or folder chosen,
// then the form 14-Ф application's load or unload program.
void load(startup::Session& s, const startup::PeriodBoxes& boxes);
void unload(startup::Session& s, const startup::PeriodBoxes& boxes);

// A new copy of the window, for the registry and the main window.
platform::Window* organisation_window(startup::Session& s);

void register_oms_smo_0(startup::Session& s);

}  // namespace form14
