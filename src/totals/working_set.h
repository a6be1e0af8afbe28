#pragma once
#include "platform/press.h"
#include "startup/session.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The fund's working sets hold one period: the tests that the
// consolidations and the load make of a working set before they act.
namespace totals {

// A count as the fund's boxes write it: right-aligned in 10 characters.
std::string count_text(int n);

// Deletes the records that `which` names and packs the table, which is left
// in order 3 (period_key); gives their number.
int delete_records(xbase::Table& t, const std::function<bool(const xbase::Record&)>& which);

// How a consolidation tests one section table of its working set.
struct SectionTest {
    int section;  // the digit after "№" in the texts
    int area;
    // Section 1 of form N-1 holds the period alone: records with a blank
    // period are removed and end the run, records of another period end it.
    bool period_alone = false;
    // The button the title names for moving records of other periods.
    const char* archive_button;
};

// What the answers asked for once every section has passed.
struct SectionAnswer {
    SectionTest test;
    int other_periods = 0;
    bool delete_other_periods = false;
};

// Tests each section in its order: a record of the period that is not the
// region total's own (else the refusal), the count of its records, and the
// questions about records of other periods. Nothing changes, but for the
// removal of section 1's blank-period records, which ends the run. Nothing
// when a test or an answer ended the run.
std::optional<std::vector<SectionAnswer>> test_sections(startup::Session& s, const std::string& period,
                                                        const std::vector<SectionTest>& tests);

// Deletes the records of other periods where the answers said so, each
// table packed, inside the press; tells the boxes that say so.
void delete_other_periods(platform::Press& press, startup::Session& s, const std::string& period,
                          const std::vector<SectionAnswer>& answers);

// The records of section 1 of the N-1 working set whose period is not
// `period`, deleted ones counted, and the latest such period; the table is
// left in order 3.
struct OtherPeriods {
    int count = 0;
    std::string latest;
};
OtherPeriods other_periods_in_1(startup::Session& s, const std::string& period);

// The load's test: section 1 of the N-1 working set holds no record of
// another period (deleted ones counted), else the "SOS !!!" box naming the
// count and the latest other period, and false.
bool holds_no_other_period(startup::Session& s, const std::string& period);

}  // namespace totals
