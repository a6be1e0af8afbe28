#pragma once
#include "platform/press.h"
#include "startup/session.h"

#include "xbase/decimal.h"

#include <optional>
#include <string>
#include <vector>

namespace sections {

// A cell of section 1, 2 or 3 of form N-1 with its sign in a sum.
struct Term {
    int section;
    std::string field;
    int sign = 1;
};

// A check that always fails records that a comparison could not be made.
enum class FailsWhen { sides_differ, left_greater, always };

// One arithmetic control: two sums compared exactly, and the message that a
// failure leaves: prefix, left side, middle, right side, difference label
// and difference (left minus right), the amounts as number texts of
// `text_width`.
struct Check {
    std::string name;  // "S1" .. "S8", "X1" .. "X5"
    std::vector<Term> left, right;
    FailsWhen fails_when = FailsWhen::sides_differ;
    std::string prefix, middle, difference_label = " разн.=";
    int text_width = 14;
    // Cross-checks take sections 2 and 3 where the run's CrossValues says.
    bool cross = false;
    // The difference is right minus left (the review sheets name the parts
    // first and the total second, and give total minus parts).
    bool right_minus_left = false;
    // Its failure record holds the two sides as number texts; some checks
    // leave them empty.
    bool records_sides = true;

    xbase::Decimal difference(xbase::Decimal left, xbase::Decimal right) const {
        return right_minus_left ? right - left : left - right;
    }
};

// The sum checks of the total rows of sections 2 and 3 (S1 to S8) and the
// cross-checks against section 1 (X1 to X5), over the totals of the sheets'
// grids: rule set A, which counts the sub-rows and rows 20 and 31 inside
// their totals, as the fuller row sets do, and rule set B, which counts
// them as the base set does: row 20 in no total, so once, in X1, and row 31
// nowhere.
const std::vector<Check>& rule_set_a();
const std::vector<Check>& rule_set_b();
// Rule set C of the early screen with rows 07а and 07б: rule set B with X3
// balancing rows 01 and 04 alone (07б added, where X1 subtracts it), and the
// cross-checks X1 to X3 recording no sides.
const std::vector<Check>& rule_set_c();

// Where the cross-checks read sections 2 and 3: the records the sum checks
// read, or the first records of their tables (the tables are moved there).
enum class CrossValues { current_records, first_records };

// An area of a run where a section has no record: its cells read as zero.
inline constexpr int no_area = 0;

// One run: the work areas of sections 1 to 3 and the checks in their order.
struct ControlRun {
    int areas[3];
    std::vector<Check> checks;
    CrossValues cross_values = CrossValues::current_records;
    // The code its failure records name in lpu_name: kod0 when not given
    // (the fund's region total names the organisation whose report failed).
    std::optional<std::string> organisation;
    // The texts its failure records hold in zn_str_ekr and zn_str_dbf in
    // place of the sides (form 14-Ф's consolidation: the code and the name).
    std::optional<std::pair<std::string, std::string>> recorded_texts;
};

// A check that failed, with its two sides.
struct Failure {
    const Check* check;
    xbase::Decimal left, right;
};

// Runs every check and gives those that fail, in their order; writes
// nothing. A cell that a table lacks (an older layout), or an empty table,
// reads as zero.
std::vector<Failure> failed_checks(startup::Session& s, const ControlRun& run);

// Appends a failure record for each failing check, under the run's
// organisation and the current period, to what the error table holds,
// inside the press that the failures are part of. Returns their number.
int append_failures(platform::Press& press, startup::Session& s, const ControlRun& run);

// Empties the error table and clears ohib_razd1, then appends the failures.
int run_controls(platform::Press& press, startup::Session& s, const ControlRun& run);

// The decision that ends a run: true when nothing failed; otherwise
// ohib_razd1 := 1 and the box that names the section to correct (3 before 2
// before 1, the last with the count), closing itself after `timeout_ms`
// (form N-1's screens wait 2000 ms, form N-2's 1000), and false.
bool controls_passed(startup::Session& s, int failures, int timeout_ms = 2000);

}  // namespace sections
