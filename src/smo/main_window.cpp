/*
 * Builds the insurer's main window and runs the work behind its buttons: preparing the insurer's
 * own report and the region total, previewing layouts, loading and unloading data, and opening or
 * resetting the register. The handlers share the session: the ones that depend on the period first
 * move the boxes into it, then have it checked, and return at the first refusal. Preparing the
 * report fills the working areas that unloading later compares with the insurer and period, so a
 * matching report has to be there before an unload.
 */
#include "main_window.h"

#include "lpu_register.h"
#include "region_total.h"
#include "report_copies.h"
#include "smo_register.h"
#include "texts.h"

#include "db/keys.h"
#include "db/registers.h"
#include "db/work_area_map.h"
#include "exchange/texts.h"
#include "startup/app_binding.h"
#include "startup/main_window_frame.h"
#include "startup/period_check.h"
#include "startup/settings_record.h"
#include "totals/report_header.h"
#include "totals/texts.h"
#include "platform/press.h"
#include "xbase/decimal.h"
#include "xbase/text.h"

namespace smo {
namespace {

// The first year of a period whose insurer's report "РАСЧЕТ СМО" prepares.
constexpr int report_first_year = 2016;

using startup::Session;
using platform::Form;

// The insurer's code as the keys take it.
std::string insurer(const Session& s) { return db::fixed(xbase::trim(s.app.kod0), 2); }

// The period of the boxes, checked with the button's lower year bound.
bool period(Session& s, Form& f, int bound) {
    // The check receives only the session and the bound, so the boxes have to be copied into the
    // session first.
    startup::copy_period_boxes(s, startup::period_boxes(f));
    return startup::typed_period_checks(s, bound);
}

void stop(Session& s, const char* text, int timeout_ms = 0) {
    s.ui.message_box({text, texts::attention, platform::Icon::stop, platform::Buttons::ok, false, timeout_ms});
}

// August 2016 is not to be prepared, whatever the other checks say.
bool barred(const startup::PeriodBoxes& b) {
    // Compares numbers, not text, so a month typed as 8 or 08 gives the same answer. All three
    // values must match: 2016, 3, 8 is barred, while 2016, 3, 9 goes on to the ordinary period
    // checks.
    return xbase::val(b.god) == xbase::Decimal::integer(2016) && xbase::val(b.kvart) == xbase::Decimal::integer(3) &&
           xbase::val(b.mes) == xbase::Decimal::integer(8);
}

// The insurer's report N-2 of the current period in rr_1_0 .. rr_3_0, and
// its section 1 screen.
void prepare_insurer_report(Session& s) {
    {
        // The press is committed and its block closed before the screen opens, so the screen
        // starts on a finished copy. If the copy throws, neither the commit nor the opening is
        // reached.
        platform::Press press(s, texts::n2_report_button);
        copy_report(press, s, Report::n2, insurer(s), false);
        startup::set_status_text(s, texts::status_n2);
        press.commit();
    }
    s.areas.select(db::area::working[1]);
    s.open_window("form_smo_01_146");
    s.windows.refresh_active();
}

// Whether the first record of rr_1_0 holds the insurer and the current
// period.
bool insurer_report_matches(Session& s) {
    // Looks only at the first record in order 1, and an empty table counts as no match. The
    // session's values are fitted to widths 2, 4, 2 and 2 before the comparison, because it is
    // made on text. The area must already be open, since its pointer is used unchecked.
    xbase::Table& work = *s.areas.table(db::area::working[1]);
    work.select_order(1);
    work.go_top();
    if (work.eof()) return false;
    const startup::AppState& a = s.app;
    return work.text("lpu_cod") == insurer(s) && work.text("god_0") == db::fixed(a.god0, 4) &&
           work.text("kvart") == db::fixed(a.kvart0, 2) && work.text("mes_0") == db::fixed(a.mes0, 2);
}

// Does not go through period(), because the barred month has to be tested between copying the
// boxes and the general checks. The boxes are read once, so both steps judge the same values.
void raschet_smo(Session& s, Form& f) {
    const startup::PeriodBoxes b = startup::period_boxes(f);
    startup::copy_period_boxes(s, b);
    if (barred(b)) {
        s.ui.message_box({texts::barred_period, texts::barred_period_title, platform::Icon::stop});
        return;
    }
    if (!startup::typed_period_checks(s, report_first_year)) return;
    prepare_insurer_report(s);
}

// The header is set before the first preview, as all three layouts are shown under it. The array
// reference makes the compiler insist on exactly three layouts.
void print(Session& s, db::Form form, const char* const (&layouts)[3]) {
    totals::name_the_report(s, form);
    for (const char* layout : layouts) s.preview_report(layout);
}

// kod_fil is set before the period check, so it stays the insurer's own code even when the period
// is refused.
void raschet_lpu(Session& s, Form& f) {
    s.app.kod_fil = s.app.kod0;
    if (!period(s, f, 2015)) return;
    build_region_total(s);
}

void load(Session& s, Form& f) {
    if (!period(s, f, 2013)) return;
    if (!startup::choose_into_per6(s, false)) return;
    s.run_program("zagr_02_tfoms");
    // The loader names the sender in the report header; the window goes on
    // naming the insurer.
    startup::take_own_organisation_back(s.app);
}

// The reminder's answer is not used, so the work goes on after it. With month 9 in the boxes and a
// prepared report for month 8, the comparison fails and the choice for the unload is never
// offered.
void unload(Session& s, Form& f) {
    s.ui.message_box({texts::check_first, texts::attention, platform::Icon::question, platform::Buttons::ok, false, 3000});
    if (!period(s, f, 2013)) return;
    if (!insurer_report_matches(s)) {
        s.ui.message_box({totals::texts::mismatch, totals::texts::mismatch_title, platform::Icon::stop});
        return;
    }
    if (startup::choose_into_per6(s, true)) s.run_program("vgr_01");
}

void lpu_list(Session& s, Form&) {
    s.areas.select(db::area::lpu_register);
    s.open_window("form_lpu_pr");
    s.windows.refresh_active();
}

// The marks are reset only once the period has passed, so a refusal leaves the register as it was.
void reset_list(Session& s, Form& f) {
    s.app.kod_fil = s.app.kod0;
    if (!period(s, f, 2011)) return;
    s.app.naim_fil = s.app.naim0_1 = s.app.naim0;
    reset_register_marks(s);
    s.ui.message_box({texts::press_raschet, texts::press_raschet_title, platform::Icon::question});
    s.current_folder = s.folders.database;
    s.windows.refresh_active();
}

platform::FormSpec main_window(Session& s) {
    platform::FormSpec f = startup::main_window_frame(s, "oms_smo", totals::texts::caption, "Название СМО", true, "ВЫХОД");
    f.size = {820, 520};
    startup::add_report_labels(f, "Формирование формы N-2(ОМС)- для работы СМО");
    f.labels.push_back({s.app.versi_p, {620, 490, 190, 22}});
    f.labels.push_back({"ESC - Выход", {10, 490, 120, 22}});
    f.boxes.push_back({"naim_fil", {160, 130, 460, 22}, startup::bind(s, &startup::AppState::naim_fil), true});
    // The insurer reports for itself, whatever a window made of kod_fil.
    startup::name_the_month(s, f, 2010, [](Session& session) { session.app.kod_fil = session.app.kod0; });
    // Turns a plain handler into a button callback. The callback keeps its own copy of the
    // function pointer but only a reference to the session, which must therefore outlive the form.
    auto on = [&s](void (*handler)(Session&, Form&)) {
        return [&s, handler](Form& form) { handler(s, form); };
    };
    const startup::ButtonGrid grid{.y = 220};
    f.buttons = {
        {"raschet_smo", texts::n2_report_button, grid.at(0, 0), on(raschet_smo)},
        {"exit", "ВЫХОД", grid.at(1, 0), [&s](Form&) { s.ui.end_event_loop(); }},
        {"form2", "Форма №2 ", grid.at(2, 0),
         [&s](Form&) {
             print(s, db::Form::n2, {"forma_smo_01_146", "forma_smo_02_146W", "forma_smo_03"});
         }},
        {"form1", "Форма №1", grid.at(3, 0),
         [&s](Form&) {
             print(s, db::Form::n1, {"forma_lpu_01_smo", "forma_lpu_02_146W", "forma_lpu_03_W"});
         }},
        {"raschet_lpu", texts::n1_total_button, grid.at(0, 1), on(raschet_lpu)},
        {"load", exchange::texts::load_button, grid.at(1, 1), on(load),
         "Копирование данных с диска. Предварительно сделайте установку по * "},
        {"unload", exchange::texts::insurer_unload_button, grid.at(2, 1), on(unload)},
        {"lpu_list", "CПИСОК ЛПУ", grid.at(3, 1), on(lpu_list)},
        {"to_archive", "в АРХИВ", grid.at(0, 3), [&s](Form&) { stop(s, texts::closed_archive, 1000); }},
        {"from_archive", "из  АРХИВа", grid.at(1, 3), [&s](Form&) { stop(s, texts::closed_archive, 1000); }},
        {"view_archive", "просм.  АРХИВа", grid.at(2, 3), [&s](Form&) { stop(s, texts::closed_archive, 1000); }},
        {"reset_list", texts::reset_list_button, grid.at(3, 3), on(reset_list)},
        {"correct_2", "КОРРЕКТ. 2 РАЗД.", grid.at(0, 4), [&s](Form&) { stop(s, texts::closed_correction); }},
        {"correct_3", "КОРРЕКТ. 3 РАЗД.", grid.at(1, 4), [&s](Form&) { stop(s, texts::closed_correction); }},
    };
    return f;
}

}  // namespace

void register_main_window(Session& s) {
    s.windows.add("oms_smo", [&s] {
        // Runs when the window is created, not at registration, and before the description is
        // built, so the form starts with the insurer's own code.
        s.app.kod_fil = s.app.kod0;
        return new Form(main_window(s), s);
    });
    // The list button opens its register by name, so that name has to be registered before the
    // button is used.
    register_lpu_register(s);
    register_smo_registers(s);
}

}  // namespace smo
