#pragma once
#include "startup/session.h"

#include <filesystem>
#include <map>
#include <string>

namespace analysis {

// The picked organisation's accepted or paid volumes by insurer from the ST
// file into st_00, or the region's paid totals of the whole file, one press
// of a button of the table in volumes.cpp.
enum class VolumeButton { accepted, paid, accepted_totals, paid_totals, region_paid_totals };
void volumes(startup::Session& s, VolumeButton button);

// The insurers' captions: smo_naim.conf of the program folder, an insurer's
// code and its caption of at most 30 characters per line. Throws
// startup::ConfigError.
std::filesystem::path insurer_captions_file(const startup::Folders& f);
std::map<std::string, std::string> read_insurer_captions(const startup::Folders& f);

}  // namespace analysis
