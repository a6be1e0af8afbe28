#include "main_window.h"

#include "startup/app_binding.h"
#include "startup/main_window_frame.h"

namespace fund {

void register_main_window(startup::Session& s) {
    s.windows.add("foms_oms_smo", [&s] {
        s.app.kod_fil = s.app.kod0;
        platform::FormSpec f = startup::main_window_frame(s, "foms_oms_smo", "ТФОМС: ОТЧЕТЫ ПО ФОРМАМ №1 И №2(ОМС)",
                                                          "Название ТФОМС", true, "ВЫХОД");
        f.labels.push_back({"Код ЛПУ", {10, 130, 140, 22}});
        f.boxes.push_back({"dogcod_a", {160, 130, 40, 22}, startup::bind(s, &startup::AppState::dogcod_a), true});
        return new platform::Form(f, s);
    });
}

}  // namespace fund
