/*
 * Builds the medical organisation's three main windows from one table of variants and runs their
 * buttons. The calculation, the view and the load first settle the period by the variant's rule,
 * then work on the tables or start the next window or program. РАСЧЕТ fills the working tables and
 * marks them ready with "+" in dxv_avi; the unload asks for that mark and clears it, except in the
 * archive-correction window, which goes by its own rules. The view and the unload also compare the
 * first working record with app_state, so that the report and the period on the screen agree.
 */
#include "main_windows.h"

#include "correction_rules.h"
#include "report_preparation.h"

#include "exchange/texts.h"
#include "startup/app_binding.h"
#include "startup/config.h"
#include "startup/main_window_frame.h"
#include "startup/period_check.h"
#include "startup/settings_record.h"
#include "startup/texts.h"
#include "platform/press.h"

namespace lpu {
namespace {

using startup::AppState;
using startup::check_period;
using startup::copy_period_boxes;
using startup::typed_period_checks;
using startup::PeriodBoxes;
using startup::period_boxes;
using startup::zero_test;
using startup::Session;

// One text for both the button and the Press around its table changes.
constexpr const char* raschet_button = "РАСЧЕТ";

// How the three main windows of the medical organisation differ.
enum class PeriodRule { system_date, typed, correction };

// The button closures keep a reference to their Variant, so it must live as long as the windows
// do; the static table below meets that.
struct Variant {
    const char* name;
    PeriodRule rule;
    // A function and not a list, so the codes are fetched at a press and not while the table of
    // variants is being initialised.
    const std::vector<std::string>& (*insurers)();
    const char* layouts[3];
    int unload_bound;       // the four checks of the unload
    int month_box_bound;    // the warning form of Enter in the month box
};

const Variant variants[] = {
    {"zor_eve", PeriodRule::system_date, date_window_insurers,
     {"forma_lpu_01_146", "forma_lpu_02_146W", "forma_lpu_03_W"}, 2015, 2012},
    {"zor_eve_kor", PeriodRule::typed, typed_window_insurers,
     {"forma_lpu_01_146", "forma_lpu_02_146W", "forma_lpu_03_W"}, 2014, 2012},
    {"zor_eve_korrek", PeriodRule::correction, typed_window_insurers,
     {"forma_lpu_01_146", "forma_lpu_02_146", "forma_lpu_03"}, 2012, 2010},
};

const char* const caption =
    "Форма N-1(ОМС) \"Отчет о деятельности медицинской организации в сфере обязательного медицинского страхования";

// The archive correction neither sets nor tests dxv_avi; its unload runs correction_rule again
// instead.
bool uses_flag(const Variant& v) { return v.rule != PeriodRule::correction; }

// The period step of a button: in the date-derived window the check with the
// button's bound and the system-date rule; in the others the copy of the
// boxes and, at the archive correction, the button's own rule.
bool period_step(Session& s, const Variant& v, const PeriodBoxes& b, int bound, bool (*correction)(startup::Session&)) {
    if (v.rule == PeriodRule::system_date) return check_period(s, b, bound, true);
    copy_period_boxes(s, b);
    // The typed window gets true here whatever the boxes hold, so raschet and view test for a zero
    // period themselves.
    return v.rule != PeriodRule::correction || correction(s);
}

// The period is settled first, then the mark is taken away, the tables change inside one Press,
// and the mark returns after the commit. An exception on the way leaves dxv_avi at "-" in the
// windows that use it.
void raschet(Session& s, const Variant& v, platform::Form& f) {
    const PeriodBoxes b = period_boxes(f);
    if (!period_step(s, v, b, 2017, correction_rule)) return;
    // Barred until the working records are prepared again, so that a
    // preparation that failed is never unloaded.
    const std::string flag = s.app.dxv_avi;
    if (uses_flag(v)) s.app.dxv_avi = "-";
    // A blank period empties the tables and prepares nothing; its box comes
    // once that is written.
    const bool blank_period = v.rule == PeriodRule::typed && startup::zero_in_period(b);
    {
        // The tables emptied and the records prepared are one change: a
        // failed write leaves the report that was there before.
        platform::Press press(s, raschet_button);
        empty_working_tables(s);
        if (!blank_period) prepare_working_records(s);
        press.commit();
    }
    if (blank_period) {
        startup::zero_box(s, platform::Icon::stop);
        // The earlier mark comes back, "+" included. The working tables are empty by now, so
        // first_record_matches still stops an unload.
        s.app.dxv_avi = flag;
        s.windows.refresh_active();
        return;
    }
    if (uses_flag(v)) s.app.dxv_avi = "+";
    // When no section 1 screen opens, the mark is withdrawn, though the prepared records stay
    // committed.
    if (!route_to_section_1(s, v.insurers()) && uses_flag(v)) s.app.dxv_avi = "-";
    s.windows.refresh_active();
}

// Shows what РАСЧЕТ left in the working tables and prepares nothing. When the first record doesn't
// match, the window is refreshed without a box.
void view(Session& s, const Variant& v, platform::Form& f) {
    const PeriodBoxes b = period_boxes(f);
    if (!period_step(s, v, b, 2015, view_rule)) return;
    if (v.rule == PeriodRule::typed && !zero_test(s, b, platform::Icon::question)) {
        s.windows.refresh_active();
        return;
    }
    if (first_record_matches(s)) route_to_section_1(s, v.insurers());
    s.windows.refresh_active();
}

// Takes the variant's three layouts in their order. In the date-derived window a preview needs a
// period that passes the check; a direct print runs no period check.
void print(Session& s, const Variant& v, platform::Form& f, bool preview) {
    if (preview && v.rule == PeriodRule::system_date && !check_period(s, period_boxes(f), std::nullopt, true)) return;
    for (const char* layout : v.layouts) {
        if (preview) s.preview_report(layout);
        else s.print_report(layout);
    }
    if (!preview) s.windows.refresh_active();
}

void load(Session& s, const Variant& v, platform::Form& f) {
    if (!period_step(s, v, period_boxes(f), 2015, correction_rule)) return;
    // The flag is false here and true in unload, telling the shared chooser which of the two it
    // serves. When the choice returns false, no program is started.
    if (startup::choose_into_per6(s, false)) s.run_program("zagr_01_tfoms");
}

// The packing program is reached through three gates: the period, the "+" of a finished РАСЧЕТ
// (the correction window has its rule instead), and the match of the first record.
void unload(Session& s, const Variant& v, platform::Form& f) {
    const PeriodBoxes b = period_boxes(f);
    if (v.rule == PeriodRule::correction) {
        // A reminder that refuses nothing; the press goes on to the correction rule.
        s.ui.message_box({"ВНАЧАЛЕ УБЕДИТЕСЬ В ПРАВИЛЬНОСТИ ДАННЫХ,НАЖМИТЕ КЛ. 'РАСЧЕТ' С ЭКРАНА ", "ВНИМАНИЕ !!!!!",
                          platform::Icon::question, platform::Buttons::ok, false, 3000});
        copy_period_boxes(s, b);
        if (!correction_rule(s)) return;
    } else {
        if (v.rule == PeriodRule::system_date && !check_period(s, b, std::nullopt, true)) return;
        // In the typed window this refusal comes before the boxes are copied, so app_state keeps
        // the period it had.
        if (s.app.dxv_avi != "+") {
            s.ui.message_box({"ВНАЧАЛЕ УБЕДИТЕСЬ В ПРАВИЛЬНОСТИ ДАННЫХ,НАЖМИТЕ КЛ. 'РАСЧЕТ' С ЭКРАНА ",
                              "ВНИМАНИЕ !!!!! ЗАПРОС НЕ ОБРАБОТАН !!!!", platform::Icon::stop, platform::Buttons::ok, false,
                              3000});
            return;
        }
        // The mark is spent before the last checks, so РАСЧЕТ is needed again after a later
        // refusal, a choice that returned false or a finished unload.
        s.app.dxv_avi = "-";
        copy_period_boxes(s, b);
        if (!typed_period_checks(s, v.unload_bound)) return;
    }
    // The recipient is compared too, so that a report prepared for one payer
    // is never packed under another's name.
    if (!first_record_matches(s)) {
        s.ui.message_box({"НЕСООТВЕТСТВИЕ ДАННЫХ С ЭКРАНА И БД. ", "СДЕЛАЙТЕ ФОРМИРОВАНИЕ", platform::Icon::stop});
        return;
    }
    if (startup::choose_into_per6(s, true)) s.run_program("vgr_00");
}

// Starts from the shared frame and sets its own buttons. The correction window has its exit where
// the others have the return to the menu, and goes without the lower row.
platform::FormSpec main_window(Session& s, const Variant& v) {
    const bool correction = v.rule == PeriodRule::correction;
    platform::FormSpec f = startup::main_window_frame(s, v.name, caption, "Название ЛПУ", v.rule != PeriodRule::system_date,
                                                      correction ? "ВЫХОД" : "ВЫХОД из МАКЕТА");
    f.size = {820, 460};
    startup::add_report_labels(f, "Формирование формы N-1(ОМС)- ЛПУ");
    f.labels.push_back({s.app.versi_p, {620, 430, 190, 22}});
    if (correction) {
        f.labels.push_back({"ВНИМАНИЕ !!!!   МАКЕТ для КОРРЕКТИРОВКИ АРХИВА", {10, 215, 500, 22}});
        f.labels.push_back({"ESC - Выход", {520, 215, 120, 22}});
    }
    f.boxes.push_back({"naim_fil", {160, 130, 400, 22}, startup::bind(s, &AppState::naim_fil), true});
    f.boxes.push_back({"kod_fil", {570, 130, 50, 22}, startup::bind(s, &AppState::kod_fil), true});
    startup::name_the_month(s, f, v.month_box_bound);
    // Wraps a handler for a button. The pointer is copied because the parameter is gone by the
    // time of the press; s and v are held by reference and must outlive the form.
    auto on = [&s, &v](void (*handler)(Session&, const Variant&, platform::Form&)) {
        return [&s, &v, handler](platform::Form& form) { handler(s, v, form); };
    };
    const startup::ButtonGrid grid{.y = 250}, lower{.y = 350};
    // Clears what the frame may have brought, or the buttons below would be added to it.
    f.buttons.clear();
    f.buttons.push_back({"raschet", raschet_button, grid.at(0, 0), on(raschet)});
    if (correction)
        f.buttons.push_back({"exit", "ВЫХОД", grid.at(1, 0), [&s](platform::Form&) { s.ui.end_event_loop(); }});
    else
        f.buttons.push_back({"menu", "ВЫХОД в МЕНЮ", grid.at(1, 0), [&s](platform::Form&) {
                                 s.open_window("kontr_lpu0");
                                 s.windows.refresh_active();
                             }});
    f.buttons.push_back({"print1", "Печать ч.№1", grid.at(2, 0),
                         [&s, &v](platform::Form& form) { print(s, v, form, true); }});
    f.buttons.push_back({"print2", "Печать ч.№2", grid.at(3, 0),
                         [&s, &v](platform::Form& form) { print(s, v, form, true); }});
    f.buttons.push_back({"view", "Просмотр", grid.at(0, 1), on(view)});
    f.buttons.push_back({"load", exchange::texts::load_button, grid.at(1, 1), on(load),
                         "Копирование данных с диска. Предварительно сделайте установку по * "});
    f.buttons.push_back({"unload", exchange::texts::organisation_unload_button, grid.at(2, 1), on(unload)});
    if (!correction) {
        f.buttons.push_back({"exit", "ВЫХОД из МАКЕТА", lower.at(0, 0), [&s](platform::Form&) { s.ui.end_event_loop(); }});
        // Answers with a box saying it is closed and transfers nothing.
        f.buttons.push_back({"transfer", "ПЕРВОД ЗАПИСЕЙ", lower.at(1, 0), [&s](platform::Form&) {
                                 s.ui.message_box({"ЗАКРЫТО !!!", "ВНИМАНИЕ !!!!!", platform::Icon::stop});
                             }});
        f.buttons.push_back({"print3", "ПЕЧАТЬ №3", lower.at(2, 0),
                             [&s, &v](platform::Form& form) { print(s, v, form, false); }});
    }
    return f;
}

// Called for its exceptions: the settings read are dropped, since the rules read them again at a
// press. A FileError becomes a stop with its message, and the check returns false.
bool check_correction_settings(Session& s) {
    try {
        correction_settings(s);
        return true;
    } catch (const platform::FileError& e) {
        s.stop(e.message(startup::texts::no_settings_file, startup::texts::bad_settings_file));
        return false;
    }
}

}  // namespace

void register_main_windows(startup::Session& s) {
    // The reference v points into the static table, not at a copy made by the loop, so the factory
    // can run long after the loop has ended.
    for (const Variant& v : variants)
        s.windows.add(v.name, [&s, &v] { return new platform::Form(main_window(s, v), s); });
    // The three windows are registered in any edition, but the check joins the correction edition
    // alone; the others would be stopped over settings that their main windows don't read.
    if (s.edition.main_window == "zor_eve_korrek") s.configuration_checks.push_back(check_correction_settings);
}

}  // namespace lpu
