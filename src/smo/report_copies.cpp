/*
 * Copies one organisation's stored report into working tables and opens it on a screen.
 * copy_report does the table work inside a press its caller holds; open_report_copy supplies that
 * press, sees whether anything arrived, marks the register row, commits, and then shows the
 * outcome. The period comes from the shared state, so god0, kvart0 and mes0 must be set before
 * either is called.
 */
#include "report_copies.h"

#include "texts.h"

#include "db/record_layouts.h"
#include "db/registers.h"
#include "db/report_copy.h"
#include "db/work_area_map.h"
#include "sections/control_errors.h"
#include "startup/settings_record.h"
#include "totals/texts.h"
#include "platform/press.h"

namespace smo {
namespace {

// The notice of a section that the store does not hold.
void no_data_notice(startup::Session& s, int n) {
    const std::string text = std::string(n == 2 ? "" : " ") + texts::no_data_for_period;
    s.ui.message_box({text, texts::no_data_titles[n - 1], platform::Icon::stop, platform::Buttons::ok, false,
                      n == 1 ? 0 : 500});
}

}  // namespace

// The press is not used in the body; asking for it obliges the caller to have one at hand while
// tables are emptied and filled.
void copy_report(platform::Press&, startup::Session& s, Report which, const std::string& code, bool notices) {
    const bool n1 = which != Report::n2;
    const db::SectionAreas& from = n1 ? db::area::n1_received : db::area::stores;
    const db::SectionAreas& into = n1 ? db::area::n1_review : db::area::working;
    sections::empty_control_errors(s);
    for (int area : into) s.areas.table(area)->zap();
    const startup::AppState& a = s.app;
    db::ReportKey key{std::nullopt, code, a.god0, a.kvart0, a.mes0};
    // The other two kinds leave smo unset, so their key holds only the code and the period.
    if (which == Report::n1_for_payer) key.smo = a.kod_fil;
    for (int n = 1; n <= 3; ++n) {
        xbase::Table& store = *s.areas.table(from[n]);
        xbase::Table& work = *s.areas.table(into[n]);
        const db::RecordLayout& layout = db::section_layout(n1 ? db::Form::n1 : db::Form::n2, n);
        // The notice comes before the blank record is made.
        if (notices && !db::holds_report(store, key)) no_data_notice(s, n);
        db::copy_report(store, work, key, layout, s.clock.today());
    }
}

void open_report_copy(startup::Session& s, Report which, xbase::Table& reg, const std::string& code,
                      const std::string& screen) {
    const int first = which == Report::n2 ? db::area::working[1] : db::area::n1_review[1];
    // Declared outside the block because the press ends with the block, before the boxes below are
    // shown.
    bool copied = false;
    {
        platform::Press press(s, texts::key_open);
        copy_report(press, s, which, code, true);
        s.areas.select(first);
        s.areas.current().go_top();
        copied = !s.areas.current().eof();
        if (copied) {
            startup::set_status_text(s, texts::status_opened);
            // mark_opened is given only the table, so the row of this code has to be found first;
            // a code the register lacks marks nothing.
            if (db::find_by_code(reg, code)) {
                db::mark_opened(reg);
                reg.flush();
            }
        }
        // Reached with empty copies too, so the emptied tables are committed either way.
        press.commit();
    }
    if (!copied) {
        s.ui.message_box({texts::no_data_for_payer, texts::no_data_for_payer_title, platform::Icon::stop,
                          platform::Buttons::ok, false, 500});
        return;
    }
    s.ui.message_box({totals::texts::processed, texts::processed_short_title, platform::Icon::question, platform::Buttons::ok,
                      false, 500});
    s.areas.select(first);
    s.open_window(screen);
}

}  // namespace smo
