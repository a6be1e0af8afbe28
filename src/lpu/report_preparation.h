#pragma once
#include "startup/session.h"

#include <string>
#include <vector>

namespace lpu {

// The section 1 screens a main window opens for the payer.
inline constexpr const char* fund_screen = "form_lpu_01-1_146";
inline constexpr const char* insurer_screen = "form_lpu_01_146";

// The insurers' codes that the date-derived window routes, and those of the
// free-period and archive-correction windows.
const std::vector<std::string>& date_window_insurers();
const std::vector<std::string>& typed_window_insurers();

// The first part of "РАСЧЕТ": ohib_oms and the working tables emptied, the
// organisation looked up for naim0, lpuname, adrpoh and ostkon.
void empty_working_tables(startup::Session& s);

// The second part: for each section the store's records of the recipient,
// the organisation and the period copied into the working table, or one
// blank keyed record; the tables written to the disk; per_1 set; area 1
// selected.
void prepare_working_records(startup::Session& s);

// Opens the section 1 screen for kod_fil: the fund's, the insurer's for
// `insurers`, else the refusal box and false.
bool route_to_section_1(startup::Session& s, const std::vector<std::string>& insurers);

// Whether the first record of r_1_0 holds the organisation and the shown
// period, and the recipient too.
bool first_record_matches(startup::Session& s);

}  // namespace lpu
