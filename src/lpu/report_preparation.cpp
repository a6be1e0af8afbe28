/*
 * Fills the working tables of form 1 from the stores, and checks or opens them for the main
 * windows. РАСЧЕТ empties the tables first and then copies by recipient, organisation and period;
 * first_record_matches later compares the same five values with the first record. The key and the
 * comparison both take the code through organisation(), so the two can't drift apart.
 */
#include "report_preparation.h"

#include "db/index_families.h"
#include "db/keys.h"
#include "db/record_layouts.h"
#include "db/registers.h"
#include "db/report_copy.h"
#include "db/work_area_map.h"
#include "startup/settings_record.h"
#include "xbase/text.h"
#include "xbase/text_compare.h"

namespace lpu {
namespace {

// The organisation's code as the keys take it.
std::string organisation(const startup::Session& s) { return db::fixed(xbase::trim(s.app.kod0), 2); }

// The value is brought to the field's width before comparing, as organisation() does for the key.
bool holds(const xbase::Record& r, const std::string& field, const std::string& value, std::size_t width) {
    return xbase::prefix_equal(r.text(field), db::fixed(value, width));
}

}  // namespace

const std::vector<std::string>& date_window_insurers() {
    static const std::vector<std::string> codes = {"58", "60", "63"};
    return codes;
}

const std::vector<std::string>& typed_window_insurers() { return startup::insurer_payers(); }

void empty_working_tables(startup::Session& s) {
    s.areas.table(db::area::control_errors)->zap();
    for (int area : db::area::working) s.areas.table(area)->zap();
    const auto row = db::look_up(*s.areas.table(db::area::lpu_register), db::Register::lpu, s.app.kod0);
    startup::take_organisation(s.app, row);
    // An unknown code sets the balance to zero, so the one of the previous organisation doesn't
    // linger.
    s.app.ostkon = row ? row->balance : xbase::Decimal();
}

void prepare_working_records(startup::Session& s) {
    const startup::AppState& a = s.app;
    const db::ReportKey key{a.kod_fil, organisation(s), a.god0, a.kvart0, a.mes0};
    // The section number indexes both lists, so store n goes into working table n.
    for (int n = 1; n <= 3; ++n) {
        xbase::Table& store = *s.areas.table(db::area::stores[n]);
        db::copy_report(store, *s.areas.table(db::area::working[n]), key, db::section_layout(db::Form::n1, n),
                        s.clock.today());
        store.flush();
    }
    startup::set_status_text(s, "Формирование формы №1 МЕД");
    s.areas.select(db::area::working[1]);
}

// Gives false without opening anything when the payer has no window.
bool route_to_section_1(startup::Session& s, const std::vector<std::string>& insurers) {
    const auto window = startup::window_for_payer(s, fund_screen, insurer_screen, insurers);
    return window && s.open_window(*window);
}

bool first_record_matches(startup::Session& s) {
    xbase::Table& work = *s.areas.table(db::area::working[1]);
    work.go_top();
    // An empty table has no first record to read and counts as no match.
    if (work.eof()) return false;
    const xbase::Record r = work.record();
    const startup::AppState& a = s.app;
    return holds(r, "smo", a.kod_fil, 2) && holds(r, "lpu_cod", organisation(s), 2) && holds(r, "god_0", a.god0, 4) &&
           holds(r, "kvart", a.kvart0, 2) && holds(r, "mes_0", a.mes0, 2);
}

}  // namespace lpu
