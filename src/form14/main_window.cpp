/*
 * Registers the main window of the form 14-Ф application, whose opening names the logged-in party
 * and then shows the fund's or an organisation's window, by the code in kod0.
 */
#include "main_window.h"

#include "oms_smo_0.h"
#include "oms_smo_foms.h"

#include "db/registers.h"
#include "db/work_area_map.h"
#include "platform/window.h"

namespace form14 {
namespace {

using startup::Session;

std::string setting(const Session& s, const char* key) {
    const auto it = s.config.settings.find(key);
    return it == s.config.settings.end() ? std::string() : it->second;
}

// With a code that neither is the fund's nor stands in the register, the name and address stay as
// they were. The copy into own comes last, so that it takes the final values.
void name_the_logged_in(Session& s) {
    startup::AppState& a = s.app;
    if (a.kod0 == startup::fund_code) {
        a.naim0 = setting(s, "fund_name");
        a.adr0 = setting(s, "fund_postal_address");
    } else if (const auto row = db::look_up(*s.areas.table(db::area::lpu_register), db::Register::lpu, a.kod0)) {
        a.naim0 = row->name;
        a.adr0 = row->address;
    }
    a.own = {a.kod0, a.naim0, a.adr0};
}

// The fund's window, opened again on the shared state as it stands when it
// closes.
platform::Window* kept_open(Session& s, platform::Window* w) {
    // The new window goes through kept_open too, so the chain goes on. The closing window is the
    // connection's context, which ends the connection with it; the session is held by reference
    // and must outlive the windows.
    QObject::connect(w, &platform::Window::closed, w, [&s] { kept_open(s, s.windows.open("oms_smo_foms")); });
    return w;
}

}  // namespace

void register_main_window(Session& s) {
    s.windows.add("fdxv2_n14_foms", [&s] {
        name_the_logged_in(s);
        return s.app.kod0 == startup::fund_code ? kept_open(s, fund_window(s)) : organisation_window(s);
    });
}

}  // namespace form14
