/*
 * Finds the sender of a package in the register of its form and puts it into the application
 * state, and warns about an outdated program version. The overloads that take an area read the
 * code or version from its current record and pass it on, so that table must be open.
 */
#include "package_sender.h"


#include "db/registers.h"
#include "db/work_area_map.h"

namespace exchange {

xbase::Table& sender_register(startup::Session& s, db::Form form) {
    return *s.areas.table(form == db::Form::n2 ? db::area::smo_register : db::area::lpu_register);
}

void look_up_sender(startup::Session& s, db::Form form, int area) {
    look_up_sender(s, form, s.areas.table(area)->text("lpu_cod"));
}

void look_up_sender(startup::Session& s, db::Form form, const std::string& code) {
    startup::take_organisation(
        s.app, db::look_up(sender_register(s, form), form == db::Form::n2 ? db::Register::smo : db::Register::lpu, code));
}

void check_version(startup::Session& s, int area) { check_version(s, s.areas.table(area)->text("ver")); }

void check_version(startup::Session& s, const std::string& ver) {
    // An empty versi_p matches every version and gives no warning.
    if (!ver.starts_with(s.app.versi_p))
        box(s, "'ПО' ДАННОГО ПК(ЛПУ) НЕ ОБНОВЛЕНО(СТАРОЕ) ", "ВНИМАНИЕ ! НЕОБХОДИМО ОБНОВИТЬ 'ПО' С FTP");
}

}  // namespace exchange
