#include "main_window.h"

#include "archives.h"
#include "batch_intake.h"
#include "region_totals.h"
#include "texts.h"
#include "viewers.h"

#include "analysis/buttons.h"
#include "db/work_area_map.h"
#include "exchange/texts.h"

#include "db/keys.h"
#include "startup/main_window_frame.h"
#include "startup/period_check.h"
#include "startup/settings_record.h"
#include "startup/texts.h"
#include "totals/report_header.h"
#include "totals/texts.h"
#include "totals/working_set.h"

namespace fund {
namespace {

// The first year of a period the consolidations and the loads take.
constexpr int buttons_first_year = 2012;

using platform::Form;
using startup::Session;

// The click period check of the consolidations and the loads.
bool period_checked(Session& s, Form& f) {
    startup::copy_period_boxes(s, startup::period_boxes(f));
    return startup::typed_period_checks(s, buttons_first_year);
}

std::string current_period(const Session& s) { return db::period_key(s.app.god0, s.app.kvart0, s.app.mes0); }

void raschet_smo(Session& s, Form& f) {
    s.app.kod_fil = s.app.kod0;
    if (period_checked(s, f)) build_n2_region_total(s);
}

void raschet_lpu(Session& s, Form& f) {
    s.app.kod_fil = s.app.kod0;
    if (period_checked(s, f)) build_n1_region_total(s);
}

// The layouts print over the open tables as the last handler left them,
// under the name of whose report those hold.
void print(Session& s, db::Form form, const char* const (&layouts)[3]) {
    totals::name_the_report(s, form);
    for (const char* layout : layouts) s.preview_report(layout);
}

// The file is chosen where the packages wait, in the import folder. The
// loaders name the sender in the report header; the window and the region
// totals go on naming the fund.
void load(Session& s, const char* loader) {
    if (!startup::choose_into_per6(s, false, s.folders.database / "import")) return;
    s.run_program(loader);
    startup::take_own_organisation_back(s.app);
}

void load_lpu(Session& s, Form& f) {
    if (!period_checked(s, f)) return;
    s.app.kod0 = startup::fund_code;
    s.app.kod_fil = s.app.kod0;
    if (totals::holds_no_other_period(s, current_period(s))) load(s, "zagr_03_tfoms");
}

void load_smo(Session& s, Form& f) {
    if (period_checked(s, f)) load(s, "zagr_03a_tfoms");
}

// The moves into and out of the archive test the period for values of 0
// alone.
bool period_typed(Session& s, Form& f) {
    const startup::PeriodBoxes boxes = startup::period_boxes(f);
    startup::copy_period_boxes(s, boxes);
    return startup::zero_test(s, boxes, platform::Icon::stop);
}

void to_archive(Session& s, Form& f, const totals::ArchiveMove& m) {
    s.app.kod_fil = s.app.kod0;
    if (period_typed(s, f)) totals::move_into_archive(s, m);
}

void from_archive(Session& s, Form& f, const totals::ArchiveReturn& r) {
    if (period_typed(s, f)) totals::return_from_archive(s, r);
}

void register_of_insurers(Session& s, Form&) {
    s.areas.select(db::area::smo_register);
    s.areas.table(db::area::smo_register)->select_order(2);
    s.open_window("form_smo_pr_foms");
    s.windows.refresh_active();
}

void register_of_organisations(Session& s, Form&) {
    s.areas.select(db::area::lpu_register);
    s.open_window("form_lpu_pr");
    s.windows.refresh_active();
}

// A switched-off button says so and changes nothing.
void switched_off(Session& s, const char* text, const char* title, int timeout_ms) {
    s.ui.message_box({text, title, platform::Icon::stop, platform::Buttons::ok, false, timeout_ms});
}

void closed_for_now(Session& s, Form&) { switched_off(s, texts::closed_for_now, texts::attention, 1000); }

// Enter in the list picks the organisation of the register's current record
// for the archive view and the analyses.
void pick(Session& s, Form&) {
    s.areas.select(db::area::lpu_register);
    const xbase::Table& reg = *s.areas.table(db::area::lpu_register);
    s.app.dogcod_a = reg.text("lpu_cod");
    s.app.name_lpu_62 = reg.text("lpu_name");
    s.windows.refresh_active();
}

// The views name the sender as they open; the window and the region totals
// go on naming the fund.
void view(Session& s, Form& f) {
    view_package(s, startup::period_boxes(f));
    startup::take_own_organisation_back(s.app);
}

void view_archive(Session& s, Form& f) {
    view_archived_report(s, startup::period_boxes(f));
    startup::take_own_organisation_back(s.app);
}

void intake_all(Session& s, Form& f) {
    batch_intake(s, startup::period_boxes(f));
    startup::take_own_organisation_back(s.app);
}

// The workbook intake is switched off, each button with its own notice.
struct SwitchedOff {
    const char *name, *text, *title;
};
const SwitchedOff workbook_intakes[] = {{"Command75", "НЕТ ДАННЫХ ПО ПЕРИОДУ", "ВНИМАНИЕ !!!"},
                                        {"Command33", " НА ДАННОМ ЭТАПЕ ЗАКРЫТО !!!!!:", "ВНИМАНИЕ !!!!"}};

platform::FormSpec main_window(Session& s) {
    platform::FormSpec f = startup::main_window_frame(s, "foms_oms_smo", totals::texts::caption, "Название ТФОМС", true, "ВЫХОД");
    f.size = {1320, 700};
    f.labels.push_back({texts::months, {590, 100, 220, 22}});
    f.labels.push_back({texts::heading, {10, 135, 600, 22}});
    f.labels.push_back({startup::texts::parameters, {10, 160, 600, 22}});
    f.labels.push_back({s.app.versi_p, {1120, 670, 190, 22}});
    f.labels.push_back({texts::escape_legend, {10, 670, 120, 22}});
    startup::name_the_month(s, f, 2010, [](Session& session) { session.app.kod_fil = session.app.kod0; });
    auto on = [&s](void (*handler)(Session&, Form&)) {
        return [&s, handler](Form& form) { handler(s, form); };
    };
    // The consolidations, prints and loads stand in the first column; the
    // archive's buttons in the second, the registers, viewers and intake in
    // the third, the analyses further right.
    const startup::ButtonGrid grid{.column_step = 215, .row_step = 38, .width = 200};
    const int pick_x = grid.x, pick_y = grid.at(0, 7).y();
    f.buttons = {
        {"raschet_smo", texts::n2_total_button, grid.at(0, 0), on(raschet_smo)},
        {"form2", "форма №2 ОМС ", grid.at(0, 1),
         [&s](Form&) { print(s, db::Form::n2, {"forma_smo_01_146", "forma_smo_02_146W", "forma_smo_03"}); }},
        {"form1", "форма №1 ОМС", grid.at(0, 2),
         [&s](Form&) { print(s, db::Form::n1, {"forma_lpu_01_146", "forma_lpu_02_146W", "forma_lpu_03_W"}); }},
        {"raschet_lpu", texts::n1_total_button, grid.at(0, 3), on(raschet_lpu)},
        {"load_lpu", exchange::texts::load_button, grid.at(0, 4), on(load_lpu)},
        {"load_smo", exchange::texts::insurers_load_button, grid.at(0, 5), on(load_smo)},
        {"exit", "ВЫХОД", grid.at(0, 6), [&s](Form&) { s.ui.end_event_loop(); }},
        {"to_archive", texts::n1_to_archive_button, grid.at(1, 0), [&s](Form& form) { to_archive(s, form, lpu_archive_move()); }},
        {"Command3", texts::n2_to_archive_button, grid.at(1, 1), [&s](Form& form) { to_archive(s, form, smo_archive_move()); }},
        {"Command1", texts::n1_from_archive_button, grid.at(1, 2), [&s](Form& form) { from_archive(s, form, lpu_archive_return()); }},
        {"Command5", texts::n2_from_archive_button, grid.at(1, 3), [&s](Form& form) { from_archive(s, form, smo_archive_return()); }},
        {"Command2", "АРХИВ ЛПУ(просм)", grid.at(1, 4), on(closed_for_now)},
        {"Command6", "АРХИВ СМО(просм)", grid.at(1, 5), on(closed_for_now)},
        {"Command8", "РАСЧЕТ ЛПУ №1", grid.at(1, 6), on(closed_for_now)},
        {"Command4", "СПИСОК СМО", grid.at(2, 0), on(register_of_insurers)},
        {"Command7", "СПИСОК ЛПУ", grid.at(2, 1), on(register_of_organisations)},
        {"Command10", "ПРОСМОТР МО", grid.at(2, 2), on(view)},
        {"Command11", texts::archive_view_button, grid.at(2, 3), on(view_archive)},
        {"Command36", texts::intake_button, grid.at(2, 4), on(intake_all)},
    };
    for (int row = 5; const SwitchedOff& b : workbook_intakes)
        f.buttons.push_back(
            {b.name, texts::workbook_intake, grid.at(2, row++), [&s, &b](Form&) { switched_off(s, b.text, b.title, 500); }});
    // The pick list of medical organisations under the buttons, the picked
    // code beside it (its tooltip is not shown: the window shows none).
    f.boxes.push_back({"Text45", QRect(pick_x, pick_y, 40, grid.height),
                       platform::VariableBinding{[&s] { return s.app.dogcod_a; }, {}, 2}, true});
    platform::GridSpec list{"List2", QRect(pick_x + 50, pick_y, 580, 190), "f_zor_eve", {{"lpu_name", ""}}};
    list.header_height = 0;
    list.follows_record = true;
    list.on_enter = [&s](Form& form) { pick(s, form); };
    f.grids.push_back(list);
    const startup::ButtonGrid analyses{.x = 655, .column_step = 190, .row_step = grid.row_step, .width = 180};
    auto analyses_at = [&analyses](int column, int row) { return analyses.at(column, row); };
    for (platform::ButtonSpec& b : analysis::analysis_buttons(s, analyses_at)) f.buttons.push_back(std::move(b));
    for (platform::LabelSpec& l : analysis::analysis_labels(analyses_at)) f.labels.push_back(std::move(l));
    return f;
}

}  // namespace

void register_main_window(Session& s) {
    analysis::register_analyses(s);
    s.windows.add("foms_oms_smo", [&s] {
        s.app.kod_fil = s.app.kod0;
        s.areas.select(db::area::lpu_register);  // the pick list's table
        return new Form(main_window(s), s);
    });
}

}  // namespace fund
