#pragma once
#include "startup/session.h"

namespace smo {

// The insurer's main window oms_smo and the registers, registered by name.
void register_main_window(startup::Session& s);

// What the main window's buttons do once the period is taken from its
// boxes; here as functions over the tables.

// "РАСЧЕТ СМО": the insurer's report N-2 of the current period prepared in
// rr_1_0 .. rr_3_0 and its section 1 screen opened.
void prepare_insurer_report(startup::Session& s);
// "ВЫГРУЗКА в  ТФОМС": whether the first record of rr_1_0 holds the
// insurer's code and the current period.
bool insurer_report_matches(startup::Session& s);

}  // namespace smo
