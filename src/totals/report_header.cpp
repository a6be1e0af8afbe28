#include "report_header.h"

#include "db/registers.h"
#include "db/work_area_map.h"

namespace totals {

void name_the_report(startup::Session& s, db::Form form) {
    const bool n1 = form == db::Form::n1;
    xbase::Table& work = *s.areas.table(n1 ? db::area::n1_review[1] : db::area::working[1]);
    work.go_top();
    if (work.eof()) return;
    const std::string code = work.text("lpu_cod");
    startup::AppState& a = s.app;
    if (code == startup::fund_code) {
        a.lpuname = s.config.fund_name;
        a.adrpoh = s.config.fund_address;
        return;
    }
    const int reg = n1 ? db::area::lpu_register : db::area::smo_register;
    const auto row = db::look_up(*s.areas.table(reg), n1 ? db::Register::lpu : db::Register::smo, code);
    a.lpuname = row ? row->name : "? ";
    a.adrpoh = row ? row->postal_address : " ";
}

}  // namespace totals
