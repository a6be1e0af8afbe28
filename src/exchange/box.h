#pragma once
#include "startup/session.h"

#include <string>

namespace exchange {

// A message box of the packers and loaders: OK only, stop icon unless told.
inline void box(startup::Session& s, const std::string& text, const std::string& title,
                platform::Icon icon = platform::Icon::stop, int timeout_ms = 0) {
    s.ui.message_box({text, title, icon, platform::Buttons::ok, false, timeout_ms});
}

}  // namespace exchange
