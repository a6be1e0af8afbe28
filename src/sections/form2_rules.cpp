#include "form2_rules.h"

#include "section1_rows.h"
#include "sheet_rows.h"

#include <stdexcept>

namespace sections {
namespace {

const Section1Grid& section1() { return section1_grid(Section1Lines::form2); }

// The number a cell's row is printed under.
std::string printed(const std::string& row) {
    for (const Section1Row& r : section1().rows)
        if (r.row == row) return r.number;
    throw std::logic_error("form N-2 section 1: no row " + row);
}

// Section 1's totals as its rows sum them, named by their printed numbers,
// then row 06 against printed row 14.
std::vector<Check> section1_checks() {
    const Section1Grid& g = section1();
    std::vector<Check> out;
    for (const RowSum& sum : g.sums) {
        Check c;
        c.left = {{1, g.cell(sum.total)}};
        std::string named;
        for (const std::string& p : sum.parts) {
            c.right.push_back({1, g.cell(p)});
            named += (named.empty() ? "" : "+") + printed(p) + ".3";
        }
        c.prefix = "Стр." + printed(sum.total) + ".3 =";
        c.middle = " не <> стр. " + named + " = ";
        out.push_back(std::move(c));
    }
    out.push_back({.left = {{1, g.cell("06")}},
                   .right = {{1, g.cell("15")}},
                   .prefix = "Стр.06.3 = ",
                   .middle = " не <> стр." + printed("15") + ".3 = ",
                   .difference_label = " разн.= "});
    return out;
}

// Each total of a section in each of its month columns and the year-to-date
// column after it.
std::vector<Check> totals(int section, RowSet set) {
    const SectionGrid& g = section_grid(db::Form::n2, section);
    std::vector<Check> out;
    for (const GroupTotal& t : g.totals)
        for (int month : g.total_columns)
            for (int column : {month, g.column(month).year_to_date}) out.push_back(sum_check(g, t, column, set));
    return out;
}

std::vector<Check> named(std::vector<Check> checks, int first = 1) {
    for (Check& c : checks) c.name = "N" + std::to_string(first++);
    return checks;
}

// Section 3's eight are the very checks its sheets run.
std::vector<Check> rule_set(RowSet section2) {
    std::vector<Check> checks = section1_checks();
    const std::vector<Check> two = totals(2, section2);
    checks.insert(checks.end(), two.begin(), two.end());
    checks = named(std::move(checks));
    const std::vector<Check>& three = form2_section3_checks();
    checks.insert(checks.end(), three.begin(), three.end());
    return checks;
}

}  // namespace

const std::vector<Check>& form2_section3_checks() {
    static const std::vector<Check> checks = named(totals(3, RowSet::base), 9);
    return checks;
}

const std::vector<Check>& form2_rule_set() {
    static const std::vector<Check> checks = rule_set(RowSet::with_sub_rows);
    return checks;
}

const std::vector<Check>& form2_correction_rule_set() {
    static const std::vector<Check> checks = rule_set(RowSet::base);
    return checks;
}

}  // namespace sections
