#include "region_totals.h"

#include "texts.h"

#include "db/work_area_map.h"
#include "sections/control_errors.h"
#include "totals/consolidation.h"

#include <array>
#include <stdexcept>

namespace fund {
namespace {

using startup::Session;
using totals::Walk;

// ---- form N-1

const sections::Check& named(const std::vector<sections::Check>& set, const char* name) {
    for (const sections::Check& c : set)
        if (c.name == name) return c;
    throw std::logic_error(std::string("НЕТ КОНТРОЛЯ ") + name);
}

// Every organisation's section 1 record of the period against its sections
// 2 and 3; gives the number of failures, written into ohib_oms.
int control_organisations(platform::Press& press, Session& s, const std::string& period) {
    startup::AppState& a = s.app;
    a.ohib_razd1 = a.ohib_razd2 = a.ohib_razd3 = 0;
    xbase::Table& one = *s.areas.table(db::area::n1_received[1]);
    int failures = 0;
    one.select_order(3);
    if (one.seek(period))
        for (; !one.eof() && totals::period_of(one.record()) == period; one.skip()) {
            const std::string lpu = one.text("lpu_cod");
            if (lpu == totals::region_code) continue;
            const sections::ControlRun run{
                .areas = {db::area::n1_received[1], totals::record_of(s, db::area::n1_received[2], lpu, period),
                          totals::record_of(s, db::area::n1_received[3], lpu, period)},
                .checks = cross_section_controls(),
                .organisation = lpu};
            failures += sections::append_failures(press, s, run);
        }
    s.areas.table(db::area::control_errors)->flush();
    return failures;
}

// Dated today, with the payer, and section 1 with the version.
totals::TotalKeys n1_keys(Session& s, int n, const totals::SectionSum&) {
    const startup::AppState& a = s.app;
    return {.god = a.god0,
            .kvart = a.kvart0,
            .mes = a.mes0,
            .date = s.clock.today(),
            .payer = a.kod_fil,
            .version = n == 1 ? std::optional(a.versi_p) : std::nullopt};
}

// ---- form N-2

// Section 1 is dated today; section 3 by its first summed record (the lowest
// insurer's), and section 2 too while it is the only one.
totals::TotalKeys n2_keys(Session& s, int n, const totals::SectionSum& sum) {
    const startup::AppState& a = s.app;
    const bool today = n == 1 || (n == 2 && sum.organisations.size() > 1);
    return {.god = a.god0, .kvart = a.kvart0, .mes = a.mes0, .date = today ? std::optional(s.clock.today()) : sum.first_date};
}

int no_controls(platform::Press&, Session&, const std::string&) { return 0; }

const totals::Consolidation n1{
    .press = texts::n1_total_button,
    .form = db::Form::n1,
    .working_set = db::area::n1_received,
    .totals = db::area::n1_review,
    .register_area = db::area::lpu_register,
    .ohib_0 = "0 ",
    .archive_button = texts::lpu_archive_button,
    .section1_alone = true,
    .walks = {Walk::period_order, Walk::period_order, Walk::period_order},
    .keys = n1_keys,
    .controls = control_organisations,
    .screen = "form_lpu_01smo_146",
};

// Sections 2 and 3 are walked by code, so that their first record is the
// lowest insurer's.
const totals::Consolidation n2{
    .press = texts::n2_total_button,
    .form = db::Form::n2,
    .working_set = db::area::stores,
    .totals = db::area::working,
    .register_area = db::area::smo_register,
    .ohib_0 = "1 ",
    .archive_button = texts::smo_archive_button,
    .section1_alone = false,
    .walks = {Walk::period_order, Walk::code_order, Walk::code_order},
    .keys = n2_keys,
    .controls = no_controls,
    .screen = "form_smo_01_foms",
};

}  // namespace

const std::vector<sections::Check>& cross_section_controls() {
    static const std::vector<sections::Check> checks = {named(sections::rule_set_a(), "X1"),
                                                        named(sections::rule_set_b(), "X2"),
                                                        named(sections::rule_set_a(), "X3")};
    return checks;
}

bool build_n1_region_total(Session& s) {
    s.app.kod_fil = totals::region_code;
    return totals::consolidate(s, n1);
}

bool build_n2_region_total(Session& s) { return totals::consolidate(s, n2); }

}  // namespace fund
