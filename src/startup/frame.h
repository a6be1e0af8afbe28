#pragma once
#include "session.h"

namespace startup {

// The run of an edition: configuration, start values and period, the
// database folder with its presence check and lock, the tables in their
// areas, the identification window and the first wait, the recipient test
// and register lookup, the main window and the second wait, the farewell.
// The windows are opened by name, so the caller registers them first.
void run_edition(Session& s);

}  // namespace startup
