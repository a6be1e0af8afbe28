/*
 * Describes the two archive moves of form 14-Ф, from the working stores into the archive and back,
 * and starts them from a typed period. The descriptions are constant records built at their first
 * use; the shared totals functions do the moving by them. Each action checks the period first and
 * moves nothing when it is refused.
 */
#include "archive_f14.h"

#include "texts.h"

#include "db/work_area_map.h"

namespace form14 {
namespace {

using totals::DateRule;
using platform::Icon;

// The boxes are copied before the test, so they reach the session even when the test refuses them.
bool typed_period(startup::Session& s, const startup::PeriodBoxes& boxes) {
    startup::copy_period_boxes(s, boxes);
    return startup::zero_test(s, boxes, Icon::stop);
}

}  // namespace

// No box when two records of one organisation meet: the second is added
// into the first. Section 1 is dated today; an appended record of
// sections 2 and 3 keeps its own date, one added into the date it had.
const totals::ArchiveMove& f14_archive_move() {
    // In the lists of three, the entries stand for sections 1 to 3 in turn: {today, own, own}
    // dates an appended section 1 record today and leaves the other two their dates. The order
    // numbers differ between the two sides, period 3 and key 1 in the working set but period 1 and
    // key 3 in the archive, so they cannot be exchanged.
    static const totals::ArchiveMove m{
        .press = texts::to_archive_button,
        .form = db::Form::f14,
        .working = db::area::stores,
        .archive = db::area::f14::archive,
        .register_area = db::area::lpu_register,
        .replace_question = {texts::archive_replace[0], texts::archive_replace[1], texts::archive_replace[2]},
        .replace_icon = {Icon::stop, Icon::question, Icon::question},
        .correction = {nullptr, nullptr, nullptr},
        .correction_title = {"", "", ""},
        .stamps_payer_and_version = false,
        .appended_date = {DateRule::today, DateRule::own, DateRule::own},
        .corrected_date = {DateRule::today, DateRule::kept, DateRule::kept},
        .presence_head = texts::to_archive_head,
        .presence_ms = 3000,
        .working_period_order = 3,
        .working_key_order = 1,
        .archive_period_order = 1,
        .archive_key_order = 3,
    };
    return m;
}

const totals::ArchiveReturn& f14_archive_return() {
    // Areas and index orders come from f14_archive_move, so both directions share one description
    // of the tables.
    static const totals::ArchiveReturn r{
        .press = texts::from_archive_button,
        .move = f14_archive_move(),
        .correction = {nullptr, nullptr, nullptr},
        .correction_title = {"", "", ""},
        .date = DateRule::today,
        .presence = {texts::from_archive[0], texts::from_archive[1], texts::from_archive[2]},
        .dates_of_the_move = true,
    };
    return r;
}

void to_archive(startup::Session& s, const startup::PeriodBoxes& boxes) {
    if (typed_period(s, boxes)) totals::move_into_archive(s, f14_archive_move());
}

void from_archive(startup::Session& s, const startup::PeriodBoxes& boxes) {
    if (typed_period(s, boxes)) totals::return_from_archive(s, f14_archive_return());
}

}  // namespace form14
