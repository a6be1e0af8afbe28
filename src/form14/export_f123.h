#pragma once
#include "startup/period_check.h"
#include "startup/session.h"

#include "xbase/decimal.h"

#include <map>
#include <string>
#include <vector>

namespace form14 {

// A text about the territorial fund (fund_name, fund_header_name,
// fund_postal_address), a setting of the edition's configuration file.
std::string fund_setting(const startup::Session& s, const char* key);

// One row of the export table for form 123: the organisation's code and
// name, its section 1 line 02 and 24 cells of its section 3 record.
struct ExportRow {
    std::string cd, naim;
    std::map<std::string, xbase::Decimal> cells;  // by field, str_02_3 included
};

// The row of the current section 3 record of s_3_0: the name from the
// register (the fund's full name for WW, else "????? " when missing), line
// 02 of the same report's section 1 in s_1_0 (0 without one).
ExportRow export_row(startup::Session& s, const xbase::Table& section3);

// "ВЫГРУЗКА в Ф.123" of oms_smo_0: the export table of the typed period,
// then the packer vgr_00_oms into a chosen folder. Every row is computed and
// checked to fit before the table is emptied.
void export_for_form123(startup::Session& s, const startup::PeriodBoxes& boxes);

}  // namespace form14
