#pragma once
#include "startup/session.h"

namespace analysis {

// The picked organisation's NR summaries into nr_00: the norm fulfilment
// department by department ("12" and "Выполн. нормативы Кор.", which differ
// in the layout alone), the summary by department type ("Итоги") and the
// volume summary ("Вып. нормат.").
void norm_fulfilment(startup::Session& s, const char* layout);
void department_type_summary(startup::Session& s);
void volume_summary(startup::Session& s);

// The volume summary of every organisation from "01" on with the grand
// total ("$ЛПУ"); the pick follows the organisation walked, and the window
// shows it at once.
void all_volume_summary(startup::Session& s);

}  // namespace analysis
