#include "main_window.h"

#include "archive_move.h"
#include "region_totals.h"
#include "texts.h"
#include "working_set.h"

#include "analysis/buttons.h"

#include "db/keys.h"
#include "smo/report_copies.h"
#include "smo/texts.h"
#include "startup/main_window_frame.h"
#include "startup/period_check.h"
#include "startup/settings_record.h"

namespace fund {
namespace {

using platform::Form;
using startup::Session;

// The click period check of the consolidations and the loads.
bool period_checked(Session& s, Form& f) {
    startup::copy_period_boxes(s, startup::period_boxes(f));
    return startup::four_checks(s, 2012);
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
    smo::name_the_report(s, form);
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
    if (holds_no_other_period(s, current_period(s))) load(s, "zagr_03_tfoms");
}

void load_smo(Session& s, Form& f) {
    if (period_checked(s, f)) load(s, "zagr_03a_tfoms");
}

void to_archive(Session& s, Form& f) {
    const startup::PeriodBoxes boxes = startup::period_boxes(f);
    startup::copy_period_boxes(s, boxes);
    s.app.kod_fil = s.app.kod0;
    if (startup::zero_test(s, boxes, platform::Icon::stop)) move_into_archive(s, lpu_archive_move());
}

platform::FormSpec main_window(Session& s) {
    platform::FormSpec f = startup::main_window_frame(s, "foms_oms_smo", smo::texts::caption, "Название ТФОМС", true, "ВЫХОД");
    f.size = {1310, 560};
    f.labels.push_back({texts::months, {590, 100, 220, 22}});
    f.labels.push_back({texts::heading, {10, 135, 600, 22}});
    f.labels.push_back({texts::parameters, {10, 160, 600, 22}});
    f.labels.push_back({s.app.versi_p, {840, 530, 190, 22}});
    f.labels.push_back({texts::escape_legend, {10, 530, 120, 22}});
    startup::name_the_month(s, f, 2010, [](Session& session) { session.app.kod_fil = session.app.kod0; });
    auto on = [&s](void (*handler)(Session&, Form&)) {
        return [&s, handler](Form& form) { handler(s, form); };
    };
    // The consolidations, prints and loads stand in the first column; the
    // archive's buttons in the second, the registers, viewers and analyses
    // further right.
    const int y = 195, w = 200, h = 30, step = 38;
    auto at = [&](int column, int row) { return QRect(10 + 215 * column, y + step * row, w, h); };
    f.buttons = {
        {"raschet_smo", "РАСЧЕТ СМО", at(0, 0), on(raschet_smo)},
        {"form2", "форма №2 ОМС ", at(0, 1),
         [&s](Form&) { print(s, db::Form::n2, {"forma_smo_01_146", "forma_smo_02_146W", "forma_smo_03"}); }},
        {"form1", "форма №1 ОМС", at(0, 2),
         [&s](Form&) { print(s, db::Form::n1, {"forma_lpu_01_146", "forma_lpu_02_146W", "forma_lpu_03_W"}); }},
        {"raschet_lpu", "РАСЧЕТ ЛПУ ", at(0, 3), on(raschet_lpu)},
        {"load_lpu", "ЗАГРУЗКА ЛПУ c  ДИСКа", at(0, 4), on(load_lpu)},
        {"load_smo", "ЗАГРУЗКА СМО", at(0, 5), on(load_smo)},
        {"exit", "ВЫХОД", at(0, 6), [&s](Form&) { s.ui.end_event_loop(); }},
        {"to_archive", "в АРХИВ ЛПУ", at(1, 0), on(to_archive)},
    };
    auto analyses_at = [&](int column, int row) { return QRect(655 + 190 * column, y + step * row, 180, h); };
    for (platform::ButtonSpec& b : analysis::analysis_buttons(s, analyses_at)) f.buttons.push_back(std::move(b));
    for (platform::LabelSpec& l : analysis::analysis_labels(analyses_at)) f.labels.push_back(std::move(l));
    return f;
}

}  // namespace

void register_main_window(Session& s) {
    analysis::register_analyses(s);
    s.windows.add("foms_oms_smo", [&s] {
        s.app.kod_fil = s.app.kod0;
        return new Form(main_window(s), s);
    });
}

}  // namespace fund
