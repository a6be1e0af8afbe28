#include "frame.h"

#include "config.h"
#include "database_lock.h"
#include "leftovers.h"
#include "period.h"
#include "preparation.h"
#include "texts.h"

#include "db/registers.h"
#include "db/work_area_map.h"
#include "xbase/error.h"
#include "xbase/journal.h"
#include "xbase/text.h"

#include <chrono>

namespace startup {
namespace {

// A killed run's table locks go only after its folder lock: a start right
// after it waits for them this long before it refuses.
constexpr std::chrono::milliseconds table_lock_patience{1000};

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// Finds the logged-in organisation in its register; a miss is said.
bool look_up(Session& s) {
    const Edition& e = s.edition;
    if (e.lookup == Lookup::none) return true;
    const bool lpu = e.lookup == Lookup::lpu_register;
    const int area = lpu ? db::area::lpu_register : db::area::smo_register;
    s.areas.select(area);
    const auto row = db::look_up(*s.areas.table(area), lpu ? db::Register::lpu : db::Register::smo, s.app.kod0);
    if (!row) {
        s.ui.message_box({lpu ? texts::lpu_not_in_register : texts::smo_not_in_register, texts::error_title,
                          platform::Icon::stop});
        return false;
    }
    s.app.naim0 = row->name;
    s.app.adr0 = row->address;
    return true;
}

void farewell(Session& s) {
    s.ui.message_box({texts::farewell, texts::farewell_title, platform::Icon::question, platform::Buttons::ok, false, 1000});
}

// The change of a press that the program was killed in is put back before
// anything else, and said once it is put back, before its journal goes (a
// start killed in between puts it back and says it again). False when it
// could not be: its journal stays, and the run stops.
bool put_back_interrupted_change(Session& s) {
    const auto change = xbase::put_back_interrupted_change(
        s.folders.database, [&s](const std::string& press) { s.stop(texts::change_put_back + press); });
    if (!change) return true;
    if (change->damaged) {
        s.stop(change->failure);
        return false;
    }
    if (!change->failure.empty()) {
        s.stop(change->put_back ? texts::table_error + change->failure
                                : texts::change_not_put_back + change->press + "\n" + change->failure);
        return false;
    }
    return true;
}

// A change that could not be put back in the run ends it: its box, then
// the farewell.
bool writes_stopped(Session& s) {
    if (s.environment.writes_stopped.empty()) return false;
    s.stop(s.environment.writes_stopped);
    farewell(s);
    return true;
}

}  // namespace

void run_edition(Session& s) {
    const Edition& e = s.edition;
    if (!load_configuration(s)) return;
    s.app = start_values(e, s.config.reporting_year);
    if (!set_reporting_period(s)) return;
    s.current_folder = s.folders.database;
    if (!check_presence(s)) return;
    std::unique_ptr<DatabaseLock> lock;
    try {
        lock = DatabaseLock::take(s.folders.database);
    } catch (const xbase::Error& err) {
        s.stop(texts::table_error + std::string(err.what()));
        return;
    }
    if (!lock) {
        s.stop(texts::database_in_use + s.folders.database.string());
        return;
    }
    if (!put_back_interrupted_change(s)) return;
    remove_leftovers(s.folders.database);
    s.environment.lock_patience = table_lock_patience;
    const bool prepared = prepare_tables(s);
    s.environment.lock_patience = {};
    if (!prepared) return;
    s.environment.on_writes_stopped = [&s] { s.ui.end_event_loop(); };

    // A window that is not there is said in its box, and the run ends with
    // the farewell.
    if (s.open_window(e.identification_window)) s.ui.run_event_loop();
    if (writes_stopped(s)) return;
    if (s.app.par0 == e.success) {
        if (e.recipient_test && blank(s.app.kod_fil) && blank(s.app.naim_fil)) {
            s.ui.message_box({texts::no_recipient, texts::error_title, platform::Icon::stop});
            return;
        }
        if (look_up(s)) {
            s.app.own = {s.app.kod0, s.app.naim0, s.app.adr0};
            if (e.lookup == Lookup::none) s.areas.select(db::area::n2_archive[3]);
            if (s.open_window(e.main_window)) s.ui.run_event_loop();
            if (writes_stopped(s)) return;
        }
    }
    farewell(s);
}

}  // namespace startup
