#pragma once
#include "startup/session.h"

#include "period_copy.h"
#include "texts.h"

#include "db/record_layouts.h"
#include "db/work_area_map.h"
#include "platform/ui.h"

#include <array>

namespace totals {

// A move of one form's reports of a period from the fund's working set
// into its archive: where they are, and what the move says.
struct ArchiveMove {
    const char* press;  // the button, as a change put back at the next start names it
    db::Form form;
    db::SectionAreas working, archive;
    int register_area;
    // Per section: the question before the archive's records of the period
    // go, with its icon; the box of a working record that meets one already
    // in the archive (followed by the organisation's code) and its title.
    std::array<const char*, 3> replace_question;
    std::array<platform::Icon, 3> replace_icon;
    std::array<const char*, 3> correction, correction_title;
    // The records it writes carry the payer kod_fil, section 1 the version.
    bool stamps_payer_and_version;
    // The date of an appended record per section: the move's, or the
    // working record's own.
    std::array<DateRule, 3> appended_date = {DateRule::today, DateRule::today, DateRule::today};
    // The date of a record added into, per section.
    std::array<DateRule, 3> corrected_date = {DateRule::today, DateRule::today, DateRule::today};
    // The presence notice of a section: this text, its digit, moved_tail;
    // and how long it stays.
    const char* presence_head = texts::moved_head;
    int presence_ms = 500;
    // The orders on period_key and on lpu_period_key of the working set and
    // of the archive.
    int working_period_order = 3, working_key_order = 1;
    int archive_period_order = 3, archive_key_order = 1;
};

// The move of the period of god0, kvart0, mes0: the period must be in every
// section of the working set; the archive's records of the period go only
// once every question has had Yes; each working record of the period is
// appended to the archive or added into the record of its organisation and
// period there; the register's marks are reset, the working records of the
// period (and no other) and ohib_oms removed, and the counts reported. Every
// test, question and sum comes before the first change.
void move_into_archive(startup::Session& s, const ArchiveMove& m);

}  // namespace totals
