#pragma once
#include "startup/session.h"

namespace smo {

// The insurer's main window oms_smo and the registers, registered by name.
void register_main_window(startup::Session& s);

}  // namespace smo
