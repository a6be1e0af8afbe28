#pragma once
#include "startup/frame.h"

#include "platform/test_ui.h"
#include "platform/window.h"

#include <functional>
#include <string>

// A run of an edition through the frame of every run, on the test double:
// the identification window (a bare window of its name) answers with
// `par0` and `kod0` (and, in the window that offers a recipient, the fund);
// the main window's exit is pressed at once, or `in_main_window` runs there
// and ends the wait. The main windows are the caller's to register.
inline void start_through_frame(startup::Session& s, platform::TestUi& ui, int par0, const char* kod0,
                                bool recipient = true, std::function<void(startup::Session&)> in_main_window = {}) {
    const std::string ident = s.edition.identification_window;
    s.windows.add(ident, [&s, ident] { return new platform::Window(ident, {}, s.windows); });
    ui.when_waiting([&s, par0, kod0, ident, recipient] {
        s.app.par0 = par0;
        s.app.kod0 = kod0;
        if (recipient && s.edition.recipient_test) {
            s.app.kod_fil = startup::fund_code;
            s.app.naim_fil = startup::fund_name;
        }
        s.windows.open_windows(ident).at(0)->release();
        s.ui.end_event_loop();
    });
    ui.when_waiting([&s, in_main_window] {
        if (in_main_window) return in_main_window(s);
        s.ui.end_event_loop();
    });
    startup::run_edition(s);
}
