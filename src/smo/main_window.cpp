#include "main_window.h"

#include "startup/app_binding.h"
#include "startup/main_window_frame.h"

namespace smo {

void register_main_window(startup::Session& s) {
    s.windows.add("oms_smo", [&s] {
        // The insurer reports for itself.
        s.app.kod_fil = s.app.kod0;
        platform::FormSpec f =
            startup::main_window_frame(s, "oms_smo", "ОТЧЕТ СМО ПО ФОРМЕ №2(ОМС)", "Название СМО", true, "ВЫХОД");
        f.boxes.push_back({"naim_fil", {160, 130, 460, 22}, startup::bind(s, &startup::AppState::naim_fil), true});
        return new platform::Form(f, s);
    });
}

}  // namespace smo
