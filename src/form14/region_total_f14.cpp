/*
 * Forms the region's total of form 14 for a typed period and defines the controls that go with it.
 * form_region_total prepares the session for the fund and hands totals::consolidate a fixed
 * description: source and target areas, order of walking, and the functions to call back. Among
 * these, presence can end the run when a section has no data, and control_organisations checks the
 * organisations' records and counts the failures. The two sets of checks differ by whether an
 * organisation has a section 3 record.
 */
#include "region_total_f14.h"

#include "export_f123.h"
#include "main_window_steps.h"
#include "section1_f14.h"
#include "texts.h"

#include "db/keys.h"
#include "db/registers.h"
#include "db/work_area_map.h"
#include "totals/consolidation.h"
#include "totals/period_copy.h"
#include "xbase/text.h"

namespace form14 {
namespace {

// The first year of a period "ФОРМИРОВАНИЕ" totals.
constexpr int formation_first_year = 2009;

using sections::Check;
using sections::FailsWhen;
using startup::Session;
using totals::Walk;

// Row 15 of section 2 against row 44 of section 3. The difference is taken right minus left: 100
// against 120 gives 20, not -20.
Check total_check() {
    return {.name = "X15",
            .left = {{2, "str_15_3"}},
            .right = {{3, "str_44_3"}},
            .prefix = texts::total_prefix,
            .middle = texts::total_middle,
            .difference_label = " разн.= ",
            .text_width = 16,
            .right_minus_left = true};
}

// Nothing to compare with: row 15 against zero, whatever its value.
Check missing_section3() {
    // FailsWhen::always records the line even when row 15 is zero, so a missing section 3 does not
    // go unnoticed. With row 15 at 100 the difference is -100.
    return {.name = "X6",
            .left = {{2, "str_15_3"}},
            .fails_when = FailsWhen::always,
            .prefix = texts::missing3_prefix,
            .middle = texts::total_middle,
            .difference_label = "  разн. = ",
            .text_width = 16,
            .right_minus_left = true};
}

// The factor -1 subtracts row 15: 500 + 200 - 650 leaves 50 to compare with row 43.
Check balance() {
    return {.name = "X43",
            .left = {{1, "str_01_3"}, {1, "str_02_3"}, {2, "str_15_3", -1}},
            .right = {{2, "str_43_3"}},
            .prefix = texts::balance_prefix,
            .middle = texts::balance_middle,
            .difference_label = " разн.= ",
            .text_width = 15};
}

// Every organisation's section 2 record of the period, in the working
// set's period order; the number of failures written into ohib_f14.
int control_organisations(platform::Press& press, Session& s, const std::string& period) {
    startup::AppState& a = s.app;
    xbase::Table& two = *s.areas.table(db::area::stores[2]);
    xbase::Table& reg = *s.areas.table(db::area::lpu_register);
    int failures = 0;
    // Order 3 keeps the records of one period together, so the loop can start at the seek and stop
    // at the first record of another period.
    two.select_order(3);
    if (two.seek(period))
        for (; !two.eof() && totals::period_of(two.record()) == period; two.skip()) {
            const std::string lpu = two.text("lpu_cod");
            // The region's own record is a total formed earlier, not an organisation, so it is
            // left out of the controls; continue still moves on through two.skip().
            if (lpu == totals::region_code) continue;
            // A code missing from the register does not stop the control; its failures are
            // recorded with an empty name.
            const std::string name = db::find_by_code(reg, lpu) ? xbase::trim_right(reg.text("lpu_name")) : "";
            // Zero when the organisation has no section 3 record for the period. That picks the
            // shorter set of checks and keeps the record from being read below.
            const int three = totals::record_of(s, db::area::stores[3], lpu, period);
            const sections::ControlRun run{
                .areas = {totals::record_of(s, db::area::stores[1], lpu, period), db::area::stores[2], three},
                .checks = three ? controls_with_section3() : controls_without_section3(),
                .organisation = lpu,
                .recorded_texts = std::pair{lpu, name}};
            failures += sections::append_failures(press, s, run);
            // Overwritten for each organisation, so after the loop the two fields hold the values
            // of the last one controlled.
            a.sss153 = two.number("str_15_3");
            a.sss443 = three ? s.areas.table(three)->number("str_44_3") : xbase::Decimal();
        }
    s.areas.table(db::area::control_errors)->flush();
    return failures;
}

// Each section of the working set holds the period, or the run ends.
std::optional<std::vector<totals::SectionAnswer>> presence(Session& s, const std::string& period) {
    // The first section without the period shows its box and ends the run; later sections are not
    // looked at.
    for (int n = 1; n <= 3; ++n)
        if (!totals::holds_period(*s.areas.table(db::area::stores[n]), period)) {
            s.ui.message_box({texts::no_period_data[n - 1], texts::no_period_data_title[n - 1], platform::Icon::stop,
                              platform::Buttons::ok, false, 3000});
            return std::nullopt;
        }
    // An empty list means that there is nothing to report and the run goes on, unlike nullopt,
    // which ends it.
    return std::vector<totals::SectionAnswer>{};
}

// Section 1 dated today; sections 2 and 3 by the first record summed (of
// section 3, the lowest code's).
totals::TotalKeys total_keys(Session& s, int n, const totals::SectionSum& sum) {
    const startup::AppState& a = s.app;
    return {.god = a.god0, .kvart = a.kvart0, .mes = a.mes0, .date = n == 1 ? std::optional(s.clock.today()) : sum.first_date};
}

void headers(Session& s) {
    s.app.lpuname = fund_setting(s, "fund_header_name");
    s.app.adrpoh = fund_setting(s, "fund_postal_address");
}

const totals::Consolidation& consolidation() {
    // Built once and free of session data; the callbacks get the session as an argument. The
    // stored sections are the source and the working tables take the totals. Section 3 alone is
    // walked by code, which is why its first date is that of the lowest code.
    static const totals::Consolidation c{
        .press = texts::region_total_button,
        .form = db::Form::f14,
        .working_set = db::area::stores,
        .totals = db::area::working,
        .register_area = db::area::lpu_register,
        .ohib_0 = "0 ",
        .archive_button = "",
        .section1_alone = false,
        .walks = {Walk::period_order, Walk::period_order, Walk::code_order},
        .keys = total_keys,
        .controls = control_organisations,
        .screen = "form_n14_01",
        .tests = presence,
        .empty_sections_summed = true,
        .failures_icon = platform::Icon::question,
        .success_ms = 1500,
        .decision_box = false,
        .status = texts::status_f14,
        .headers = headers,
    };
    return c;
}

}  // namespace

const std::vector<Check>& controls_with_section3() {
    static const std::vector<Check> checks = [] {
        std::vector<Check> c;
        // Rows 16 to 42 of section 2 pair with rows 45 to 71 of section 3, 29 further down: 16
        // goes with 45 and 42 with 71. These 27 pairs and the two checks below make 29.
        for (int row = 16; row <= 42; ++row) c.push_back(line_pair(2, row, 3, row + 29));
        c.push_back(total_check());
        c.push_back(balance());
        return c;
    }();
    return checks;
}

// Without section 3 the row pairs and the total have no counterpart, so one line that always fails
// stands in for them; the balance needs only sections 1 and 2 and stays.
const std::vector<Check>& controls_without_section3() {
    static const std::vector<Check> checks = {missing_section3(), balance()};
    return checks;
}

void form_region_total(Session& s, const startup::PeriodBoxes& boxes) {
    // typed_period_checks sees only the session, so the boxes are copied first. A refused period
    // returns before kod0 and the fund's name are touched.
    startup::copy_period_boxes(s, boxes);
    if (!startup::typed_period_checks(s, formation_first_year)) return;
    startup::AppState& a = s.app;
    a.kod0 = totals::region_code;
    a.naim0 = fund_setting(s, "fund_name");
    take_out_of_region_amount(s, totals::region_code);
    // By now kod0 and naim0 are already the fund's, so a stop here refreshes the window to match
    // them before it returns.
    if (!startup::zero_test(s, boxes, platform::Icon::stop)) {
        s.windows.refresh_active();
        return;
    }
    totals::consolidate(s, consolidation());
}

}  // namespace form14
