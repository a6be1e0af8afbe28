/*
 * Describes the record of each section of the three forms as key fields, base cells and groups of
 * added cells. The helpers at the top expand short row and column lists into cells, and each
 * layout is built from them once, on first use, then handed out by reference. Field lists, counts
 * and lookups are all derived from that one description. The order of the cells is the order of
 * the fields, so a change in the order of rows, columns or groups changes the table structure.
 */
#include "record_layouts.h"

#include "xbase/text.h"

#include <stdexcept>

namespace db {
namespace {

// Columns as the printed tables have them.
struct Rows {
    std::vector<std::string> rows;
    std::vector<int> columns;
};

// Form and section decide how columns alternate. Section 1 and form 14-Ф have single values
// whatever the column. Section 3 of form n2 starts its pairs at column 3, so odd columns are the
// month there; in the remaining sections the pairs start at an even column, so 4 is the month and
// 5 the year to date.
CellPeriod period_of(Form form, int section, int column) {
    if (section == 1 || form == Form::f14) return CellPeriod::single;
    if (form == Form::n2 && section == 3) return column % 2 == 1 ? CellPeriod::month : CellPeriod::year_to_date;
    return column % 2 == 0 ? CellPeriod::month : CellPeriod::year_to_date;
}

Cell cell(Form form, int section, const std::string& row, int column, bool repeat = false) {
    return Cell{cell_name(row, column, repeat), row, column, period_of(form, section, column), repeat};
}

std::vector<std::string> numbered(int from, int to) {
    std::vector<std::string> out;
    // Rows below 10 get a leading zero, so row 7 becomes "07" and its cell str_07_3.
    for (int r = from; r <= to; ++r) out.push_back((r < 10 ? "0" : "") + std::to_string(r));
    return out;
}

// Both ends are included: span(4, 9) gives six columns.
std::vector<int> span(int from, int to) {
    std::vector<int> out;
    for (int c = from; c <= to; ++c) out.push_back(c);
    return out;
}

// Row by row, each row's columns in turn.
std::vector<Cell> by_rows(Form form, int section, const std::vector<Rows>& blocks) {
    std::vector<Cell> out;
    for (const Rows& b : blocks)
        for (const std::string& r : b.rows)
            for (int c : b.columns) out.push_back(cell(form, section, r, c));
    return out;
}

// Sub-rows b and c side by side: b_4, c_4, b_5, c_5, ...
std::vector<Cell> paired(Form form, int section, const std::string& row, const std::vector<int>& columns) {
    std::vector<Cell> out;
    for (int c : columns) {
        out.push_back(cell(form, section, row + "b", c));
        out.push_back(cell(form, section, row + "c", c));
    }
    return out;
}

std::vector<Cell> join(std::vector<std::vector<Cell>> parts) {
    std::vector<Cell> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The smo field stands before ver and only in form n1, which gives that form seven leading fields
// and the other two six. base_count and full_count include them.
std::vector<xbase::FieldSpec> key_fields(Form form) {
    std::vector<xbase::FieldSpec> k = {{"lpu_cod", 'C', 2, 0}, {"god_0", 'C', 4, 0}, {"kvart", 'C', 2, 0},
                                       {"mes_0", 'C', 2, 0},   {"data_ras", 'D', 8, 0}};
    if (form == Form::n1) k.push_back({"smo", 'C', 2, 0});
    // Form 14-Ф's version is shown, never written, and is of its own width.
    if (form == Form::f14) {
        k.push_back({"ver", 'C', 20, 0});
        return k;
    }
    k.push_back({"ver", 'C', 23, 0});
    return k;
}

}  // namespace

// Row "07a" in column 3 gives str_07a_3, and a repeated cell of row "19" in column 5 gives
// str_19_5_1.
std::string cell_name(const std::string& row, int column, bool repeat) {
    return "str_" + row + "_" + std::to_string(column) + (repeat ? "_1" : "");
}

// The cell is returned by copy, since the list searched is a temporary that ends with the call.
// That list is rebuilt each time, so a caller with many names to look up does better to keep the
// result of cells().
std::optional<Cell> RecordLayout::cell(std::string_view name) const {
    for (const Cell& c : cells())
        if (xbase::equal_ignoring_case(c.name, name)) return c;
    return std::nullopt;
}

xbase::FieldSpec cell_field(const Cell& c) { return {c.name, 'N', 16, 2}; }

// For razd1_rec this is 7 key fields + 9 base cells + 1 + 1 + 2 group cells = 20, the size of
// fields().
std::size_t RecordLayout::full_count() const {
    std::size_t n = base_count();
    for (const FieldGroup* g : groups) n += g->cells.size();
    return n;
}

// Groups follow the base cells in the order the layout lists them, so a new group belongs at the
// end if the places of the existing fields are to stay.
std::vector<Cell> RecordLayout::cells() const {
    std::vector<Cell> out = base_cells;
    for (const FieldGroup* g : groups) out.insert(out.end(), g->cells.begin(), g->cells.end());
    return out;
}

// Leaves the groups out: the shape of a table before the upgrade has appended them.
std::vector<xbase::FieldSpec> RecordLayout::base_fields() const {
    std::vector<xbase::FieldSpec> out = key_fields;
    for (const Cell& c : base_cells) out.push_back(cell_field(c));
    return out;
}

std::vector<xbase::FieldSpec> RecordLayout::fields() const {
    std::vector<xbase::FieldSpec> out = key_fields;
    for (const Cell& c : cells()) out.push_back(cell_field(c));
    return out;
}

const FieldGroup& razd1_row07a() {
    // A static local is built at the first call and lives until the program ends, so the layouts
    // can keep plain pointers to the groups without owning them.
    static const FieldGroup g{"razd1_row07a", {cell(Form::n1, 1, "07a", 3)}};
    return g;
}
const FieldGroup& razd1_row07b() {
    static const FieldGroup g{"razd1_row07b", {cell(Form::n1, 1, "07b", 3)}};
    return g;
}
const FieldGroup& razd1_rows01ab() {
    static const FieldGroup g{"razd1_rows01ab", {cell(Form::n1, 1, "01a", 3), cell(Form::n1, 1, "01b", 3)}};
    return g;
}
const FieldGroup& razd2_subrows() {
    // Twelve cells of 11b and 11c in alternation, then six of 12b and six of 16b, 24 in all.
    // Section 2 of form n2 uses this group too; building it as form n1 does no harm to the
    // periods, because both forms have even columns as the month in that section.
    static const FieldGroup g{"razd2_subrows", join({paired(Form::n1, 2, "11", span(4, 9)),
                                                     by_rows(Form::n1, 2, {{{"12b", "16b"}, span(4, 9)}})})};
    return g;
}
const FieldGroup& razd3_subrows() {
    // The same pattern as in section 2, on rows 22, 23 and 27: again 24 cells.
    static const FieldGroup g{"razd3_subrows", join({paired(Form::n1, 3, "22", span(4, 9)),
                                                     by_rows(Form::n1, 3, {{{"23b", "27b"}, span(4, 9)}})})};
    return g;
}
const FieldGroup& razd3_row31() {
    static const FieldGroup g{"razd3_row31", by_rows(Form::n1, 3, {{{"31"}, span(4, 9)}})};
    return g;
}
const FieldGroup& smo_razd2_cells1() {
    static const FieldGroup g = [] {
        // Row 18 repeats column 9 alone, while rows 19 to 28 repeat three columns each, so a loop
        // adds them: 1 + 10 * 3 = 31 cells. The columns are odd, which makes all of them
        // year-to-date cells, and the repeat flag keeps their names apart from the base cells.
        FieldGroup f{"smo_razd2_cells1", {cell(Form::n2, 2, "18", 9, true)}};
        for (const std::string& r : numbered(19, 28))
            for (int c : {5, 7, 9}) f.cells.push_back(cell(Form::n2, 2, r, c, true));
        return f;
    }();
    return g;
}

const RecordLayout& razd1_rec() {
    // The brace order is that of the members of RecordLayout: name, form, section, key fields,
    // base cells, groups.
    static const RecordLayout l{"razd1_rec", Form::n1, 1, key_fields(Form::n1),
                                by_rows(Form::n1, 1, {{numbered(1, 9), {3}}}),
                                {&razd1_row07a(), &razd1_row07b(), &razd1_rows01ab()}};
    return l;
}
const RecordLayout& razd2_rec() {
    // The first row has only columns 8 and 9 and row 15 starts at column 6, hence the separate
    // blocks. They give 2 + 24 + 4 + 30 = 60 base cells, and with 7 key fields and 24 sub-row
    // cells a full record has 91 fields.
    static const RecordLayout l{"razd2_rec", Form::n1, 2, key_fields(Form::n1),
                                by_rows(Form::n1, 2,
                                        {{{"10"}, {8, 9}},
                                         {numbered(11, 14), span(4, 9)},
                                         {{"15"}, span(6, 9)},
                                         {numbered(16, 20), span(4, 9)}}),
                                {&razd2_subrows()}};
    return l;
}
const RecordLayout& razd3_rec() {
    // The base cells number 2 + 24 + 4 + 24 = 54. Row 31 comes in its own group after the
    // sub-rows, so it is not next to row 30 in the record.
    static const RecordLayout l{"razd3_rec", Form::n1, 3, key_fields(Form::n1),
                                by_rows(Form::n1, 3,
                                        {{{"21"}, {8, 9}},
                                         {numbered(22, 25), span(4, 9)},
                                         {{"26"}, span(6, 9)},
                                         {numbered(27, 30), span(4, 9)}}),
                                {&razd3_subrows(), &razd3_row31()}};
    return l;
}
const RecordLayout& smo_razd1_rec() {
    // No groups, so fields() and base_fields() give the same list.
    static const RecordLayout l{"smo_razd1_rec", Form::n2, 1, key_fields(Form::n2),
                                by_rows(Form::n2, 1, {{numbered(1, 17), {3}}}), {}};
    return l;
}
const RecordLayout& smo_razd2_rec() {
    // The repeated cells come before the sub-rows. The sub-rows keep the numbers of form n1, so
    // str_11b_4 stands in a record whose own rows are 18 to 28.
    static const RecordLayout l{"smo_razd2_rec", Form::n2, 2, key_fields(Form::n2),
                                by_rows(Form::n2, 2,
                                        {{{"18"}, {8, 9}},
                                         {numbered(19, 22), span(4, 9)},
                                         {{"23"}, span(6, 9)},
                                         {numbered(24, 28), span(4, 9)}}),
                                {&smo_razd2_cells1(), &razd2_subrows()}};
    return l;
}
const RecordLayout& smo_razd3_rec() {
    static const RecordLayout l{"smo_razd3_rec", Form::n2, 3, key_fields(Form::n2),
                                by_rows(Form::n2, 3, {{numbered(29, 44), span(3, 6)}}), {}};
    return l;
}

const RecordLayout& f14_razd1_rec() {
    // These sub-rows have an underscore inside the row name, so the row of str_14_1_3 must be read
    // from Cell::row and not by splitting the field name.
    static const RecordLayout l{"f14_razd1_rec", Form::f14, 1, key_fields(Form::f14),
                                by_rows(Form::f14, 1, {{numbered(1, 14), {3}}, {{"14_1", "14_2", "14_3"}, {3}}}), {}};
    return l;
}
const RecordLayout& f14_razd2_rec() {
    static const RecordLayout l{"f14_razd2_rec", Form::f14, 2, key_fields(Form::f14),
                                by_rows(Form::f14, 2, {{numbered(15, 43), span(3, 6)}}), {}};
    return l;
}
const RecordLayout& f14_razd3_rec() {
    static const RecordLayout l{"f14_razd3_rec", Form::f14, 3, key_fields(Form::f14),
                                by_rows(Form::f14, 3, {{numbered(44, 71), span(3, 8)}}), {}};
    return l;
}

// Form 14-Ф is settled first, which leaves the switch a plain choice between n1 and n2. A section
// outside 1 to 3 passes through both parts, for any form, and ends in the exception.
const RecordLayout& section_layout(Form form, int section) {
    if (form == Form::f14) {
        if (section == 1) return f14_razd1_rec();
        if (section == 2) return f14_razd2_rec();
        if (section == 3) return f14_razd3_rec();
    }
    switch (section) {
        case 1: return form == Form::n1 ? razd1_rec() : smo_razd1_rec();
        case 2: return form == Form::n1 ? razd2_rec() : smo_razd2_rec();
        case 3: return form == Form::n1 ? razd3_rec() : smo_razd3_rec();
    }
    throw std::invalid_argument("НЕТ РАЗДЕЛА " + std::to_string(section));
}

}  // namespace db
