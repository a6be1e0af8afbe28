/*
 * Builds the organisation's window of form 14 and carries out its buttons. A button reads the
 * period boxes at the moment it is pressed and passes them with the session to its handler.
 * raschet, review and unload go no further unless period() accepts the boxes. raschet then fills
 * the working tables from the stored report and opens section 1, while review and unload use what
 * already stands in those tables and so first ask working_report_matches.
 */
#include "oms_smo_0.h"

#include "export_f123.h"
#include "main_window_steps.h"
#include "texts.h"

#include "db/keys.h"
#include "db/record_layouts.h"
#include "db/registers.h"
#include "db/report_copy.h"
#include "db/work_area_map.h"
#include "exchange/texts.h"
#include "sections/control_errors.h"
#include "startup/main_window_frame.h"
#include "startup/settings_record.h"
#include "startup/texts.h"
#include "platform/press.h"
#include "xbase/text.h"

namespace form14 {
namespace {

using platform::Form;
using startup::PeriodBoxes;
using startup::Session;

std::string organisation(const Session& s) { return db::fixed(xbase::trim(s.app.kod0), 2); }

platform::FormSpec window(Session& s) {
    platform::FormSpec f = startup::main_window_frame(s, "oms_smo_0", texts::main_caption, "Название ЛПУ", true, "ВЫХОД");
    f.size = {820, 420};
    f.labels.push_back({"Формирование формы N-1(ОМС)- ЛПУ", {10, 135, 400, 22}});
    f.labels.push_back({startup::texts::parameters, {10, 160, 600, 22}});
    f.labels.push_back({startup::texts::months_typed, {590, 100, 220, 22}});
    f.labels.push_back({"V-1.0 от 20.12.2011", {620, 390, 190, 22}});
    f.labels.push_back({"ESC - Выход", {10, 390, 120, 22}});
    startup::name_the_month(s, f, 2010);
    // The boxes are read when the button is pressed, not when the window is built, so a handler
    // sees what was typed last. The session is held by reference and has to outlive the window.
    auto on = [&s](void (*handler)(Session&, const PeriodBoxes&)) {
        return [&s, handler](Form& form) { handler(s, startup::period_boxes(form)); };
    };
    const startup::ButtonGrid grid;
    const char* unload_tip = "Копирование данных на диск(вначале сделайте установку*";
    // Only raschet comes with its caption, place and handler here; the other four are given to
    // first_row by name alone.
    f.buttons = first_row(s, grid, {{"raschet", texts::raschet_button, grid.at(0, 0), on(raschet)}, "exit", "print1", "print2", "forma_f14_05"});
    f.buttons.insert(f.buttons.end(), {
        {"review", "Просмотр", grid.at(0, 1), on(review)},
        {"load", exchange::texts::load_button, grid.at(1, 1), on(load),
         "Копирование данных с диска. Предварительно сделайте установку по * "},
        {"unload", "ВЫГРУЗКА в ТФОМС ", grid.at(2, 1), on(unload), unload_tip},
        {"print22", "Печать ч. №2(2)", grid.at(3, 1),
         [&s](Form&) {
             // The assignment replaces the whole set, so values left by an earlier print do not
             // reach these two layouts.
             s.report_variables = {{"sumfio", ""}, {"rab07", ""}, {"strdolj", ""}, {"nomdog", "      "}, {"kolzap", "0"}};
             print(s, {"forma_f14_04_02", "forma_f14_05_01"});
         },
         "Печать полисов в режиме потока для экст.случая"},
        {"export", texts::export_button, grid.at(0, 2), on(export_for_form123), unload_tip},
    });
    return f;
}

}  // namespace

void raschet(Session& s, const PeriodBoxes& boxes) {
    if (!period(s, boxes)) return;
    startup::AppState& a = s.app;
    // A blank code would prepare a report of nobody.
    if (xbase::trim(a.kod0).empty()) {
        s.ui.message_box({texts::no_organisation, texts::refused_title, platform::Icon::stop});
        return;
    }
    // The tables emptied and the records prepared are one change: a failed
    // write leaves the report that was there before.
    platform::Press press(s, texts::raschet_button);
    sections::empty_control_errors(s);
    // The working tables are emptied before copy_report fills them below, so records of another
    // organisation or period do not stay beside the new ones.
    for (int area : db::area::working) s.areas.table(area)->zap();
    take_out_of_region_amount(s, organisation(s));
    const auto row = db::look_up(*s.areas.table(db::area::lpu_register), db::Register::lpu, a.kod0);
    startup::take_organisation(a, row);
    // An organisation absent from the register gets a zero balance; otherwise the balance of the
    // one worked on before would remain in ostkon.
    a.ostkon = row ? row->balance : xbase::Decimal();
    const db::ReportKey key{std::nullopt, organisation(s), a.god0, a.kvart0, a.mes0};
    // Sections and their areas are counted from 1: stores[n] is the source and working[n] the
    // target of section n.
    for (int n = 1; n <= 3; ++n)
        db::copy_report(*s.areas.table(db::area::stores[n]), *s.areas.table(db::area::working[n]), key,
                        db::section_layout(db::Form::f14, n), s.clock.today());
    startup::set_status_text(s, texts::status_f14);
    // Committed before the screen opens, so section 1 is not shown from inside an unfinished
    // change.
    press.commit();
    open_section1(s);
    s.windows.refresh_active();
}

void review(Session& s, const PeriodBoxes& boxes) {
    if (!period(s, boxes)) return;
    // A mismatch opens nothing, but the window is still refreshed; a refused period has already
    // returned above.
    if (working_report_matches(s)) open_section1(s);
    s.windows.refresh_active();
}

void load(Session& s, const PeriodBoxes& boxes) { load_through(s, boxes, "zagr_01_tfoms"); }

void unload(Session& s, const PeriodBoxes& boxes) {
    // The order matters: chosen() comes last, so it is not reached when the period is refused or
    // the working tables hold another report.
    if (!period(s, boxes) || !working_report_matches(s) || !chosen(s, true)) return;
    s.run_program("vgr_00");
}

platform::Window* organisation_window(Session& s) { return new Form(window(s), s); }

// The registry gets a factory, so each call of it builds a new window from the session as it is
// then.
void register_oms_smo_0(Session& s) { s.windows.add("oms_smo_0", [&s] { return organisation_window(s); }); }

}  // namespace form14
