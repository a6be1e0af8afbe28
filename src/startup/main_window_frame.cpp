/*
 * Builds the description of a main window's top part and ties its period boxes to the session.
 * main_window_frame creates the boxes, and name_the_month then hangs handlers on those it finds by
 * name, so it must run after them. The handlers keep the Session by reference, so it has to
 * outlive the form.
 */
#include "main_window_frame.h"

#include "app_binding.h"
#include "texts.h"

#include <QLineEdit>

namespace startup {

platform::FormSpec main_window_frame(Session& s, const std::string& name, const std::string& caption,
                                     const std::string& name_label, bool period_editable, const std::string& exit_caption) {
    platform::FormSpec f;
    f.name = name;
    f.caption = caption;
    f.size = {640, 300};
    f.options.close_box = platform::CloseBox::disabled;
    f.labels = {{name_label, {10, 10, 140, 22}},
                {"Почтовый адрес", {10, 40, 140, 22}},
                {"Код", {10, 70, 140, 22}},
                {"Год:", {10, 100, 40, 22}},
                {"Квартал:", {115, 100, 65, 22}},
                {"Месяц:", {225, 100, 55, 22}},
                {"Название месяца:", {325, 100, 125, 22}}};
    const bool ro = !period_editable;
    // The last value is the read-only flag: year, quarter and month follow period_editable, the
    // other four boxes stay read-only. period_boxes and name_the_month look boxes up by these
    // names, so a rename has to be made there too.
    f.boxes = {{"naim0", {160, 10, 460, 22}, bind(s, &AppState::naim0), true},
               {"adr0", {160, 40, 460, 22}, bind(s, &AppState::adr0), true},
               {"kod0", {160, 70, 40, 22}, bind(s, &AppState::kod0), true},
               {"god0", {55, 100, 50, 22}, bind(s, &AppState::god0, 4), ro},
               {"kvart0", {185, 100, 30, 22}, bind(s, &AppState::kvart0, 2), ro},
               {"mes0", {285, 100, 30, 22}, bind(s, &AppState::mes0, 2), ro},
               {"mes_2008", {455, 100, 120, 22}, bind(s, &AppState::mes_2008), true}};
    f.buttons = {{"exit", exit_caption, {440, 250, 180, 30}, [&s](platform::Form&) { s.ui.end_event_loop(); }}};
    return f;
}

void add_report_labels(platform::FormSpec& f, const std::string& heading) {
    f.labels.push_back({heading, {10, 160, 400, 22}});
    f.labels.push_back({texts::parameters, {10, 185, 600, 22}});
    // Starts at x = 590, just right of the month-name box that ends at 575, and reaches 810, so it
    // needs a form wider than the frame's 640.
    f.labels.push_back({texts::months_typed, {590, 100, 220, 22}});
    f.labels.push_back({texts::branch_label, {10, 130, 140, 22}});
}

// Reads the widgets, not the session. All three boxes must exist in the form, as the pointers are
// used unchecked.
PeriodBoxes period_boxes(const platform::Form& f) {
    return {f.box("god0")->text().toStdString(), f.box("kvart0")->text().toStdString(),
            f.box("mes0")->text().toStdString()};
}

void name_the_month(Session& s, platform::FormSpec& f, int month_bound, std::function<void(Session&)> on_window_focus) {
    for (platform::BoxSpec& b : f.boxes) {
        if (b.name != "mes0" && b.name != "mes_2008") continue;
        const int bound = b.name == "mes0" ? month_bound : 2010;
        b.on_enter = [&s, bound](platform::Form& form) {
            // The result is ignored because a wrong period only warns here. The refresh follows
            // because warn_period has just rewritten the session's period.
            warn_period(s, period_boxes(form), bound);
            form.refresh();
        };
        b.on_touch = [&s](platform::Form& form) {
            update_month_name(s, period_boxes(form));
            if (QLineEdit* name = form.box("mes_2008")) name->setText(QString::fromStdString(s.app.mes_2008));
        };
    }
    // Replaces a focus handler set on the form earlier. The caller's function runs last, when the
    // month name is already up to date.
    f.on_focus_change = [&s, on_window_focus](platform::Form& form) {
        update_month_name(s, period_boxes(form));
        if (QLineEdit* name = form.box("mes_2008")) name->setText(QString::fromStdString(s.app.mes_2008));
        if (on_window_focus) on_window_focus(s);
    };
}

}  // namespace startup
