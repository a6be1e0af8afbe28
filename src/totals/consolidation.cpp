/*
 * Builds a region total from the three working sections and opens its screen. Each section is
 * tested and summed into memory first; a failed test, a missing section or a sum that does not fit
 * returns false before any table is changed. One press then clears the old totals, deals with
 * other periods' records, renews the marks, runs the form's controls and appends the new totals.
 * The result box and the screen come after that press has ended.
 */
#include "consolidation.h"

#include "marks.h"
#include "texts.h"

#include "db/keys.h"
#include "sections/control_errors.h"
#include "sections/controls.h"
#include "startup/settings_record.h"
#include "platform/press.h"

namespace totals {
namespace {

using startup::Session;

// Without failures the count is the message and closes after success_ms; with them the failure
// count becomes the title's neighbour, as in one text holding both numbers, under the icon the
// form chose.
void result_box(Session& s, const Consolidation& c, int processed, int failures) {
    const std::string count = texts::processed_count + count_text(processed);
    if (failures > 0)
        s.ui.message_box({count + texts::failures_count + count_text(failures), texts::failures_title, c.failures_icon});
    else
        s.ui.message_box(
            {count, texts::processed_title, platform::Icon::question, platform::Buttons::ok, false, c.success_ms});
}

}  // namespace

int record_of(Session& s, int area, const std::string& lpu, const std::string& period) {
    xbase::Table& t = *s.areas.table(area);
    t.select_order(1);
    return t.seek(lpu + period) ? area : sections::no_area;
}

bool consolidate(Session& s, const Consolidation& c) {
    startup::AppState& a = s.app;
    // These names are set before the tests, so they stay set even when the run ends early.
    a.kod0 = region_code;
    a.naim_fil = a.naim0;
    a.naim0_1 = a.naim0;
    const std::string period = db::period_key(a.god0, a.kvart0, a.mes0);
    std::vector<SectionTest> tests;
    for (int n = 1; n <= 3; ++n) tests.push_back({.section = n,
                        .area = c.working_set[n],
                        .period_alone = n == 1 && c.section1_alone,
                        .archive_button = c.archive_button});
    // A form's own tests replace the shared ones entirely. An empty result ends the run; otherwise
    // the answers are kept for delete_other_periods inside the press.
    const auto answers = c.tests ? c.tests(s, period) : test_sections(s, period, tests);
    if (!answers) return false;
    std::array<SectionSum, 3> sums;
    for (int n = 1; n <= 3; ++n) {
        const auto cells = summed_cells(c.form, n);
        auto sum = sum_section(*s.areas.table(c.working_set[n]), c.walks[std::size_t(n - 1)], period, cells);
        // Stands in for an absent section with one default value per cell and no organisations;
        // the empty list is what later keeps a total record from being appended.
        if (!sum && c.empty_sections_summed) sum = SectionSum{std::vector<xbase::Decimal>(cells.size()), {}, {}};
        if (!sum) return false;  // the tests found a record of the period
        // Tested before the zap, so a sum too large for its field leaves the former totals
        // standing.
        if (const auto why = misfit(*s.areas.table(c.totals[n]), c.form, n, cells, sum->cells)) {
            s.stop(*why);
            return false;
        }
        sums[std::size_t(n - 1)] = std::move(*sum);
    }

    // From here the run changes the tables as one press: a failed write or
    // a killed run leaves them as before it. What it did is said once it has
    // happened.
    int processed = 0, failures = 0;
    {
        // The braces end the press's lifetime before the boxes below wait for the operator.
        platform::Press press(s, c.press);
        for (int area : c.totals) s.areas.table(area)->zap();
        sections::empty_control_errors(s);
        delete_other_periods(press, s, period, *answers);
        processed = renew_marks(press, s, *s.areas.table(c.register_area), sums[0].organisations, c.ohib_0);
        // Runs while the totals tables are still empty, so a control cannot read the new totals
        // from them.
        failures = c.controls(press, s, period);
        for (int n = 1; n <= 3; ++n) {
            const SectionSum& sum = sums[std::size_t(n - 1)];
            if (sum.organisations.empty()) continue;
            append_total(press, *s.areas.table(c.totals[n]), c.keys(s, n, sum), summed_cells(c.form, n), sum.cells);
        }
        startup::set_status_text(s, c.status ? c.status : texts::status_region_total);
        press.commit();
    }
    if (c.decision_box) sections::controls_passed(s, failures);
    result_box(s, c, processed, failures);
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

}  // namespace totals
