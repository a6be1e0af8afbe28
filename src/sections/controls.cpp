/*
 * Compares totals of sections 1 to 3 and records those that disagree. The rule sets are lists of
 * checks, each with the terms of two sides and the pieces of its message. failed_checks()
 * evaluates them, append_failures() turns the failures into error records, run_controls() clears
 * the old results first, and controls_passed() tells the user. A failure points at its check, so
 * the run's checks must outlive the list of failures.
 */
#include "controls.h"

#include "control_errors.h"
#include "section1_rows.h"
#include "sheet_rows.h"
#include "texts.h"

#include <cstdio>

namespace sections {
namespace {

using xbase::Decimal;

// A cell of section 1.
Term s1(const char* row, int sign = 1) { return {1, section1_grid().cell(row), sign}; }

// 06 + 07а − 07б − 07, the right side of X1 and X3.
std::vector<Term> accepted_bills() { return {s1("06"), s1("07a"), s1("07b", -1), s1("07", -1)}; }

// The sum checks of both rule sets in the order they run: a total of
// section 2 or 3 in its month or its year-to-date column.
struct SumCheck {
    const char* name;
    int section;
    const char* total;
    db::CellPeriod period;
};
const SumCheck sum_checks[] = {
    {"S1", 2, "10", db::CellPeriod::month}, {"S2", 2, "10", db::CellPeriod::year_to_date},
    {"S3", 2, "15", db::CellPeriod::month}, {"S4", 2, "15", db::CellPeriod::year_to_date},
    {"S5", 3, "21", db::CellPeriod::month}, {"S6", 3, "26", db::CellPeriod::month},
    {"S7", 3, "21", db::CellPeriod::year_to_date}, {"S8", 3, "26", db::CellPeriod::year_to_date},
};

// What a section adds up to in the month column of its totals.
std::vector<Term> month_total(const SectionGrid& g, RowSet set) {
    std::vector<Term> out;
    for (const std::string& r : g.summed_rows(set)) out.push_back({g.section, db::cell_name(r, g.total_column)});
    return out;
}

// Takes its rows from the same summed_rows() as month_total(), so the message names exactly the
// cells that were added.
std::string month_total_text(const SectionGrid& g, RowSet set) {
    return "Стр." + cells_text(g.summed_rows(set), g.total_column);
}

// A rule set over the totals' parts in a set: the sum checks, then the
// cross-checks against section 1. X2's text has its own spacing in each.
std::vector<Check> rule_set(RowSet set, const char* x2_end) {
    std::vector<Check> checks;
    for (const SumCheck& c : sum_checks) {
        const SectionGrid& g = section_grid(c.section);
        // The total is dereferenced unchecked, so each one listed in sum_checks must exist in its
        // section's grid.
        Check k = sum_check(g, *g.total_named(c.total), c.period == db::CellPeriod::month ? g.total_column : g.total_year_to_date(),
                            set);
        k.name = c.name;
        checks.push_back(std::move(k));
    }
    const SectionGrid &two = section_grid(2), &three = section_grid(3);
    const std::vector<Check> cross = {
        {.name = "X1",
         .left = month_total(two, set),
         .right = accepted_bills(),
         .prefix = month_total_text(two, set) + "=",
         .middle = " не <> 06.3+07a.3-07b.3-07.3=",
         .cross = true},
        {.name = "X2",
         .left = month_total(three, set),
         .right = {s1("08"), s1("09", -1)},
         .prefix = month_total_text(three, set) + x2_end,
         .middle = " не <> стр.08.3-09.3 = ",
         .difference_label = " разн.= ",
         .cross = true},
        {.name = "X3",
         .left = {s1("01"), s1("04"), s1("01a"), s1("01b", -1)},
         .right = accepted_bills(),
         .prefix = "Стр.01.3+04.3+01а_3-01б.3=",
         .middle = " не <> стр.06.3+07a.3-07b.3-07.3=",
         .text_width = 12,
         .cross = true},
        {.name = "X4",
         .left = {s1("09")},
         .right = {s1("08")},
         .fails_when = FailsWhen::left_greater,
         .prefix = "Стр.09.3= ",
         .middle = " > стр.08.3 = ",
         .difference_label = " разн.= ",
         .cross = true},
        {.name = "X5",
         .left = {s1("07")},
         .right = {s1("06")},
         .fails_when = FailsWhen::left_greater,
         .prefix = "Стр.07.3= ",
         .middle = " > стр.06.3 = ",
         .difference_label = " разн.= ",
         .cross = true},
    };
    // The cross-checks have to stay behind the sum checks: failed_checks() may move the tables at
    // the first of them.
    checks.insert(checks.end(), cross.begin(), cross.end());
    return checks;
}

// A table that is absent or past its end, or that lacks the field, adds nothing, so its term
// counts as 0. With 06 = 100.00, 07a = 20.00, 07b = 5.00 and 07 = 15.00, accepted_bills() comes to
// 100.00.
Decimal side(const std::vector<Term>& terms, xbase::Table* const (&tables)[3]) {
    Decimal sum(0, 2);
    for (const Term& t : terms) {
        xbase::Table* table = tables[t.section - 1];
        if (!table || table->eof() || !table->has_field(t.field)) continue;
        const Decimal v = table->number(t.field);
        sum = t.sign < 0 ? sum - v : sum + v;
    }
    return sum.rescaled(2);
}

}  // namespace

const std::vector<Check>& rule_set_a() {
    // Built on the first call and kept until the program ends, so pointers to its checks stay
    // good.
    static const std::vector<Check> a = rule_set(RowSet::with_sub_rows, " = ");
    return a;
}

const std::vector<Check>& rule_set_b() {
    static const std::vector<Check> b = rule_set(RowSet::base, "= ");
    return b;
}

const std::vector<Check>& rule_set_c() {
    // Starts from a copy of set b and replaces X3 whole: 01a and 01b drop out on the left, and 07b
    // is added on the right instead of subtracted. The other checks keep their terms.
    static const std::vector<Check> c = [] {
        std::vector<Check> checks = rule_set_b();
        for (Check& k : checks) {
            if (k.name == "X3")
                k = {.name = "X3",
                     .left = {s1("01"), s1("04")},
                     .right = {s1("06"), s1("07a"), s1("07b"), s1("07", -1)},
                     .prefix = "Стр.01.3+04.3= ",
                     .middle = " не <> стр.06.3+07a.3+07b.3-07.3 = ",
                     .difference_label = " разн.= ",
                     .cross = true};
            // Must follow the replacement, which would otherwise bring back the default for X3.
            if (k.name == "X1" || k.name == "X2" || k.name == "X3") k.records_sides = false;
        }
        return checks;
    }();
    return c;
}

std::vector<Failure> failed_checks(startup::Session& s, const ControlRun& run) {
    // Indexed by section number less one, as side() expects.
    xbase::Table* tables[3];
    for (int i = 0; i < 3; ++i) tables[i] = s.areas.table(run.areas[i]);
    std::vector<Failure> failed;
    bool moved = false;
    for (const Check& c : run.checks) {
        // Done once, just before the first cross-check, so the sum checks still see the records
        // the tables stood on. Section 1 keeps its record, and the other two are not moved back
        // afterwards.
        if (c.cross && run.cross_values == CrossValues::first_records && !moved) {
            for (int i : {1, 2})
                if (tables[i]) tables[i]->go_top();
            moved = true;
        }
        const Decimal left = side(c.left, tables), right = side(c.right, tables);
        // With 10.00 on the left and 12.00 on the right, the plain comparison fails but
        // left_greater does not.
        const bool fails = c.fails_when == FailsWhen::always         ? true
                           : c.fails_when == FailsWhen::left_greater ? left > right
                                                                     : left != right;
        if (fails) failed.push_back({&c, left, right});
    }
    return failed;
}

// The press is not used inside; asking for it means that only a caller holding one can add
// records.
int append_failures(platform::Press&, startup::Session& s, const ControlRun& run) {
    // Every check is evaluated before the first record is added, since adding one changes the
    // selected area.
    const std::vector<Failure> failed = failed_checks(s, run);
    const std::string& organisation = run.organisation ? *run.organisation : s.app.kod0;
    for (const Failure& f : failed) {
        const Check& c = *f.check;
        const int w = c.text_width;
        const std::string text = c.prefix + number_text(f.left, w) + c.middle + number_text(f.right, w) + c.difference_label +
                                 number_text(c.difference(f.left, f.right), w);
        // Texts given by the run win over the compared amounts, even for a check that records its
        // sides.
        if (run.recorded_texts) append_control_error(s, text, organisation, *run.recorded_texts);
        else if (c.records_sides) append_control_error(s, text, f.left, f.right, organisation);
        else append_control_error(s, text, organisation);
    }
    return int(failed.size());
}

int run_controls(platform::Press& press, startup::Session& s, const ControlRun& run) {
    // Cleared for the new run; controls_passed() sets it again when there are failures.
    s.app.ohib_razd1 = 0;
    empty_control_errors(s);
    return append_failures(press, s, run);
}

bool controls_passed(startup::Session& s, int failures, int timeout_ms) {
    if (failures == 0) return true;
    startup::AppState& a = s.app;
    // Set on any failure, even when the message below speaks of section 3 or 2. If both of those
    // flags are 1, section 3 is named.
    a.ohib_razd1 = 1;
    std::string text;
    if (a.ohib_razd3 == 1) text = texts::correct_section_3;
    else if (a.ohib_razd2 == 1) text = texts::correct_section_2;
    else {
        char count[16];
        // Right-aligned in 10 places, so 7 comes after nine blanks. The buffer has room for the
        // longest int.
        std::snprintf(count, sizeof count, "%10d", failures);
        text = std::string(texts::correct_section_1) + count;
    }
    s.ui.message_box({text, texts::attention_title, platform::Icon::stop, platform::Buttons::ok, false, timeout_ms});
    return false;
}

}  // namespace sections
