#pragma once
#include "startup/session.h"

namespace form14 {

// The unload vgr_00 of the form 14-Ф application: the first working record
// of each section that is kod0's of the typed period, as the package
// "OMS_088_" + kod0 + ".ZIP" for the fund in the folder chosen in per6,
// read back before it is called done. It writes no table.
void unload_to_fund(startup::Session& s);

}  // namespace form14
