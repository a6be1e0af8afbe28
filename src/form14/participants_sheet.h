#pragma once
#include "storing/section_store.h"
#include "startup/session.h"

namespace form14 {

// The section 1 sheet of the medical organisations that take part in the
// region's programme, form_f14-f_lpu: the printed table with no box for a
// cell, the key of the insurer's form N-2 section 1 record in area 1, which
// it stores into area 4 under that record's own key.
storing::StoreUse participants_store();

void register_participants_sheet(startup::Session& s);

}  // namespace form14
