#include "main_window_frame.h"

#include "app_binding.h"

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

}  // namespace startup
