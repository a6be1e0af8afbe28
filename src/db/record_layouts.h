#pragma once
#include "xbase/dbf_header.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

// Whether a cell holds the month's figure, the figure from the start of the
// year, or the one value of its row.
enum class CellPeriod { single, month, year_to_date };

// A numbered cell of a printed form: "str_" + row + "_" + column, with "_1"
// for the repeated year-to-date cells of form N-2 section 2.
struct Cell {
    std::string name;
    std::string row;  // "01", "07a", "11b"
    int column = 0;
    CellPeriod period = CellPeriod::single;
    bool repeat = false;
};

// Cells that the layout upgrade appends to older tables, in this order.
struct FieldGroup {
    std::string name;
    std::vector<Cell> cells;
};

// Form 14-Ф keeps its own records under the same table names.
enum class Form { n1, n2, f14 };

// One section record: key and information fields, the cells of the base
// layout, then the groups that complete it.
struct RecordLayout {
    std::string name;
    Form form;
    int section;
    std::vector<xbase::FieldSpec> key_fields;
    std::vector<Cell> base_cells;
    std::vector<const FieldGroup*> groups;

    std::size_t base_count() const { return key_fields.size() + base_cells.size(); }
    std::size_t full_count() const;
    std::vector<Cell> cells() const;                // base and groups
    // The cell of that field name, letter case aside (tables from other
    // sites store names in capitals); none for a field that is no cell.
    std::optional<Cell> cell(std::string_view name) const;
    std::vector<xbase::FieldSpec> fields() const;   // the current layout
    std::vector<xbase::FieldSpec> base_fields() const;
};

// The one maker of cell names: "str_" + row + "_" + column, and "_1" after
// it for a repeated cell.
std::string cell_name(const std::string& row, int column, bool repeat = false);

// Every cell is numeric, 16 wide with 2 decimals.
xbase::FieldSpec cell_field(const Cell& c);

const FieldGroup& razd1_row07a();
const FieldGroup& razd1_row07b();
const FieldGroup& razd1_rows01ab();
const FieldGroup& razd2_subrows();
const FieldGroup& razd3_subrows();
const FieldGroup& razd3_row31();
const FieldGroup& smo_razd2_cells1();

const RecordLayout& razd1_rec();
const RecordLayout& razd2_rec();
const RecordLayout& razd3_rec();
const RecordLayout& smo_razd1_rec();
const RecordLayout& smo_razd2_rec();
const RecordLayout& smo_razd3_rec();
// Form 14-Ф: section 1 rows 01-14 and 14.1-14.3 in column 3 ("str_14_1_3"),
// section 2 rows 15-43 in columns 3-6, section 3 rows 44-71 in columns 3-8.
const RecordLayout& f14_razd1_rec();
const RecordLayout& f14_razd2_rec();
const RecordLayout& f14_razd3_rec();

// The layout of a section of a form (section 1 to 3).
const RecordLayout& section_layout(Form form, int section);

}  // namespace db
