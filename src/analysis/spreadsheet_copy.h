#pragma once
#include "startup/session.h"

#include <string>

namespace analysis {

// The copy of a result table of stat (nr_00, nr_01, nr_02) into an Excel 5
// workbook of out, as every spreadsheet button of the fund makes it: the
// table held exclusively while it is copied, the question before an
// existing workbook is replaced, the notice only once the file is written.
void spreadsheet_copy(startup::Session& s, const std::string& table, const std::string& workbook);

}  // namespace analysis
