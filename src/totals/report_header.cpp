/*
 * Chooses the name and address for a report header from the first working record's organisation
 * code, or from the edition's own code when there is no record.
 */
#include "report_header.h"

#include "db/registers.h"
#include "db/work_area_map.h"

namespace totals {

void name_the_report(startup::Session& s, db::Form form) {
    const bool n1 = form == db::Form::n1;
    xbase::Table& work = *s.areas.table(n1 ? db::area::n1_review[1] : db::area::working[1]);
    work.go_top();
    startup::AppState& a = s.app;
    // No report: the edition's own organisation, the fund or the insurer,
    // whatever a load named last.
    const bool own = work.eof();
    const std::string code = own ? a.own.kod0 : work.text("lpu_cod");
    if (code == startup::fund_code) {
        a.lpuname = s.config.fund_name;
        a.adrpoh = s.config.fund_address;
        return;
    }
    // The edition's own code and every form but N-1 are looked up among the insurers; only an N-1
    // record's code goes to the other register.
    const bool insurer = own || !n1;
    const int reg = insurer ? db::area::smo_register : db::area::lpu_register;
    const auto row = db::look_up(*s.areas.table(reg), insurer ? db::Register::smo : db::Register::lpu, code);
    a.lpuname = row ? row->name : "? ";
    a.adrpoh = row ? row->postal_address : " ";
}

}  // namespace totals
