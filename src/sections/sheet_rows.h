#pragma once
#include "controls.h"

#include "db/record_layouts.h"
#include "storing/texts.h"

#include <string>
#include <vector>

namespace sections {

// Which rows a sheet of section 2 or 3 shows: the base rows; the base rows
// with the sub-row lines (and row 31 of section 3), as the entry sheets
// show them after the section 1 entry screens; those and the ИТОГО line,
// as the review sheets show them.
enum class RowSet { base, with_sub_rows, review };

// Which year-to-date cells of a line the entry sheets show the previous
// month's value beside: none, the totals' one, every one.
enum class Carry { none, total, all };

// One line of the printed table of section 2 or 3.
struct SheetRow {
    std::string row;     // the cells' row: "11", "11b"; "" for a heading line
    std::string number;  // column 2
    std::string letter;  // "а", "б", "с" on the lettered lines
    std::string caption;
    std::string unit, line_unit;  // the unit; on the lettered lines of the fuller sets
    // crossed: all "Х", never shown; heading: a caption over the lines below
    enum Kind { group, detail, crossed, heading } kind = detail;
    bool fuller_only = false;  // a sub-row line or row 31: not in the base set
    Carry carry = Carry::none;
};

// A total row and its parts: those of the base set, and those that the
// fuller sets add. The sheets' computed totals, their review controls and
// the sum checks of the section 1 controls all take them from here.
struct GroupTotal {
    std::string total;
    std::vector<std::string> parts, fuller_parts;
    std::string correction_end;  // what follows its rows in the correction's text
    std::string check_end = " = ";  // what follows its rows in its check's text
};

// One ИТОГО line: the rows added in each column.
struct TotalLine {
    std::string letter, unit;
    std::vector<std::string> rows;
};

// A column of cells as the record layout has it: its number and period;
// a month column names the year-to-date column that it adds up into.
struct SheetColumn {
    int number;
    db::CellPeriod period;
    int year_to_date = 0;
};

// Where the parts of a sheet stand, in pixels.
struct SheetGeometry {
    struct Span {
        int x, width;
    };
    int left = 10;  // the key boxes, the legends and the buttons start here
    int keys_y = 10, key_step = 70, key_width = 60, box_height = 22;
    // The text columns of the table: the caption, the number (of the
    // headings, and of a line with its letter beside it), the unit.
    Span caption{10, 300}, number{315, 60}, line_number{315, 35}, letter{350, 25}, unit{380, 175};
    // The columns of cells: the first one's left edge and the step to the
    // next; the previous month's column beside a year-to-date one takes a
    // step of its own.
    int cells_x = 560, cell_step = 110, cell_width = 105;
    // The headings: of the text columns; over a month column and its
    // year-to-date one; of each period; the previous month's two lines; the
    // column numbers.
    int heading_y = 40, heading_height = 50;
    int measure_y = 36, measure_width = 220, measure_height = 30;
    int period_y = 66, period_height = 30;
    int carry_y = 62, carry_line_height = 16;
    int numbers_y = 98, numbers_height = 16;
    // The lines of the table; a box stands `box_inset` below a line's top.
    int lines_y = 118, line_height = 30, line_gap = 4, box_inset = 4;
    // Below the lines: the legends and the archive banner, then the buttons.
    int legend_y = 6, legend_step = 400, legend_width = 200;
    Span banner{820, 480};
    int buttons_y = 34, button_step = 196, button_width = 190, button_height = 30;
    // The page: at least this wide, with these margins right and below.
    int min_width = 1200, right_margin = 10, bottom_margin = 44;
};

struct SectionGrid {
    int section;
    const db::RecordLayout* layout;
    std::string caption;
    std::vector<std::string> keys;  // the key fields shown above the table
    // The headings of the text columns (the number's on the review sheets
    // where it differs), over each month column and its year-to-date one
    // in turn, of the periods and of the previous month's columns.
    std::string caption_heading, number_heading, review_number_heading, unit_heading;
    std::vector<std::string> measures;
    std::string month_heading, year_to_date_heading;
    std::vector<std::string> carry_heading;
    std::vector<std::string> column_numbers;  // of the text columns: "1", "2", "3"
    std::vector<SheetRow> rows;
    // The month column of the totals that the section 1 controls of form
    // N-1 and the review sheets read; its year-to-date column follows from
    // the layout.
    int total_column;
    // Every month column in which the totals are sums of their parts.
    std::vector<int> total_columns;
    std::vector<GroupTotal> totals;
    std::string itogo_caption, itogo_number;
    std::vector<TotalLine> itogo;
    SheetGeometry geometry;
    // What the sheets of the section say: the store's notice of a new record
    // after Esc and after a button, and of a stored one, the review's call to
    // correct and its answer when the correction is refused.
    std::string escape_notice, button_notice, correct_errors, correction_refused;
    std::string corrected_notice = storing::texts::corrected;
    // From the layout's cells, in the order of their numbers.
    std::vector<SheetColumn> columns;

    const SheetColumn& column(int number) const;
    int total_year_to_date() const { return column(total_column).year_to_date; }
    // Whether the totals are summed in a month column, or carried into a
    // year-to-date one.
    bool total_month(int column) const;
    bool total_year(int column) const;
    // The year-to-date columns whose previous month's value a line shows.
    std::vector<int> carry_columns(const SheetRow& r) const;
    const GroupTotal* total_named(const std::string& row) const;
    // A cell of the layout as the sheet shows it: "Стр.11.4", a lettered
    // line under the number above it ("Стр.11б.4"); the field's own name when
    // it is not on the sheet.
    std::string shown_name(const std::string& field) const;
    // The total that a row is a part of in a set.
    const GroupTotal* total_of(const std::string& row, RowSet set) const;
    // What the whole section adds up to in a set: its totals and the rows
    // of no total.
    std::vector<std::string> summed_rows(RowSet set) const;
};

// The printed table of a section of form N-1, or of any form: form 14-Ф's
// its record layout's rows and columns alone.
const SectionGrid& section_grid(int section);
const SectionGrid& section_grid(db::Form form, int section);

// The columns of a layout's cells, each with the period of its cells.
std::vector<SheetColumn> sheet_columns(const db::RecordLayout& layout);

// Whether a row is on a sheet of that set.
bool shows(const SheetRow& r, RowSet set);
// The parts of a total in a set.
std::vector<std::string> parts(const GroupTotal& t, RowSet set);

// The cells of rows in a column as the controls' texts name them: "11.8+12.8".
std::string cells_text(const std::vector<std::string>& rows, int column);

// The check of a total in a column against its parts in a set, the total
// first: "Стр.10.8 =" .. " не <> стр. 11.8+12.8+13.8+14.8 = ".
Check sum_check(const SectionGrid& g, const GroupTotal& t, int column, RowSet set);

// A sum control of a review sheet: the parts first and the total second,
// the difference total minus parts; the text of its correction box; the
// cells it sums into.
struct ReviewControl {
    Check check;
    std::string correction;
    std::string total;
    std::vector<std::string> parts;
};
// The four of a section: each total's month cells, then each one's
// year-to-date cells.
std::vector<ReviewControl> review_controls(const SectionGrid& g);

}  // namespace sections
