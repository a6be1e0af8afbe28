#pragma once
#include "startup/session.h"

#include "db/record_layouts.h"

#include <string>

namespace exchange {

// The register of a form's senders: f_zor_eve for form N-1, smo for N-2.
xbase::Table& sender_register(startup::Session& s, db::Form form);

// The sender of the report whose section 1 stands in `area` (a package in
// INP or an extract in ARX): naim0, lpuname and adrpoh from its register
// row, or "? " and blanks; the register is left on its code order.
void look_up_sender(startup::Session& s, db::Form form, int area);
// The same for the organisation of that code.
void look_up_sender(startup::Session& s, db::Form form, const std::string& code);

// The program version rule: unless the record of `area` carries a version
// that begins with versi_p, the warning to update; the run goes on.
void check_version(startup::Session& s, int area);
// The same for a package's version text.
void check_version(startup::Session& s, const std::string& ver);

}  // namespace exchange
