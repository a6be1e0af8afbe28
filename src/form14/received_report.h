#pragma once
#include "platform/form.h"
#include "startup/session.h"

#include <optional>
#include <string>

namespace form14 {

// What keeps a received report of form 14-Ф (v_1_0 .. v_3_0 in areas
// 31-33) from being written: the check that failed, or nothing.
std::optional<std::string> received_report_refusal(startup::Session& s);

// "ЗАПИСЬ В БД ТФОМС": once the received report passes its checks and the
// question has Yes, its row 43 balance corrected in section 2, its three
// sections stored into the working set s_1_0 .. s_3_0 as one change under
// their own key, the received tables closed and deleted; then `window`
// closes, on No as well (the edition's main window opens it again). A
// refusal writes nothing and leaves the window open.
void write_received_report(startup::Session& s, platform::Form& window);

}  // namespace form14
