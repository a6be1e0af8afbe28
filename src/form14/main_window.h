#pragma once
#include "startup/session.h"

namespace form14 {

// The main window fdxv2_n14_foms of the form 14-Ф application, which shows
// no window of its own. After an organisation's login kod0, naim0 and adr0
// name the organisation as its register row does (an account whose code the
// register lacks keeps the account's name and address), and it opens the
// organisation's window oms_smo_0; after the fund's (kod0 "WW") they name
// the fund as the edition's settings do, and it opens the fund's window
// oms_smo_foms, again each time that window closes ("ЗАПИСЬ В БД ТФОМС"
// closes it), so that only "ВЫХОД" ends the run.
void register_main_window(startup::Session& s);

}  // namespace form14
