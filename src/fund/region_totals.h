#pragma once
#include "working_set.h"

#include "db/record_layouts.h"
#include "db/work_area_map.h"
#include "platform/ui.h"
#include "sections/controls.h"
#include "smo/total_steps.h"
#include "startup/session.h"

#include <array>
#include <optional>
#include <vector>

// The fund's consolidations: the working set of a form tested section by
// section, summed into the region total, the organisations of section 1
// marked in their register, and the total's section 1 screen opened. Every
// test, question and sum comes before the first change; true when the total
// was built.
namespace fund {

// How a consolidation differs by form.
struct Consolidation {
    db::Form form;
    db::SectionAreas working_set, totals;
    int register_area;
    const char* ohib_0;        // of a marked register row
    const char* archive_button;
    // Section 1 of form N-1 holds the period alone.
    bool section1_alone;
    std::array<smo::Walk, 3> walks;
    // What a section's total record holds beside its cells.
    smo::TotalKeys (*keys)(startup::Session& s, int n, const smo::SectionSum& sum);
    // The controls run between the marks and the totals; their failures.
    int (*controls)(startup::Session& s, const std::string& period);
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

// "РАСЧЕТ ЛПУ " once its period is checked: form N-1 into r_1_0 .. r_3_0,
// every organisation of the period controlled across its sections.
bool build_n1_region_total(startup::Session& s);

// "РАСЧЕТ СМО" once its period is checked: form N-2 into rr_1_0 .. rr_3_0.
bool build_n2_region_total(startup::Session& s);

// The controls of one organisation's sections of form N-1: section 2
// against section 1, section 3 against section 1, and one within section 1.
const std::vector<sections::Check>& cross_section_controls();

}  // namespace fund
