#pragma once
#include "startup/session.h"

namespace lpu {

// The medical organisation's main windows zor_eve, zor_eve_kor and
// zor_eve_korrek, registered by name.
void register_main_windows(startup::Session& s);

}  // namespace lpu
