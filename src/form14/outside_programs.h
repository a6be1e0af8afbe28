#pragma once
#include "startup/session.h"

#include <string>

namespace form14 {

// A program of the form 14-Ф application (pr_n14), run as a process of its
// own when it is there: the settings record and the working tables are on
// the disk first, and the period and organisation go with it in its
// environment (DXV_KOD0, DXV_GOD0, ..., DXV_MES00). True when it ran.
bool run_form14_program(startup::Session& s, const std::string& name);

// In the form 14-Ф edition the names of its load and unload programs reach
// those programs, not the packer and loader of form N-1.
void register_form14_programs(startup::Session& s);

}  // namespace form14
