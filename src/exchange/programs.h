#pragma once
#include "startup/session.h"

namespace exchange {

// The packers and loaders as programs of the run, the statistics-paths
// window, and the check of the archive settings at start.
void register_exchange(startup::Session& s);

}  // namespace exchange
