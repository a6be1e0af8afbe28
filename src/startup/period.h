#pragma once
#include "session.h"

namespace startup {

// The words of the period caption's months: "январь" .. "декабрь".
std::string caption_month(int month);

// Sets god0, kvart0, mes0 and the caption `period` as the edition's rule
// says. A date-derived edition whose system year is not its reporting year
// shows the year message and refuses: false.
bool set_reporting_period(Session& s);

}  // namespace startup
