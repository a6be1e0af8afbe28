#include "main_windows.h"

#include "startup/app_binding.h"
#include "startup/main_window_frame.h"

namespace lpu {
namespace {

struct Variant {
    const char* name;
    bool period_editable;
    bool menu_button;  // "ВЫХОД в МЕНЮ", the recipient choice
    const char* exit_caption;
};

platform::FormSpec main_window(startup::Session& s, const Variant& v) {
    using startup::AppState;
    platform::FormSpec f = startup::main_window_frame(s, v.name, "ОТЧЕТ ЛПУ ПО ФОРМЕ №1(ОМС)", "Название ЛПУ",
                                                      v.period_editable, v.exit_caption);
    f.labels.push_back({"Внимание !!! Для:", {10, 130, 140, 22}});
    f.boxes.push_back({"naim_fil", {160, 130, 400, 22}, startup::bind(s, &AppState::naim_fil), true});
    f.boxes.push_back({"kod_fil", {570, 130, 50, 22}, startup::bind(s, &AppState::kod_fil), true});
    if (v.menu_button)
        f.buttons.push_back({"menu", "ВЫХОД в МЕНЮ", {10, 250, 180, 30}, [&s](platform::Form&) {
                                 s.windows.open("kontr_lpu0");
                                 s.windows.refresh_active();
                             }});
    return f;
}

}  // namespace

void register_main_windows(startup::Session& s) {
    static const Variant variants[] = {{"zor_eve", false, true, "ВЫХОД из МАКЕТА"},
                                       {"zor_eve_kor", true, true, "ВЫХОД из МАКЕТА"},
                                       {"zor_eve_korrek", true, false, "ВЫХОД"}};
    for (const Variant& v : variants)
        s.windows.add(v.name, [&s, &v] { return new platform::Form(main_window(s, v), s); });
}

}  // namespace lpu
