/*
 * Runs the register of insurers: describes its two windows and carries out their F3, F5 and Enter
 * keys on the register's current row. A key must pass the code column test; its function then
 * reads the row, puts the insurer's details into the shared state and leaves the rest to
 * report_copies or the outside program. Some of those details outlast the key press, so closing
 * the window gives kod0, naim0 and adr0 back to the edition's own organisation.
 */
#include "smo_register.h"

#include "register_window.h"
#include "report_copies.h"
#include "texts.h"

#include "db/registers.h"
#include "db/work_area_map.h"
#include "exchange/texts.h"
#include "platform/outside_program.h"
#include "startup/settings_record.h"
#include "platform/press.h"
#include "xbase/text.h"

namespace smo {
namespace {

using startup::Session;

xbase::Table& smo_register(Session& s) { return *s.areas.table(db::area::smo_register); }

const char* const n2_layouts[] = {"forma_smo_01_146", "forma_smo_02_146", "forma_smo_03"};

}  // namespace

// For the insurer kind only the report header changes; the copy and the previews are made for the
// fund alone.
void print_insurer(Session& s, InsurerRegister which) {
    xbase::Table& reg = smo_register(s);
    s.app.lpuname = row_text(reg, "q_name");
    s.app.adrpoh = row_text(reg, "q_adres");
    if (which == InsurerRegister::fund) {
        // The layouts print the chosen insurer's own figures under its name.
        {
            platform::Press press(s, texts::key_print_insurer);
            copy_report(press, s, Report::n2, reg.text("cod"), true);
            press.commit();
        }
        // The press has ended with its block before the previews, which start with section 1 of
        // the copy at its first record.
        s.areas.select(db::area::working[1]);
        s.areas.current().go_top();
        for (const char* layout : n2_layouts) s.preview_report(layout);
    }
    s.windows.refresh_active();
}

// kod0 holds the row's code only while the choice and the program run; both ways out put the
// edition's own code back.
bool unload_for_insurer(Session& s) {
    startup::AppState& a = s.app;
    a.kod0 = smo_register(s).text("cod");
    // A cancelled choice runs nothing, as a path that does not fit.
    const bool fits = startup::choose_into_per6(s, true);
    if (fits && startup::chosen_path(s).empty())
        s.ui.message_box({exchange::texts::no_destination, exchange::texts::refused_title, platform::Icon::stop});
    if (!fits || startup::chosen_path(s).empty()) {
        a.kod0 = a.own.kod0;
        return false;
    }
    // The program reads the chosen folder from the settings table's file.
    s.areas.commit_all();
    s.areas.table(db::area::settings)->flush();
    s.areas.select(db::area::settings);
    const bool ran = platform::run_outside_program(
        s, s.folders.root, texts::insurer_unload_program,
        {{"DXV_ROOT", s.folders.root.string()}, {"DXV_KOD0", a.kod0}, {"DXV_KOD_FIL", a.kod_fil}});
    a.kod0 = a.own.kod0;
    return ran;
}

void open_insurer_report(Session& s, InsurerRegister which) {
    xbase::Table& reg = smo_register(s);
    startup::AppState& a = s.app;
    // Taken as a copy before the period and the names change, and used for the look-up, the report
    // key and the marking alike.
    const std::string code = reg.text("cod");
    // The key of the copy is built from these three, so they have to be in place before
    // open_report_copy; closing the window leaves this period current.
    a.god0 = reg.text("god_0");
    a.mes0 = reg.text("mes_0");
    a.kvart0 = reg.text("kvart");
    // Saves the name held until now, as take_organisation below overwrites naim0.
    a.naim_fil = a.naim0;
    a.naim0_1 = row_text(reg, "q_name");
    const auto row = db::look_up(reg, db::Register::smo, code);
    startup::take_organisation(a, row);
    open_report_copy(s, Report::n2, reg, code, which == InsurerRegister::fund ? "form_smo_01_foms" : "form_smo_01_146");
    s.windows.refresh_active();
}

namespace {

platform::FormSpec describe(Session& s, const char* name, InsurerRegister which) {
    // cod must stay the first column, since on_code_column lets keys act in column 0 only.
    platform::FormSpec f = register_frame(s, name, texts::smo_register_caption, "smo",
                                          {{"cod", "Cod"},
                                           {"q_name", "Q_name", 40},
                                           {"mes_0", "Mes_0"},
                                           {"kvart", "Kvart"},
                                           {"god_0", "God_0"},
                                           {"sdano", "Sdano"},
                                           {"reg_0", "Reg_0"},
                                           {"ohib_0", "Ohib_0"},
                                           {"data_ras", "Data_ras"}},
                                          {980, 520}, {10, 100, 960, 360});
    const char* legend[] = {"ESC - Выход", "F5  - copy на диск ЛПУ", texts::key_print_insurer, texts::key_open};
    for (int i = 0; i < 4; ++i) f.labels.push_back({legend[i], {10 + 220 * i, 70, 210, 22}});
    f.buttons = {{"exit", "ВЫХОД", {780, 475, 190, 30}, [](platform::Form& form) { form.release(); }}};
    f.on_close = [&s](platform::Form&) { startup::take_own_organisation_back(s.app); };
    auto key = [&s, which](void (*handler)(Session&, InsurerRegister)) {
        return [&s, which, handler](platform::Form& form) {
            if (on_code_column(form)) handler(s, which);
        };
    };
    f.keys[Qt::Key_F3] = key(print_insurer);
    f.keys[Qt::Key_Return] = f.keys[Qt::Key_Enter] = key(open_insurer_report);
    // Has a handler of its own because unload_for_insurer takes no kind and returns a bool, which
    // key does not accept; the windows are refreshed whether or not the program ran.
    f.keys[Qt::Key_F5] = [&s](platform::Form& form) {
        if (!on_code_column(form)) return;
        unload_for_insurer(s);
        s.windows.refresh_active();
    };
    return f;
}

}  // namespace

// The window name and the kind are copied into each factory, which runs after this loop has ended.
void register_smo_registers(Session& s) {
    for (const auto& [window, register_of] :
         {std::pair{"form_smo_pr_foms", InsurerRegister::fund}, {"form_smo_pr", InsurerRegister::insurer}})
        s.windows.add(window, [&s, name = window, which = register_of] {
            // Done at each opening, not at registration, so the register is positioned before the
            // form over it is made.
            open_register(s, db::area::smo_register);
            return with_grid_focus(new platform::Form(describe(s, name, which), s));
        });
}

}  // namespace smo
