#pragma once
#include "session.h"

#include "platform/form.h"

namespace startup {

// What every main window shows at its top: the organisation's name, address
// and code, the period and its month name; its close box is disabled and
// its exit button ends the run's wait.
platform::FormSpec main_window_frame(Session& s, const std::string& name, const std::string& caption,
                                     const std::string& name_label, bool period_editable, const std::string& exit_caption);

}  // namespace startup
