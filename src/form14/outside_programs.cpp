/*
 * Runs the load and unload programs of form 14 as separate processes. Such a process shares no
 * memory with this one, so the tables are first put on the disk and the period and organisation
 * travel in environment variables. Registration binds the program names to this route in the form
 * 14 edition alone.
 */
#include "outside_programs.h"

#include "db/work_area_map.h"
#include "platform/outside_program.h"
#include "sections/texts.h"

namespace form14 {

bool run_form14_program(startup::Session& s, const std::string& name) {
    s.areas.commit_all();
    // A work area without a table is passed over, so the call also works before the working tables
    // are open.
    for (int area : {db::area::settings, db::area::working[1], db::area::working[2], db::area::working[3]})
        if (xbase::Table* t = s.areas.table(area)) t->flush();
    const startup::AppState& a = s.app;
    return platform::run_outside_program(s, s.folders.root, std::string(sections::texts::form14_program_folder) + "/" + name,
                                         {{"DXV_ROOT", s.folders.root.string()},
                                          {"DXV_KOD0", a.kod0},
                                          {"DXV_GOD0", a.god0},
                                          {"DXV_KVART0", a.kvart0},
                                          {"DXV_MES0", a.mes0},
                                          {"DXV_GOD00", a.god00},
                                          {"DXV_KVART00", a.kvart00},
                                          {"DXV_MES00", a.mes00}});
}

void register_form14_programs(startup::Session& s) {
    if (s.edition.kind != startup::EditionKind::form14) return;
    for (const char* name : {"zagr_01_tfoms", "vgr_00"})
        s.programs[name] = [program = std::string(name)](startup::Session& session) {
            // The answer whether the program ran is dropped here; a caller that needs it has to
            // call run_form14_program directly.
            run_form14_program(session, program);
        };
}

}  // namespace form14
