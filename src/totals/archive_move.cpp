/*
 * Moves one form's reports of the current period from the working tables into the archive tables.
 * Notices, replacement questions and the test that sums fit all run first, so an early return
 * leaves the tables as they were. Then, inside one press, old archive records go, working records
 * are copied over, the register is reset and the copied records are deleted. That order matters:
 * the copy adds into whatever record it still finds under the same key, and it needs the working
 * records until it has read them.
 */
#include "archive_move.h"

#include "marks.h"
#include "texts.h"
#include "total_steps.h"
#include "working_set.h"

#include "db/keys.h"
#include "platform/press.h"
#include "sections/control_errors.h"

namespace totals {
namespace {

using platform::Icon;
using startup::Session;

// Sections count from 1: the area lists are read by n itself, the per-section arrays by n - 1, so
// section 3 takes working[3] and correction[2].
SectionCopy section_copy(const ArchiveMove& m, int n) {
    const std::size_t i = std::size_t(n - 1);
    return {.form = m.form,
            .section = n,
            .from = m.working[n],
            .into = m.archive[n],
            .correction = m.correction[i],
            .correction_title = m.correction_title[i],
            .appended_date = m.appended_date[i],
            .corrected_date = m.corrected_date[i],
            .stamps_payer_and_version = m.stamps_payer_and_version,
            .from_period_order = m.working_period_order,
            .into_key_order = m.archive_key_order};
}

}  // namespace

void move_into_archive(Session& s, const ArchiveMove& m) {
    const startup::AppState& a = s.app;
    const std::string period = db::period_key(a.god0, a.kvart0, a.mes0);
    bool all = true;
    for (int n = 1; n <= 3; ++n) {
        // A missing section does not end the loop, so the operator still sees a notice for each
        // section that is there before the refusal.
        if (!holds_period(*s.areas.table(m.working[n]), period, m.working_period_order)) {
            all = false;
            continue;
        }
        s.ui.message_box({m.presence_head + std::to_string(n) + texts::moved_tail, texts::attention, Icon::question,
                          platform::Buttons::ok, false, m.presence_ms});
    }
    if (!all) {
        s.ui.message_box({texts::section_missing, texts::section_missing_title, Icon::stop});
        return;
    }
    std::array<bool, 3> replaced{};
    for (int n = 1; n <= 3; ++n) {
        if (!holds_period(*s.areas.table(m.archive[n]), period, m.archive_period_order)) continue;
        const platform::MessageBox question{m.replace_question[n - 1], texts::replace_title, m.replace_icon[n - 1],
                                            platform::Buttons::yes_no, true};
        // An earlier Yes is only remembered in `replaced`, so any other answer to a later question
        // ends the run with nothing deleted.
        if (s.ui.message_box(question) != platform::Answer::yes) return;
        replaced[std::size_t(n - 1)] = true;
    }
    for (int n = 1; n <= 3; ++n)
        if (const auto why = copy_misfit(s, section_copy(m, n), period)) {
            s.stop(*why);
            return;
        }

    // From here the move changes the tables as one press: a failed write or
    // a killed run leaves them as before it.
    platform::Press press(s, m.press);
    auto of_the_period = [&period](const xbase::Record& r) { return period_of(r) == period; };
    // Must come before the copy: an archive cell of 10 left in place would meet a working cell of
    // 12 and become 22.
    for (int n = 1; n <= 3; ++n)
        if (replaced[std::size_t(n - 1)]) delete_records(*s.areas.table(m.archive[n]), of_the_period);
    std::array<CopyCounts, 3> counts;
    for (int n = 1; n <= 3; ++n) counts[std::size_t(n - 1)] = copy_period(press, s, section_copy(m, n), period);
    reset_marks(press, *s.areas.table(m.register_area));
    // Deletes by period, so working records of other periods stay.
    for (int n = 1; n <= 3; ++n) delete_records(*s.areas.table(m.working[n]), of_the_period);
    sections::empty_control_errors(s);
    tell_counts(press,
                {{texts::found_count[0], texts::found_count[1], texts::found_count[2]}, texts::written_count,
                 texts::corrected_count},
                counts);
    press.tell({texts::processed, texts::moved_title, Icon::question});
    press.commit();
    // The tests and copies switch orders, so the archive tables are put back on their key order
    // for what follows.
    for (int n = 1; n <= 3; ++n) s.areas.table(m.archive[n])->select_order(m.archive_key_order);
}

}  // namespace totals
