#pragma once
#include "startup/session.h"

#include <optional>
#include <string>

namespace sections {

// Taking a report out of the fund's archive for correction, from any sheet
// of a package view: the package's section 1 record gives the organisation
// and period, kod_fil the payer; the archived sections 1 to 3 of that key
// go into the viewing tables (areas 11 to 13); then `fund_screen` opens for
// WW, the insurer-payer view of the archived report for an insurer's code.
// The archive is searched for all three sections before anything is
// emptied, so a missing one leaves the viewing tables as they were; what is
// written is one change named by the button `press`. The screen opened
// names the package's sender as the view does (`report_name`), when given.
void take_from_archive(startup::Session& s, const std::string& fund_screen, const std::string& press,
                       const std::optional<std::string>& report_name);

}  // namespace sections
