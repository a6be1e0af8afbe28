#pragma once
#include "startup/session.h"

#include <string>
#include <vector>

namespace exchange {

// The package loaders, each a profile of one loading sequence: the file
// named in per6 of prom_izm is checked whole before anything is written,
// kept in INP\ARX, extracted into INP\ and its first records stored.
void run_loader(startup::Session& s, const std::string& name);
const std::vector<std::string>& loader_names();

}  // namespace exchange
