/*
 * Builds the region total of form N-1 for the current period and, as a separate action, clears it.
 * A run first gathers the three section sums and tests them against the tables that will receive
 * them, with no table emptied or appended to so far. Only then does a press open, empty the old
 * total, renew the register marks, append the new records and commit. The count and the window
 * follow the commit.
 */
#include "region_total.h"

#include "texts.h"

#include "db/keys.h"
#include "db/work_area_map.h"
#include "sections/control_errors.h"
#include "startup/settings_record.h"
#include "totals/marks.h"
#include "totals/texts.h"
#include "totals/total_steps.h"
#include "platform/press.h"
#include "xbase/text.h"

#include <array>

namespace smo {
namespace {

using startup::Session;
using xbase::Decimal;

void empty_region_total(Session& s) {
    for (int area : db::area::n1_review) s.areas.table(area)->zap();
    sections::empty_control_errors(s);
}

}  // namespace

// A false return comes from one of the two check loops, before the press exists; naim_fil and
// naim0_1 are already set by then.
bool build_region_total(Session& s) {
    startup::AppState& a = s.app;
    a.naim_fil = a.naim0;
    a.naim0_1 = a.naim0;
    const std::string period = db::period_key(a.god0, a.kvart0, a.mes0);
    std::array<totals::SectionSum, 3> sums;
    for (int n = 1; n <= 3; ++n) {
        auto sum = totals::sum_section(*s.areas.table(db::area::n1_received[n]), totals::Walk::period_order, period,
                               totals::summed_cells(db::Form::n1, n));
        if (!sum) {
            s.ui.message_box({texts::no_period_data[n - 1], n == 1 ? texts::attention : texts::attention_3,
                              platform::Icon::stop, platform::Buttons::ok, false, 3000});
            return false;
        }
        // Sections are numbered from 1 and the array from 0, so section 3 lands in sums[2].
        sums[std::size_t(n - 1)] = std::move(*sum);
    }
    // A loop of its own, so that all three sections are known to be present and to fit before the
    // press opens.
    for (int n = 1; n <= 3; ++n)
        if (const auto why = totals::misfit(*s.areas.table(db::area::n1_review[n]), db::Form::n1, n,
                                            totals::summed_cells(db::Form::n1, n), sums[std::size_t(n - 1)].cells)) {
            s.stop(*why);
            return false;
        }
    // The changes are one change, ended before the count is shown.
    platform::Press press(s, texts::n1_total_button);
    // Without this the records appended below would join those of the previous total.
    empty_region_total(s);
    const int count = totals::renew_marks(press, s, *s.areas.table(db::area::lpu_register), sums[0].organisations, "1 ");
    for (int n = 1; n <= 3; ++n)
        totals::append_total(press, *s.areas.table(db::area::n1_review[n]), {.god = a.god0, .kvart = a.kvart0, .mes = a.mes0, .date = s.clock.today(), .payer = a.kod_fil},
                     totals::summed_cells(db::Form::n1, n), sums[std::size_t(n - 1)].cells);
    startup::set_status_text(s, totals::texts::status_region_total);
    press.commit();
    s.ui.message_box({totals::texts::processed_count + xbase::str(Decimal::integer(count), 10), totals::texts::processed_title,
                      platform::Icon::question, platform::Buttons::ok, false, 1500});
    a.lpuname = s.config.fund_name;
    a.adrpoh = s.config.fund_address;
    s.areas.select(db::area::n1_review[1]);
    s.open_window("form_lpu_01smo_146");
    s.windows.refresh_active();
    return true;
}

void reset_register_marks(Session& s) {
    platform::Press press(s, texts::reset_list_button);
    totals::reset_marks(press, *s.areas.table(db::area::lpu_register));
    empty_region_total(s);
    press.commit();
}

}  // namespace smo
