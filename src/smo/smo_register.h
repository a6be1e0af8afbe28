#pragma once
#include "startup/session.h"

namespace smo {

// The fund's register of insurers form_smo_pr_foms and its twin for the
// insurer's edition form_smo_pr, which no window opens. Their keys act on
// the current row of smo (area 8); here as functions over the tables.
enum class InsurerRegister { fund, insurer };

// F3: the row's name and postal address become the report header; at the
// fund its report N-2 of the current period is copied into areas 1-3 and
// the three layouts of form N-2 previewed.
void print_insurer(startup::Session& s, InsurerRegister which);
// F5: the other application's unload program runs for the row's insurer,
// with the folder chosen in per6; kod0 is the edition's own code afterwards.
// False when nothing ran.
bool unload_for_insurer(startup::Session& s);
// Enter: the row's period becomes current, its report N-2 is copied and
// opened on the section 1 screen of form N-2, and the row marked.
void open_insurer_report(startup::Session& s, InsurerRegister which);

void register_smo_registers(startup::Session& s);

}  // namespace smo
