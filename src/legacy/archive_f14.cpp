/*
 * Moves form F14 reports into the archive and back for the period typed in the window. Both entry
 * points pass the same gate first, which copies the period boxes into the session and tests them
 * for zeros, and then hand a fixed description to the shared fund routines. The return description
 * is built on the move description, so a change made there has to suit both directions.
 */
#include "archive_f14.h"

#include "texts.h"

#include "db/work_area_map.h"

namespace legacy {
namespace {

using fund::DateRule;
using platform::Icon;

// The copy comes before the test, so the typed period stays in the session even when the test
// fails and nothing is moved.
bool typed_period(startup::Session& s, const startup::PeriodBoxes& boxes) {
    startup::copy_period_boxes(s, boxes);
    return startup::zero_test(s, boxes, Icon::stop);
}

}  // namespace

// No box when two records of one organisation meet: the second is added
// into the first. Section 1 is dated today; an appended record of
// sections 2 and 3 keeps its own date, one added into the date it had.
const fund::ArchiveMove& f14_archive_move() {
    // In the two date lists the position is the section: today for section 1, the other rule for 2
    // and 3. Built on the first call and kept for the whole run, so the returned reference stays
    // valid.
    static const fund::ArchiveMove m{db::Form::f14,
                                     db::area::stores,
                                     db::area::f14::archive,
                                     db::area::lpu_register,
                                     {texts::archive_replace[0], texts::archive_replace[1], texts::archive_replace[2]},
                                     {Icon::stop, Icon::question, Icon::question},
                                     {nullptr, nullptr, nullptr},
                                     {"", "", ""},
                                     false,
                                     {DateRule::today, DateRule::own, DateRule::own},
                                     {DateRule::today, DateRule::kept, DateRule::kept},
                                     texts::to_archive_head,
                                     3000,
                                     3,
                                     1,
                                     1,
                                     3};
    return m;
}

const fund::ArchiveReturn& f14_archive_return() {
    static const fund::ArchiveReturn r{f14_archive_move(),
                                       {nullptr, nullptr, nullptr},
                                       {"", "", ""},
                                       DateRule::today,
                                       {texts::from_archive[0], texts::from_archive[1], texts::from_archive[2]},
                                       true};
    return r;
}

void to_archive(startup::Session& s, const startup::PeriodBoxes& boxes) {
    if (typed_period(s, boxes)) fund::move_into_archive(s, f14_archive_move());
}

void from_archive(startup::Session& s, const startup::PeriodBoxes& boxes) {
    if (typed_period(s, boxes)) fund::return_from_archive(s, f14_archive_return());
}

}  // namespace legacy
