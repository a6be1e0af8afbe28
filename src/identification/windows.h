#pragma once
#include "startup/session.h"

#include <string>

namespace identification {

// The identification windows kontr_lpu, passin_lpu, passin_smo,
// passin_smo_tfoms, passin_lpu_tfoms, PassIn_f14_tfoms and the recipient
// choice kontr_lpu0, registered by name; the configuration they read is
// checked at start.
void register_windows(startup::Session& s);

// The press of "ОК" in an identification window: the login log, the account
// check and app_state as the frame expects them. The caller closes the
// window.
void press_ok(startup::Session& s, const std::string& window, const std::string& login, const std::string& password);

}  // namespace identification
