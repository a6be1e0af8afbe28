#pragma once
#include "startup/session.h"

namespace fund {

// The fund's main window foms_oms_smo, registered by name.
void register_main_window(startup::Session& s);

}  // namespace fund
