#pragma once
#include "startup/session.h"

#include <string>

namespace analysis {

// A layout previewed again over a result table of stat as the last analysis
// left it ("Печ."): the table held exclusively in the result area while the
// preview is up, then closed.
void reprint(startup::Session& s, const std::string& table, const std::string& layout);

}  // namespace analysis
