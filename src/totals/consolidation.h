#pragma once
#include "total_steps.h"
#include "working_set.h"

#include "db/record_layouts.h"
#include "db/work_area_map.h"
#include "platform/ui.h"
#include "startup/session.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// A consolidation: the working set of a form tested section by section,
// summed into the region total, the organisations of section 1 marked in
// their register, and the total's section 1 screen opened. Every test,
// question and sum comes before the first change; the changes are one
// change, ended before the boxes that report them.
namespace totals {

// How a consolidation differs by form.
struct Consolidation {
    const char* press;  // the button, as a change put back at the next start names it
    db::Form form;
    db::SectionAreas working_set, totals;
    int register_area;
    const char* ohib_0;        // of a marked register row
    const char* archive_button;
    // Section 1 of form N-1 holds the period alone.
    bool section1_alone;
    std::array<Walk, 3> walks;
    // What a section's total record holds beside its cells.
    TotalKeys (*keys)(startup::Session& s, int n, const SectionSum& sum);
    // The controls run between the marks and the totals; their failures.
    int (*controls)(platform::Press& press, startup::Session& s, const std::string& period);
    const char* screen;
    // The tests of the working set before anything changes, in place of
    // test_sections; nothing when they end the run.
    std::optional<std::vector<SectionAnswer>> (*tests)(startup::Session& s, const std::string& period) = nullptr;
    // A section without an organisation's record of the period gets no
    // total record, where the run would otherwise end.
    bool empty_sections_summed = false;
    // The result box: the icon of failures, the time-out of success.
    platform::Icon failures_icon = platform::Icon::stop;
    int success_ms = 500;
    // The exit decision's box of the section 1 controls after the run.
    bool decision_box = true;
    // The status text, and the report header's name and address.
    const char* status = nullptr;  // the insurer's region total's
    void (*headers)(startup::Session& s) = nullptr;  // the fund's name and address
};

// The area of an organisation's record of the period in a working-set
// table (order 1, lpu_period_key), current when found; else no_area, so
// that a record it did not find reads as zero wherever a near seek left
// the table.
int record_of(startup::Session& s, int area, const std::string& lpu, const std::string& period);

// The consolidation over a form's descriptor; true when the total was built.
bool consolidate(startup::Session& s, const Consolidation& c);

}  // namespace totals
