#pragma once
#include "startup/session.h"

namespace analysis {

// The picked organisation's NR summaries into nr_00: the norm fulfilment
// department by department ("12" and "Выполн. нормативы Кор.", which differ
// in the layout alone) and the summary by department type ("Итоги").
void norm_fulfilment(startup::Session& s, const char* layout);
void department_type_summary(startup::Session& s);

}  // namespace analysis
