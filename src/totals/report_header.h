#pragma once
#include "startup/session.h"

#include "db/record_layouts.h"

namespace totals {

// The header of a print names whose report of `form` the working tables
// hold: the fund for a region total, else the organisation its register
// names ("? " for one it lacks); while they hold none, the edition's own
// organisation (the fund, or the insurer by its register).
void name_the_report(startup::Session& s, db::Form form);

}  // namespace totals
