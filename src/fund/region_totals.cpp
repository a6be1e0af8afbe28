#include "region_totals.h"

#include "texts.h"
#include "working_set.h"

#include "db/keys.h"
#include "db/work_area_map.h"
#include "sections/control_errors.h"
#include "smo/texts.h"
#include "smo/total_steps.h"
#include "startup/settings_record.h"

#include <array>
#include <stdexcept>

namespace fund {
namespace {

using startup::Session;

// ---- form N-1

const sections::Check& named(const std::vector<sections::Check>& set, const char* name) {
    for (const sections::Check& c : set)
        if (c.name == name) return c;
    throw std::logic_error(std::string("НЕТ КОНТРОЛЯ ") + name);
}

// Every organisation's section 1 record of the period against its sections
// 2 and 3; gives the number of failures, written into ohib_oms.
int control_organisations(Session& s, const std::string& period) {
    startup::AppState& a = s.app;
    a.ohib_razd1 = a.ohib_razd2 = a.ohib_razd3 = 0;
    xbase::Table& one = *s.areas.table(db::area::n1_received[1]);
    int failures = 0;
    one.select_order(3);
    if (one.seek(period))
        for (; !one.eof() && smo::period_of(one.record()) == period; one.skip()) {
            const std::string lpu = one.text("lpu_cod");
            if (lpu == smo::region_code) continue;
            const sections::ControlRun run{
                {db::area::n1_received[1], record_of(s, db::area::n1_received[2], lpu, period),
                 record_of(s, db::area::n1_received[3], lpu, period)},
                cross_section_controls(), sections::CrossValues::current_records, lpu};
            failures += sections::append_failures(s, run);
        }
    s.areas.table(db::area::control_errors)->flush();
    return failures;
}

// Dated today, with the payer, and section 1 with the version.
smo::TotalKeys n1_keys(Session& s, int n, const smo::SectionSum&) {
    const startup::AppState& a = s.app;
    return {a.god0, a.kvart0, a.mes0, s.clock.today(), a.kod_fil, n == 1 ? std::optional(a.versi_p) : std::nullopt};
}

// ---- form N-2

// Section 1 is dated today; section 3 by its first summed record (the lowest
// insurer's), and section 2 too while it is the only one.
smo::TotalKeys n2_keys(Session& s, int n, const smo::SectionSum& sum) {
    const startup::AppState& a = s.app;
    const bool today = n == 1 || (n == 2 && sum.organisations.size() > 1);
    return {a.god0, a.kvart0, a.mes0, today ? std::optional(s.clock.today()) : sum.first_date, {}, {}};
}

int no_controls(Session&, const std::string&) { return 0; }

const Consolidation n1{db::Form::n1,
                       db::area::n1_received,
                       db::area::n1_review,
                       db::area::lpu_register,
                       "0 ",
                       texts::lpu_archive_button,
                       true,
                       {smo::Walk::period_order, smo::Walk::period_order, smo::Walk::period_order},
                       n1_keys,
                       control_organisations,
                       "form_lpu_01smo_146"};

// Sections 2 and 3 are walked by code, so that their first record is the
// lowest insurer's.
const Consolidation n2{db::Form::n2,
                       db::area::stores,
                       db::area::working,
                       db::area::smo_register,
                       "1 ",
                       texts::smo_archive_button,
                       false,
                       {smo::Walk::period_order, smo::Walk::code_order, smo::Walk::code_order},
                       n2_keys,
                       no_controls,
                       "form_smo_01_foms"};

void result_box(Session& s, const Consolidation& c, int processed, int failures) {
    const std::string count = smo::texts::processed_count + count_text(processed);
    if (failures > 0)
        s.ui.message_box({count + texts::failures_count + count_text(failures), texts::failures_title, c.failures_icon});
    else
        s.ui.message_box(
            {count, smo::texts::processed_title, platform::Icon::question, platform::Buttons::ok, false, c.success_ms});
}

}  // namespace

int record_of(Session& s, int area, const std::string& lpu, const std::string& period) {
    xbase::Table& t = *s.areas.table(area);
    t.select_order(1);
    return t.seek(lpu + period) ? area : sections::no_area;
}

bool consolidate(Session& s, const Consolidation& c) {
    startup::AppState& a = s.app;
    a.kod0 = smo::region_code;
    a.naim_fil = a.naim0;
    a.naim0_1 = a.naim0;
    const std::string period = db::period_key(a.god0, a.kvart0, a.mes0);
    std::vector<SectionTest> tests;
    for (int n = 1; n <= 3; ++n) tests.push_back({n, c.working_set[n], n == 1 && c.section1_alone, c.archive_button});
    const auto answers = c.tests ? c.tests(s, period) : test_sections(s, period, tests);
    if (!answers) return false;
    std::array<smo::SectionSum, 3> sums;
    for (int n = 1; n <= 3; ++n) {
        const auto cells = smo::summed_cells(c.form, n);
        auto sum = smo::sum_section(*s.areas.table(c.working_set[n]), c.walks[std::size_t(n - 1)], period, cells);
        if (!sum && c.empty_sections_summed) sum = smo::SectionSum{std::vector<xbase::Decimal>(cells.size()), {}, {}};
        if (!sum) return false;  // the tests found a record of the period
        if (const auto why = smo::misfit(*s.areas.table(c.totals[n]), cells, sum->cells)) {
            s.stop(*why);
            return false;
        }
        sums[std::size_t(n - 1)] = std::move(*sum);
    }

    // From here the run changes the tables, and nothing stops it.
    for (int area : c.totals) s.areas.table(area)->zap();
    sections::empty_control_errors(s);
    delete_other_periods(s, period, *answers);
    const int processed = smo::renew_marks(s, *s.areas.table(c.register_area), sums[0].organisations, c.ohib_0);
    const int failures = c.controls(s, period);
    for (int n = 1; n <= 3; ++n) {
        const smo::SectionSum& sum = sums[std::size_t(n - 1)];
        if (sum.organisations.empty()) continue;
        smo::append_total(*s.areas.table(c.totals[n]), c.keys(s, n, sum), smo::summed_cells(c.form, n), sum.cells);
    }
    if (c.decision_box) sections::controls_passed(s, failures);
    result_box(s, c, processed, failures);
    startup::set_status_text(s, c.status ? c.status : smo::texts::status_region_total);
    s.areas.select(db::area::working[1]);
    if (c.headers) {
        c.headers(s);
    } else {
        a.lpuname = s.config.fund_name;
        a.adrpoh = s.config.fund_address;
    }
    s.open_window(c.screen);
    s.windows.refresh_active();
    return true;
}

const std::vector<sections::Check>& cross_section_controls() {
    static const std::vector<sections::Check> checks = {named(sections::rule_set_a(), "X1"),
                                                        named(sections::rule_set_b(), "X2"),
                                                        named(sections::rule_set_a(), "X3")};
    return checks;
}

bool build_n1_region_total(Session& s) {
    s.app.kod_fil = smo::region_code;
    return consolidate(s, n1);
}

bool build_n2_region_total(Session& s) { return consolidate(s, n2); }

}  // namespace fund
