#pragma once
#include "startup/session.h"

#include "archive_move.h"
#include "period_copy.h"

#include "db/record_layouts.h"
#include "db/work_area_map.h"

#include <array>

namespace totals {

// A return of one form's period from the fund's archive into its working
// set: the tables of the form's move into the archive, taken the other way,
// and what the return does differently.
struct ArchiveReturn {
    const char* press;  // the button, as a change put back at the next start names it
    // The working set, archive and register, and whether the records
    // written carry the payer and section 1's the version.
    const ArchiveMove& move;
    // Per section: the box when two archive records of one organisation
    // meet in one working record (followed by the code), none: summed
    // without a box; and its title.
    std::array<const char*, 3> correction;
    std::array<std::string, 3> correction_title;
    // The date a written record carries: the archive record's or today.
    DateRule date;
    // The presence notices of the sections.
    std::array<const char*, 3> presence = {texts::returned[0], texts::returned[1], texts::returned[2]};
    // The dates follow the move's rules per section instead.
    bool dates_of_the_move = false;
};

// The return of the period of god0, kvart0, mes0: the archive must hold it
// in every section; each working section that holds records is asked about
// before any change; then the register's marks are reset, the working set
// and ohib_oms emptied, the archive's records of the period copied (two of
// one organisation summed) and the organisations of section 1 marked, and
// the counts reported. The archive is only read.
void return_from_archive(startup::Session& s, const ArchiveReturn& r);

}  // namespace totals
