// The descriptors the section screens are built from agree with the record
// layouts, and the rule sets built from the sheets' totals say what they sum.
#include "edition_fixture.h"

#include "sections/controls.h"
#include "sections/section1_rows.h"
#include "sections/sheet_rows.h"
#include "sections/sheet_uses.h"

#include <functional>
#include <map>
#include <set>
#include <stdexcept>

namespace sections {
// Defined in the type's own namespace, so that argument-dependent lookup finds it when std::vector
// or a gtest macro compares columns.
bool operator==(const SheetColumn& a, const SheetColumn& b) {
    return a.number == b.number && a.period == b.period && a.year_to_date == b.year_to_date;
}
// gtest finds PrintTo by the same lookup and then shows a differing column as its three numbers
// instead of raw bytes.
void PrintTo(const SheetColumn& c, std::ostream* o) { *o << c.number << "/" << int(c.period) << "/" << c.year_to_date; }
}  // namespace sections

namespace {

using db::CellPeriod;
using sections::SheetColumn;

// {4, m, 5} is a month column whose year-to-date figure stands in column 5; {5, y} is that second
// column, which has no partner of its own and leaves the last member at its default.
TEST(Descriptors, TheSheetsColumnsAndPeriodsComeFromTheLayoutsCells) {
    const CellPeriod m = CellPeriod::month, y = CellPeriod::year_to_date;
    const std::vector<SheetColumn> even_months = {{4, m, 5}, {5, y}, {6, m, 7}, {7, y}, {8, m, 9}, {9, y}};
    struct Case {
        const db::RecordLayout& layout;
        std::vector<SheetColumn> columns;
    } cases[] = {
        {db::razd2_rec(), even_months},
        {db::razd3_rec(), even_months},
        {db::smo_razd2_rec(), even_months},
        {db::smo_razd3_rec(), {{3, m, 4}, {4, y}, {5, m, 6}, {6, y}}},  // the months in the odd columns
    };
    for (const Case& c : cases) EXPECT_EQ(sections::sheet_columns(c.layout), c.columns) << c.layout.name;
    for (int section : {2, 3}) {
        const sections::SectionGrid& g = sections::section_grid(section);
        // Compares addresses: the grid must point at the very layout the tables are built from,
        // not at an equal copy.
        EXPECT_EQ(g.layout, &db::section_layout(db::Form::n1, section));
        EXPECT_EQ(g.columns, sections::sheet_columns(*g.layout));
        // The total column has to be a month's column, not a year-to-date one.
        EXPECT_EQ(g.column(g.total_column).period, m);
    }
    // A column whose cells disagree on their period has no place on a sheet.
    const db::RecordLayout mixed{"mixed", db::Form::n1, 2, {}, {{"str_01_4", "01", 4, m}, {"str_02_4", "02", 4, y}}, {}};
    EXPECT_THROW(sections::sheet_columns(mixed), std::logic_error);
}

// Every box of every sheet, in each chain it works in, shows a cell of its
// layout; an entry sheet takes typing in the month cells of its detail rows
// only, and shows the previous month beside year-to-date cells.
TEST(Descriptors, EveryBoxOfEverySheetIsACellOfItsLayoutWithItsPeriod) {
    for (const sections::SheetUse& u : sections::sheet_uses())
        for (const sections::Chain& chain : {sections::Chain{}, sections::Chain{true, false}}) {
            const bool entry = u.kind == sections::SheetKind::entry;
            // Held by a pointer to the base because the fixture depends on the kind of sheet: an
            // entry sheet runs in the organisation's edition, the others in a Fund.
            std::unique_ptr<Edition> e;
            if (entry) {
                e = std::make_unique<Edition>("pr_zor_eve");
            } else {
                e = std::make_unique<Fund>();
                // Opens section tables in the archive extract's areas before the sheet is built,
                // for the uses whose area lies there.
                startup::open_section_copies(*e->session, e->folders.database / "ARX", db::Family::r, db::area::archive_extract, "u_");
            }
            // A sheet needs a current record to show. A blank report is added to an empty table
            // only, so records the fixture already holds are used as they are.
            if (e->area(u.area).record_count() == 0) e->report(u.area, "WW");
            e->area(u.area).go_top();
            const sections::SectionGrid& g = sections::sheet_grid(u);
            // Finds a sheet row by its row code. The pointers lead into g.rows, and g lives to the
            // end of the loop body.
            std::map<std::string, const sections::SheetRow*> rows;
            for (const sections::SheetRow& r : g.rows) rows[r.row] = &r;
            // Declared after the fixture, so it is destroyed first, while the session it was built
            // on still exists.
            sections::SectionSheet w(*e->session, u, chain, std::make_shared<sections::SheetState>());
            int cells = 0, carried = 0;
            for (QLineEdit* box : w.findChildren<QLineEdit*>()) {
                const std::string name = box->objectName().toStdString();
                // The underscore tells the two kinds of box apart: str_11_5 shows the cell itself,
                // str11_5 the previous month's figure beside it. This test must come first,
                // because a name with "str_" also starts with "str".
                if (name.starts_with("str_")) {
                    const std::optional<db::Cell> c = g.layout->cell(name);
                    ASSERT_TRUE(c) << u.name << " " << name;
                    // A month's cell, or the one cell of a row that has no periods.
                    const bool typed = entry && rows.at(c->row)->kind == sections::SheetRow::detail &&
                                       c->period != CellPeriod::year_to_date;
                    // Checked in both directions: a locked month cell of a detail row fails here,
                    // and so does a total or a year-to-date cell that takes typing.
                    EXPECT_EQ(box->isReadOnly(), !typed) << u.name << " " << name;
                    ++cells;
                } else if (name.starts_with("str")) {
                    // Puts the underscore back to find the cell a carried box belongs to: str11_5
                    // gives str_11_5.
                    const std::optional<db::Cell> c = g.layout->cell("str_" + name.substr(3));
                    ASSERT_TRUE(c) << u.name << " " << name;
                    EXPECT_EQ(c->period, CellPeriod::year_to_date) << u.name << " " << name;
                    EXPECT_TRUE(entry) << u.name << " " << name;
                    ++carried;
                }
            }
            // Without this a sheet that built no cell boxes would pass, as the loop above would
            // have nothing to check.
            EXPECT_GT(cells, 0) << u.name;
            // Kept in a local so that begin and end below come from the same container.
            const auto layout_cells = g.layout->cells();
            const bool year_to_date = std::any_of(layout_cells.begin(), layout_cells.end(),
                                                  [](const db::Cell& c) { return c.period == CellPeriod::year_to_date; });
            // Carried boxes must be there when an entry sheet's layout has year-to-date cells, and
            // must be missing in every other case.
            EXPECT_EQ(carried > 0, entry && year_to_date) << u.name;
        }
}

TEST(Descriptors, Section1ShowsEachCellOfItsLayoutOnOneLine) {
    const sections::Section1Grid& g = sections::section1_grid();
    // Multisets, not sets, so that a cell shown on two lines is found as a difference. Lines with
    // an empty row code carry no cell and are left out.
    std::multiset<std::string> shown;
    for (const sections::Section1Row& r : g.rows)
        if (!r.row.empty()) shown.insert(g.cell(r.row));
    std::multiset<std::string> cells;
    for (const db::Cell& c : g.layout->cells()) cells.insert(c.name);
    EXPECT_EQ(shown, cells);
    ASSERT_EQ(g.sums.size(), 1u);
    EXPECT_EQ(g.sums[0].total, "02");
    EXPECT_EQ(g.sums[0].parts, (std::vector<std::string>{"03", "04"}));
    // A row the grid does not have throws instead of yielding a field name that no table holds.
    EXPECT_THROW(g.cell("10"), std::logic_error);
}

// The texts of the checks name the rows of the set each sums over.
TEST(Descriptors, TheChecksBuiltFromTheTotalsNameTheRowsOfTheirSets) {
    auto names = [](const std::vector<sections::Check>& checks) {
        std::vector<std::string> n;
        for (const sections::Check& c : checks) n.push_back(c.name);
        return n;
    };
    // The order matters, since failure records follow it: S1 to S4 are section 2's totals 10 and
    // 15, S5 to S8 section 3's totals 21 and 26, and the X checks compare sections or cells of
    // section 1.
    const std::vector<std::string> order = {"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "X1", "X2", "X3", "X4", "X5"};
    EXPECT_EQ(names(sections::rule_set_a()), order);
    EXPECT_EQ(names(sections::rule_set_b()), order);
    auto find = [](const std::vector<sections::Check>& checks, const std::string& name) {
        for (const sections::Check& c : checks)
            if (c.name == name) return c;
        // A fatal ASSERT cannot stand in a function that returns a value. The failure is recorded
        // instead, and the empty check returned then fails the comparisons too.
        ADD_FAILURE() << "no check " << name;
        return sections::Check{};
    };
    // The spacing is part of the expected text and differs between the sets: X2 begins with "26.8
    // = " after the plus in A and with "26.8= " in B. The rows named follow the sums, so 20.8 is
    // in S3 of A and missing in B.
    struct Case {
        const std::vector<sections::Check>& set;
        const char *check, *prefix, *middle;
    } cases[] = {
        {sections::rule_set_a(), "S2", "Стр.10.9 =", " не <> стр. 11.9+12.9+13.9+14.9 = "},
        {sections::rule_set_a(), "S3", "Стр.15.8 =", " не <> стр. 16.8+18.8+19.8+20.8 = "},
        {sections::rule_set_b(), "S3", "Стр.15.8 =", " не <> стр. 16.8+18.8+19.8 = "},
        {sections::rule_set_a(), "S6", "Стр.26.8 =", " не <> стр. 27.8+29.8+30.8+31.8 = "},
        {sections::rule_set_b(), "S8", "Стр.26.9 =", " не <> стр. 27.9+29.9+30.9 = "},
        {sections::rule_set_b(), "S7", "Стр.21.9 =", " не <> стр. 22.9+23.9+24.9+25.9 = "},
        {sections::rule_set_b(), "X1", "Стр.10.8+15.8+20.8=", " не <> 06.3+07a.3-07b.3-07.3="},
        {sections::rule_set_a(), "X2", "Стр.21.8+26.8 = ", " не <> стр.08.3-09.3 = "},
        {sections::rule_set_b(), "X2", "Стр.21.8+26.8= ", " не <> стр.08.3-09.3 = "},
    };
    for (const Case& c : cases) {
        const sections::Check k = find(c.set, c.check);
        EXPECT_EQ(k.prefix, c.prefix) << c.check;
        EXPECT_EQ(k.middle, c.middle) << c.check;
    }
    // The review words its controls the other way round, with the parts first and the total after
    // "не <>".
    const std::vector<sections::ReviewControl> review = sections::review_controls(sections::section_grid(3));
    ASSERT_EQ(review.size(), 4u);
    EXPECT_EQ(review[1].check.prefix, "Стр.27.8+29.8+30.8+31.8 =");
    EXPECT_EQ(review[1].check.middle, " не <> стр. 26.8 = ");
    EXPECT_EQ(review[2].correction, "НЕТ РАВЕНСТВА строк 22,23,24,25 столбца 9 и строки 21 столбца 9, разность =  ");
    EXPECT_EQ(review[3].total, "str_26_9");
    // Vectors compare in order, so the sub-row 27b has to stand between rows 30 and 31.
    EXPECT_EQ(review[3].parts, (std::vector<std::string>{"str_27_9", "str_29_9", "str_30_9", "str_27b_9", "str_31_9"}));
}

}  // namespace

// A cell is named in the screens' messages as the screen shows it: its
// line's number, the letter of a lettered line under the number above it,
// and its column; the field's own name where no screen shows it.
TEST(Descriptors, ACellIsNamedAsItsScreenShowsIt) {
    using sections::Section1Lines;
    struct Case {
        std::function<std::string(const std::string&)> name_of;
        const char* field;
        const char* shown;
    } cases[] = {
        {[](const std::string& f) { return sections::section1_grid(Section1Lines::current).shown_name(f); }, "str_01_3",
         "Стр.01.3"},
        {[](const std::string& f) { return sections::section1_grid(Section1Lines::current).shown_name(f); }, "STR_01A_3",
         "Стр.01а.3"},
        {[](const std::string& f) { return sections::section1_grid(Section1Lines::form2).shown_name(f); }, "str_13_3",
         "Стр.12.3"},
        {[](const std::string& f) { return sections::section1_grid(Section1Lines::current).shown_name(f); }, "lpu_cod",
         "lpu_cod"},
        {[](const std::string& f) { return sections::section_grid(2).shown_name(f); }, "STR_11_4", "Стр.11.4"},
        {[](const std::string& f) { return sections::section_grid(2).shown_name(f); }, "str_11b_4", "Стр.11б.4"},
        {[](const std::string& f) { return sections::section_grid(2).shown_name(f); }, "str_11c_9", "Стр.11с.9"},
        {[](const std::string& f) { return sections::section_grid(3).shown_name(f); }, "str_22_6", "Стр.22.6"},
        {[](const std::string& f) { return sections::section_grid(db::Form::n2, 2).shown_name(f); }, "str_18_8",
         "Стр.18.8"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.name_of(c.field), c.shown) << c.field;
}
