#pragma once
#include "controls.h"

#include "db/record_layouts.h"

#include <string>
#include <vector>

namespace sections {

// Which rows a sheet of section 2 or 3 shows: the base rows; the base rows
// with the sub-row lines (and row 31 of section 3), as the entry sheets
// show them after the section 1 entry screens; those and the ИТОГО line,
// as the review sheets show them.
enum class RowSet { base, with_sub_rows, review };

// One line of the printed table of section 2 or 3.
struct SheetRow {
    std::string row;     // the cells' row: "11", "11b"; "" for no cells
    std::string number;  // column 2
    std::string letter;  // "а", "б", "с" on the lettered lines
    std::string caption;
    std::string unit, line_unit;  // the unit; on the lettered lines of the fuller sets
    enum Kind { group, detail, crossed } kind = detail;  // crossed: all "Х", never shown
    bool fuller_only = false;  // a sub-row line or row 31: not in the base set
    // The columns beside which the entry sheets show the previous month's value.
    std::vector<int> carry_columns;
};

// A total row and its parts in the base set and in the fuller sets.
struct GroupTotal {
    std::string total;
    std::vector<std::string> base_parts, full_parts;
    // The texts of its review controls and corrections.
    std::string control_rows;     // "11.%+12.%+13.%+14.%"
    std::string correction_rows;  // "строк 11,12,13,14 столбца % и строки 10 столбца %,"
};

// One ИТОГО line: the rows added in each column.
struct TotalLine {
    std::string letter, unit;
    std::vector<std::string> rows;
};

struct SectionGrid {
    int section;
    std::string caption;
    std::vector<SheetRow> rows;
    std::vector<GroupTotal> totals;
    std::string itogo_caption, itogo_number;
    std::vector<TotalLine> itogo;
};

const SectionGrid& section_grid(int section);

// Whether a row is on a sheet of that set.
bool shows(const SheetRow& r, RowSet set);
// The parts of a total in a set.
const std::vector<std::string>& parts(const GroupTotal& t, RowSet set);

// A sum control of a review sheet: the parts first and the total second,
// the difference total minus parts; the text of its correction box; the
// cells it sums into.
struct ReviewControl {
    Check check;
    std::string correction;
    std::string total;
    std::vector<std::string> parts;
};
// The four of a section, totals in the order 1.8, 2.8, 1.9, 2.9.
std::vector<ReviewControl> review_controls(int section);

}  // namespace sections
