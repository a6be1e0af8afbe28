#pragma once
#include "startup/session.h"

namespace form14 {

// The windows of the form 14-Ф application that this system holds, and in
// its edition its programs and the check of its configuration: the fund's
// full name, header name and postal address.
void register_form14_application(startup::Session& s);

}  // namespace form14
