#pragma once
#include "startup/session.h"

namespace sections {

// The error list form_lpu_ohib: the control-error table in a read-only grid,
// under the name and postal address of the organisation in kod0, and its
// printed list prot_ohib.
void register_error_list(startup::Session& s);

}  // namespace sections
