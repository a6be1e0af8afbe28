#pragma once
#include "db/record_layouts.h"

#include <QRect>

#include <string>
#include <vector>

namespace sections {

// One line of the printed table of section 1.
struct Section1Row {
    std::string number;   // the label, with Cyrillic letters: "01а"
    std::string row;      // the cell's row, with Latin ones: "01a"; "" for a sub-heading
    std::string caption;
    std::string variant;  // the caption that some uses show instead, if any
    bool box = true;      // a line that shows its number only is stored as it stands
};

// A row that is the sum of others, computed when a part's box is touched.
struct RowSum {
    std::string total;
    std::vector<std::string> parts;
};

// A header box that shows a key field, with its caption to its left.
struct KeyBox {
    std::string caption, field;
    int label_x, box_x, box_width;
};

// A header box with its caption.
struct CaptionedBox {
    std::string caption;
    QRect label, box;
};

// A column of the table: its heading and number, and where it stands.
struct TableColumn {
    std::string heading, number;
    int x, width;
};

// Where the parts of the screen stand, in pixels, besides the header boxes
// and the table's columns.
struct Section1Geometry {
    int width = 1000, left = 10;
    int keys_y = 10, box_height = 22, label_gap = 5;
    // The table: its headings, the column numbers under them, then the
    // lines, a box `box_inset` below a line's top.
    int table_y = 100, heading_height = 22, numbers_height = 18, lines_y = 144;
    int line_height = 40, subheading_height = 22, line_gap = 2, box_inset = 9;
    // Below the lines: the legends, then the buttons.
    int legend_y = 4, legend_step = 500, legend_width = 480;
    int buttons_y = 34, buttons_per_line = 5, button_width = 190, button_height = 30, button_gap = 6, bottom_margin = 10;
};

struct Section1Grid {
    const db::RecordLayout* layout;
    std::string caption;
    // The header: the key fields, the version of the last store (none where
    // `version_length` is 0), the month name and the recipient, the
    // organisation's name (narrower beside the closing balance).
    std::vector<KeyBox> keys;
    QRect version;
    int version_length;
    CaptionedBox month_name, recipient;
    QRect name, balance;
    int name_beside_balance;
    TableColumn caption_column, number_column, value_column, note_column;
    std::vector<Section1Row> rows;
    // Each computed when a box of its parts is touched, and then the sums
    // that it is a part of.
    std::vector<RowSum> sums;
    Section1Geometry geometry;

    // The layout's cell of a row.
    std::string cell(const std::string& row) const;
    // The sum whose total the row is, if any.
    const RowSum* sum_of(const std::string& row) const;
    // The sums the row is a part of.
    std::vector<const RowSum*> sums_with(const std::string& row) const;
    // A cell of the layout as the screen shows it: "Стр.01а.3"; the field's
    // own name when it is not on the screen.
    std::string shown_name(const std::string& field) const;
};

// A cell as the screens name it: its line's number and its column.
std::string shown_cell(const std::string& number, int column);

// Which lines of the printed table a screen shows: the current form's; rows
// 01-09 of the earlier screens, with the insurer's amounts in rows 05 and 06
// and the fund's in 07-09, or with the fund's payment in row 05; the current
// form's without rows 01а and 01б. Form N-2: the current form's seventeen
// rows, whose printed rows 12-16 show the cells of rows 13-17 and printed
// row 17 the cell of row 12; the earlier form's, each row its own cell.
// Form 14-Ф: the earlier screens' rows 01-09 with the insurer's amounts
// first, then rows 10-14 and 14.1-14.3 by their numbers only, rows 10 and
// 14.1-14.3 without a box.
enum class Section1Lines {
    current,
    nine_rows_insurer_first,
    nine_rows_fund_first,
    without_01a_01b,
    form2,
    form2_earlier,
    form14
};

const Section1Grid& section1_grid(Section1Lines lines = Section1Lines::current);

}  // namespace sections
