#pragma once
#include "xbase/environment.h"

#include <filesystem>

namespace tools {

// The statistics of a demo made on `made` cover its year up to the month
// before.

// What the fund's analyses read in a demonstration installation: the
// result tables, the department directory and the annual norms in
// bd_oms\stat, and the insurers' captions smo_naim.conf in the program
// folder, as the installation delivers them. The norms are set so that the
// statistics' year so far has reached 80 % to 120 % of each of them.
void write_analysis_tables(const std::filesystem::path& installation, const xbase::Date& made = xbase::system_date());

// The statistics files of the year so far in bd_oms\import (an NR and an ST
// file of the demo organisations, REETERR.DBF) with their paths in
// prom_izm, so that every analysis button shows a report.
void write_demo_statistics(const std::filesystem::path& installation, const xbase::Date& made = xbase::system_date());

}  // namespace tools
