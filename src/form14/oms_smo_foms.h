#pragma once
#include "platform/window.h"
#include "startup/period_check.h"
#include "startup/session.h"

namespace form14 {

// The fund's main window oms_smo_foms of the form 14-Ф application; what
// its buttons do beside those of region_total_f14, archive_f14 and
// received_report, with the period boxes as they stand.

// "Просмотр": kod0 := "WW", then the section 1 screen over the region total
// when it is the one of the typed period.
void review_region_total(startup::Session& s, const startup::PeriodBoxes& boxes);
// "ЗАГРУЗКА ЛПУ c  ДИСКа": a file chosen, then the load zagr_00_tfoms.
void load_received(startup::Session& s, const startup::PeriodBoxes& boxes);
// " СПИСОК ЛПУ": the register form_lpu_pr over area 7.
void list_organisations(startup::Session& s);
// Enter in the month box: the period warned about from 2009 and, when it
// passes, kvr the quarter's caption.
void month_entered(startup::Session& s, const startup::PeriodBoxes& boxes);

// A new copy of the window, for the registry and the main window.
platform::Window* fund_window(startup::Session& s);

void register_oms_smo_foms(startup::Session& s);

}  // namespace form14
