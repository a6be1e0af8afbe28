#pragma once
#include <filesystem>

namespace tools {

// What the fund's analyses read in a demonstration installation: the
// result tables, the department directory and the annual norms in
// bd_oms\stat, and the insurers' captions smo_naim.conf in the program
// folder, as the installation delivers them.
void write_analysis_tables(const std::filesystem::path& installation);

// The statistics files of the year so far in bd_oms\import (an NR and an ST
// file of the demo organisations, REETERR.DBF) with their paths in
// prom_izm, so that every analysis button shows a report.
void write_demo_statistics(const std::filesystem::path& installation);

}  // namespace tools
