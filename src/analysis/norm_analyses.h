#pragma once
#include "startup/session.h"

namespace analysis {

// The norm fulfilment against the annual norms of lpu_norm, one press of a
// button of the table in norm_analyses.cpp: of the picked organisation
// ("Анализ вып.нормат.", "по МО") or of every organisation of the NR file
// into nr_01 ("Анализ вып.норм.МО", twice) or nr_02 ("Анализ вып.норм.№2",
// and "Анализ вып.норм.№3" with the region total).
enum class NormAnalysis { picked, picked_named, every_05, every_05W, every_06, region };
void norm_analysis(startup::Session& s, NormAnalysis analysis);

}  // namespace analysis
