/*
 * Brings a period back from the archive into the working tables, reusing the move's table
 * descriptor with source and target exchanged. The archive must hold all three sections, each
 * working section with records needs a Yes, and the sums must fit before anything is changed.
 * Inside the press the working tables are emptied, the register is marked anew, and only then are
 * the archive records copied. Unlike the move, it clears working records of every period and
 * leaves the archive records in place.
 */
#include "archive_return.h"

#include "marks.h"
#include "texts.h"
#include "total_steps.h"
#include "working_set.h"

#include "db/keys.h"
#include "sections/control_errors.h"
#include "platform/press.h"

namespace totals {
namespace {

using platform::Icon;
using startup::Session;

// Builds the move's copy in reverse: archive[n] is read and working[n] written, and the two orders
// change sides with them. The dates come from the move's per-section rules when dates_of_the_move
// is set, otherwise from the single rule in r.date for both appended and corrected records.
SectionCopy section_copy(const ArchiveReturn& r, int n) {
    const std::size_t i = std::size_t(n - 1);
    const ArchiveMove& m = r.move;
    const DateRule appended = r.dates_of_the_move ? m.appended_date[i] : r.date;
    const DateRule corrected = r.dates_of_the_move ? m.corrected_date[i] : r.date;
    return {.form = m.form,
            .section = n,
            .from = m.archive[n],
            .into = m.working[n],
            .correction = r.correction[i],
            .correction_title = r.correction_title[i],
            .appended_date = appended,
            .corrected_date = corrected,
            .stamps_payer_and_version = m.stamps_payer_and_version,
            .from_period_order = m.archive_period_order,
            .into_key_order = m.working_key_order};
}

bool any_record(xbase::Table& t) { return t.record_count() > 0; }  // deleted ones count

}  // namespace

void return_from_archive(Session& s, const ArchiveReturn& r) {
    const ArchiveMove& m = r.move;
    const startup::AppState& a = s.app;
    const std::string period = db::period_key(a.god0, a.kvart0, a.mes0);
    int held = 0;
    for (int n = 1; n <= 3; ++n) {
        if (!holds_period(*s.areas.table(m.archive[n]), period, m.archive_period_order)) continue;
        // The count must reach 3; with sections 1 and 3 present it stops at 2, so two notices
        // appear and then the refusal.
        ++held;
        s.ui.message_box({r.presence[std::size_t(n - 1)], texts::attention, Icon::question, platform::Buttons::ok, false, 3000});
    }
    if (held < 3) {
        s.ui.message_box({texts::archive_section_missing, texts::section_missing_title, Icon::stop,
                          platform::Buttons::ok, false, 3000});
        return;
    }
    // Every working section that holds records is asked about before any
    // change; Yes deletes them, nothing is archived.
    for (int n = 1; n <= 3; ++n) {
        // Records already marked deleted count too, so the question can come up for a section that
        // shows none.
        if (!any_record(*s.areas.table(m.working[n]))) continue;
        const platform::MessageBox question{texts::working_records_head + std::to_string(n) + texts::working_records_tail,
                                            texts::replace_title, Icon::stop, platform::Buttons::yes_no, true};
        if (s.ui.message_box(question) != platform::Answer::yes) return;
    }
    // The working set is emptied first, so the archive's records alone
    // meet in it.
    for (int n = 1; n <= 3; ++n)
        if (const auto why = copy_misfit(s, section_copy(r, n), period)) {
            s.stop(*why);
            return;
        }

    // From here the return changes the tables as one press: a failed write
    // or a killed run leaves them as before it.
    platform::Press press(s, r.press);
    // Section 1 alone decides who is marked. An organisation with two archive records is listed
    // twice, but renew_marks passes over a row that already carries a period.
    const std::vector<std::string> codes = organisations_of_period(*s.areas.table(m.archive[1]), period, m.archive_period_order);
    // The predicate accepts every record, whatever its period. It must run before the copy, or
    // returned values would be added to working records of the same key.
    for (int n = 1; n <= 3; ++n) delete_records(*s.areas.table(m.working[n]), [](const xbase::Record&) { return true; });
    sections::empty_control_errors(s);
    renew_marks(press, s, *s.areas.table(m.register_area), codes, "0 ");
    std::array<CopyCounts, 3> counts;
    for (int n = 1; n <= 3; ++n) counts[std::size_t(n - 1)] = copy_period(press, s, section_copy(r, n), period);
    tell_counts(press,
                {{texts::archive_found_count[0], texts::archive_found_count[1], texts::archive_found_count[2]},
                 texts::returned_written_count, texts::returned_corrected_count},
                counts);
    press.tell({texts::processed, texts::returned_title, Icon::question});
    press.commit();
    // Leaves the working tables on the organisation and period key, the order in which record_of
    // also seeks.
    for (int n = 1; n <= 3; ++n) s.areas.table(m.working[n])->select_order(m.working_key_order);
}

}  // namespace totals
