/*
 * Builds the printed tables of sections 2 and 3 for three forms and answers questions about them.
 * A grid starts from common, or from a form's own changes to it, and joins hand-written rows and
 * totals with columns read from the record layout. The section_grid functions build each pair of
 * grids once and hand out references. The SectionGrid methods look up columns, totals and carried
 * cells in that data, and sum_check and review_controls turn the same totals into controls with
 * their texts. Rows are tied to totals by their row strings alone, so a row renamed in one list
 * must be renamed in the other.
 */
#include "sheet_rows.h"

#include "section1_rows.h"
#include "texts.h"

#include "storing/texts.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace sections {
namespace {

using Row = SheetRow;

// A sub-row such as "11b" has a row for its cells but an empty number. Its place right after "11"
// matters, because shown_name takes the number from the last numbered line above it. Row 17 is
// crossed and so belongs to no total.
std::vector<Row> section2_rows() {
    return {
        {"10", "10", "", "Первичная медико-санитарная помощь", "Х", "", Row::group, false, Carry::total},
        {"11", "11", "а", "       в том числе:       амбулаторная помощь", "посещений,единиц", "посещений c проф.целью",
         Row::detail, false, Carry::all},
        {"11b", "", "б", "", "", "обращений", Row::detail, true, Carry::all},
        {"11c", "", "с", "", "", "посещений по неотл.помощ.", Row::detail, true, Carry::all},
        {"12", "12", "а", "    стоматологическая ", "УЕТ,единиц", "посещений", Row::detail, false, Carry::all},
        {"12b", "", "б", "", "", "обращений", Row::detail, true, Carry::all},
        {"13", "13", "", "помощь , оказанная в условиях дневных стационаров всех типов", "пациенто-дней,единиц", "",
         Row::detail, false, Carry::all},
        {"14", "14", "", " стационарная помощь", "койко-дней,единиц", "", Row::detail, false, Carry::none},
        {"15", "15", "", " Специализированная медицинская помощь", "Х", "", Row::group, false, Carry::total},
        {"16", "16", "а", "       в том числе:       амбулаторная помощь", "посещений,единиц", "посещений c проф.целью",
         Row::detail, false, Carry::all},
        {"16b", "", "б", "", "", "обращений", Row::detail, true, Carry::all},
        {"17", "17", "", "    стоматологическая ", "УЕТ,единиц", "", Row::crossed, false, Carry::none},
        {"18", "18", "", "помощь , оказанная в условиях дневных стационаров всех типов", "пациенто-дней,единиц", "",
         Row::detail, false, Carry::all},
        {"19", "19", "", " стационарная помощь", "койко-дней,единиц", "", Row::detail, false, Carry::all},
        {"20", "20", "", "Скорая медицинская помощь", "число вызовов,единиц", "", Row::detail, false, Carry::all},
    };
}

// Row 31 is marked as belonging to the fuller sets although it has a number of its own, so texts
// that list numbered rows still name it. Of the two group rows, 26 carries its total column and 21
// carries nothing.
std::vector<Row> section3_rows() {
    return {
        {"21", "21", "", "Первичная медико-санитарная помощь", "Х", "", Row::group, false, Carry::none},
        {"22", "22", "а", "       в том числе:       амбулаторная помощь", "посещений,единиц", "посещений с проф.целью",
         Row::detail, false, Carry::all},
        {"22b", "", "б", "", "", "обращения", Row::detail, true, Carry::all},
        {"22c", "", "с", "", "", "посещений по неотл.помощ.", Row::detail, true, Carry::all},
        {"23", "23", "а", "    стоматологическая ", "УЕТ,единиц", "посещений", Row::detail, false, Carry::all},
        {"23b", "", "б", "", "", "обращения", Row::detail, true, Carry::all},
        {"24", "24", "", "помощь , оказанная в условиях дневных стационаров всех типов", "пациенто-дней,единиц", "",
         Row::detail, false, Carry::all},
        {"25", "25", "", " стационарная помощь", "койко-дней,единиц", "", Row::detail, false, Carry::all},
        {"26", "26", "", " Специализированная медицинская помощь", "Х", "", Row::group, false, Carry::total},
        {"27", "27", "а", "       в том числе:       амбулаторная помощь", "посещений,единиц", "посещений с проф.целью",
         Row::detail, false, Carry::all},
        {"27b", "", "б", "", "", "обращения", Row::detail, true, Carry::all},
        {"28", "28", "", "    стоматологическая ", "УЕТ,единиц", "", Row::crossed, false, Carry::none},
        {"29", "29", "", "помощь , оказанная в условиях дневных стационаров всех типов", "пациенто-дней,единиц", "",
         Row::detail, false, Carry::all},
        {"30", "30", "", " стационарная помощь", "койко-дней,единиц", "", Row::detail, false, Carry::all},
        {"31", "31", "", " Скорая медицинская помощь", "число вызовов,единиц", "", Row::detail, true, Carry::all},
    };
}

// Section 2 of form N-2 prints the lines of form N-1's section 2 eight rows
// on, without the sub-row lines; every detail line carries.
std::vector<Row> form2_section2_rows() {
    std::vector<Row> out;
    for (Row r : section2_rows()) {
        // Must come before the renumbering: std::stoi reads "11b" as 11, so the sub-row would
        // become a second row "19".
        if (r.fuller_only) continue;
        // Row "10" becomes "18" and row "20" becomes "28"; row and number stay equal.
        r.row = r.number = std::to_string(std::stoi(r.row) + 8);
        r.letter.clear();
        r.line_unit.clear();
        // This changes row 14, now 22, which carries nothing in form N-1. The group rows keep
        // their carry of the total column, and the crossed row 25 keeps none.
        if (r.kind == Row::detail) r.carry = Carry::all;
        out.push_back(std::move(r));
    }
    return out;
}

// The heading line has an empty row, so the sums cannot name it and it has no cells. Rows 30 and
// 35 are totals, and their parts are listed again in make_form2_grid, which has to agree with the
// formulas printed in the captions here.
std::vector<Row> form2_section3_rows() {
    auto line = [](const char* row, const char* caption) {
        return Row{row, row, "", caption, "", "", Row::detail, false, Carry::all};
    };
    auto total = [](const char* row, const char* caption) {
        return Row{row, row, "", caption, "", "", Row::group, false, Carry::total};
    };
    return {
        line("29", "Количество обращений, всего"),
        total("30", "в том числе:       заявлений      (стр.30 = стр.31+стр.32+стр.33)"),
        line("31", "о выборе СМО"),
        line("32", "о замене СМО"),
        line("33", "о переоформлении полиса(выдаче дубликата)"),
        line("34", "жалоб"),
        total("35", "в том числе:       обоснованных (стр.35=стр.36+стр.37+стр.38+стр.39+стр.40+стр.41+стр.42+стр.43)"),
        {"", "", "", "из них:", "", "", Row::heading, false, Carry::none},
        line("36", "на взимание денежных средств за медицинскую помощь, оказанную по программам ОМС"),
        line("37", "на организацию работы медицинских организаций"),
        line("38", "на лекарственное обеспечение"),
        line("39", "на  отказ в оказании медицинской помощи по программе ОМС"),
        line("40", "на  качество медицинской помощи"),
        line("41", "на  выбор медицинской организации"),
        line("42", "на  обеспечение полисами ОМС"),
        line("43", "прочее"),
        line("44", "прочие обращения"),
    };
}

// What the sheets of both sections print alike.
SectionGrid common(db::Form form, int section) {
    SectionGrid g;
    g.section = section;
    // The grid keeps a pointer and not a copy, so the layout has to outlive it.
    g.layout = &db::section_layout(form, section);
    g.caption_heading = "Наименование показателя";
    g.number_heading = g.review_number_heading = "№   строки    ";
    g.unit_heading = "единица измерения обьема медицинской помощи";
    g.measures = {"        Обьем медицинской помощи", "Численность лиц, получивших медицинскую помощь, человек",
                  "Стоимость оказанной медицинской помощи, руб."};
    g.month_heading = "за отчетный месяц";
    g.year_to_date_heading = "с начала года";
    g.carry_heading = {"(предыдущий", "месяц)"};
    g.column_numbers = {"1", "2", "3"};
    g.keys = {"lpu_cod", "kvart", "mes_0", "god_0"};
    g.total_column = 8;
    g.total_columns = {8};
    // Needs the layout set above. Column lookups work on this list, so total_column and
    // total_columns must name numbers found in it.
    g.columns = sheet_columns(*g.layout);
    g.button_notice = storing::texts::entered;
    return g;
}

// Only 2 selects section 2; another number gets the texts and rows of section 3, while common
// still receives the number as given.
SectionGrid make_grid(int section) {
    SectionGrid g = common(db::Form::n1, section);
    if (section == 2) {
        g.caption = "РАЗДЕЛ II.  СВЕДЕНИЯ ОБ ОКАЗАННОЙ ЗАСТРАХОВАННОМУ ЛИЦУ МЕДИЦИНСКОЙ ПОМОЩИ";
        g.review_number_heading = "№ стр-и    ";
        g.rows = section2_rows();
        // The second list of each total counts only in the fuller sets. Row 20 is on the base
        // sheet too, but there it stands outside total 15 and is added by itself; in the fuller
        // sets it is a part of 15. The last string ends the row list in the correction text.
        g.totals = {{"10", {"11", "12", "13", "14"}, {"11b", "11c", "12b"}, ","}, {"15", {"16", "18", "19"}, {"16b", "20"}, " :"}};
        g.itogo_caption = "ИТОГО: (стр.11+стр.16)";
        g.itogo_number = "21";
        g.itogo = {{"а", "посещений c проф.целью", {"11", "16"}}, {"б", "обращений", {"11b", "16b"}},
                   {"с", "посещений по неотл.помощ.", {"11c"}}};
        g.escape_notice = storing::texts::entered;
        g.correct_errors = texts::correct_section_2;
        g.correction_refused = "ВНИМАНИЕ !!! ОТКАЗ ОТ ИСПРАВЛЕНИЯ ОШИБОК ! ";
        return g;
    }
    g.caption = "РАЗДЕЛ III.  СВЕДЕНИЯ ОБ ОКАЗАННОЙ ЛИЦАМ, ЗАСТРАХОВАННЫМ НА ТЕРРИТОРИИ ДРУГИХ СУБЬЕКТОВ РОССИЙСКОЙ ФЕДЕРАЦИИ, "
                "МЕДИЦИНСКОЙ ПОМОЩИ";
    g.rows = section3_rows();
    // Row 31 joins total 26 in the fuller sets, the same sets in which the row is shown at all.
    g.totals = {{"21", {"22", "23", "24", "25"}, {"22b", "22c", "23b"}, ","}, {"26", {"27", "29", "30"}, {"27b", "31"}, " :"}};
    g.itogo_caption = "ИТОГО : (стр.22+стр.27)";
    g.itogo_number = "31";
    g.itogo = {{"а", "посещений с проф.целью", {"22", "27"}}, {"б", "обращения", {"22b", "27b"}},
               {"с", "посещений по неотл.помощ.", {"22c"}}};
    g.escape_notice = std::string(" ") + storing::texts::entered;
    g.correct_errors = texts::correct_section_3;
    g.correction_refused = "ВНИМАНИЕ !!! ОТКАЗ ОТ ИСПРАВЛЕНИЯ ОШИБОК в разделе №3 ! ";
    return g;
}

// Section 2 sums its totals as section 1's controls test them: with the
// sub-rows of form N-1 and row 28 in the fuller set, without them in the
// base set. Section 3's totals are sums in both month columns.
SectionGrid make_form2_grid(int section) {
    SectionGrid g = common(db::Form::n2, section);
    g.escape_notice = std::string(" ") + storing::texts::entered;
    if (section == 2) {
        g.caption = "РАЗДЕЛ II.  СВЕДЕНИЯ ОБ ОКАЗАННОЙ ЗАСТРАХОВАННОМУ ЛИЦУ МЕДИЦИНСКОЙ ПОМОЩИ";
        g.rows = form2_section2_rows();
        // The parts "11b", "11c", "12b" and "16b" are not rows of this grid. numbered_rows
        // therefore drops them from the texts, while terms still puts their cells into the sum.
        // Row 28 is a numbered line here, so the texts name it when the set is a fuller one.
        g.totals = {{"18", {"19", "20", "21", "22"}, {"11b", "11c", "12b"}}, {"23", {"24", "26", "27"}, {"28", "16b"}}};
        return g;
    }
    g.caption = "РАЗДЕЛ III.  ДЕЯТЕЛЬНОСТЬ ПО ЗАЩИТЕ ПРАВ ЗАСТРАХОВАНЫХ ЛИЦ";
    g.number_heading = g.review_number_heading = "№   строки";
    g.unit_heading.clear();
    g.measures = {"Поступило в СМО", "Рассмотрено в СМО"};
    g.column_numbers = {"1", "2"};
    g.rows = form2_section3_rows();
    g.total_column = 3;
    // Both month columns are sums here, so total_month is true for 3 and for 5, and a line with
    // Carry::total shows a carried value for the partner of each. total_column stays a single
    // number and names the first of them.
    g.total_columns = {3, 5};
    // The empty list and empty string stand for the fuller parts and the correction's ending. They
    // are written out to reach check_end, which here has no leading space, unlike the default.
    g.totals = {{"30", {"31", "32", "33"}}, {"35", {"36", "37", "38", "39", "40", "41", "42", "43"}, {}, "", "= "}};
    g.button_notice = g.escape_notice;
    SheetGeometry& at = g.geometry;
    at.caption = {10, 470};
    at.number = at.line_number = {485, 60};
    at.unit = {550, 0};
    at.cells_x = 550;
    at.line_height = 36;
    return g;
}

// Form 14-Ф's sections 2 and 3 print no names of their rows: the rows and
// columns of the record layout, each cell typed, nothing summed, compact
// enough that section 2's 29 lines stand on a small screen.
SectionGrid make_form14_grid(int section) {
    SectionGrid g = common(db::Form::f14, section);
    g.caption = section == 2 ? texts::form14_section2 : texts::form14_section3;
    // Starts a line whenever the row differs from the previous cell's, so the layout has to list
    // the cells of a row together. Cells of rows 1, 1, 2 give two lines, while 1, 2, 1 would give
    // three.
    for (const db::Cell& c : g.layout->cells())
        if (g.rows.empty() || g.rows.back().row != c.row)
            g.rows.push_back({c.row, c.row, "", "", "", "", Row::detail, false, Carry::none});
    g.caption_heading.clear();
    g.unit_heading.clear();
    g.measures.clear();
    g.column_numbers = {"", "2"};
    // With no total columns, total_month and total_year are false for every column. The review
    // controls are not meant for such a grid: they look up total_column even when there are no
    // totals, and column throws for a number that the layout lacks.
    g.total_column = 0;
    g.total_columns.clear();
    g.escape_notice = g.button_notice = texts::data_entered;
    g.corrected_notice = texts::data_corrected;
    SheetGeometry& at = g.geometry;
    at.caption = at.letter = at.unit = {70, 0};
    at.number = {10, 100};
    at.line_number = {10, 60};
    at.cells_x = 80;
    at.heading_y = 36;
    at.heading_height = 20;
    at.numbers_y = 58;
    at.lines_y = 76;
    at.line_height = 20;
    at.line_gap = 1;
    at.box_inset = 0;
    at.box_height = 20;
    at.buttons_y = 28;
    at.bottom_margin = 36;
    at.min_width = 760;
    return g;
}

// The rows that the texts of a sum name: those with a number of their own,
// not the sub-row lines.
std::vector<std::string> numbered_rows(const SectionGrid& g, const std::vector<std::string>& rows) {
    // Keeps the order of the given list and not that of the sheet. A name that is on no line of
    // the grid is dropped without an error. For total 10 in a fuller set, the parts 11, 12, 13,
    // 14, 11b, 11c, 12b leave 11, 12, 13, 14.
    std::vector<std::string> out;
    for (const std::string& r : rows)
        for (const SheetRow& line : g.rows)
            if (line.row == r && !line.number.empty()) out.push_back(r);
    return out;
}

std::string joined(const std::vector<std::string>& rows, const std::string& separator) {
    std::string out;
    for (const std::string& r : rows) out += (out.empty() ? "" : separator) + r;
    return out;
}

// Takes the rows as they come, sub-rows included, and does not test whether the grid shows them.
std::vector<Term> terms(int section, const std::vector<std::string>& rows, int column) {
    std::vector<Term> out;
    for (const std::string& r : rows) out.push_back({section, db::cell_name(r, column)});
    return out;
}

}  // namespace

// Both grids are built on the first call and then shared, so callers may keep the reference or
// pointers into the grid. A section other than 2 gets the grid of section 3.
const SectionGrid& section_grid(int section) {
    static const SectionGrid grids[2] = {make_grid(2), make_grid(3)};
    return grids[section == 2 ? 0 : 1];
}

// Each form has its own static pair inside its branch, so the grids of a form are not built until
// that form is asked for.
const SectionGrid& section_grid(db::Form form, int section) {
    if (form == db::Form::n1) return section_grid(section);
    if (form == db::Form::f14) {
        static const SectionGrid grids[2] = {make_form14_grid(2), make_form14_grid(3)};
        return grids[section == 2 ? 0 : 1];
    }
    static const SectionGrid grids[2] = {make_form2_grid(2), make_form2_grid(3)};
    return grids[section == 2 ? 0 : 1];
}

std::vector<SheetColumn> sheet_columns(const db::RecordLayout& layout) {
    // The map sorts by column number, and the pairing of month and year-to-date columns below
    // relies on that order.
    std::map<int, db::CellPeriod> periods;
    // The first cell of a column fixes its period, and a later cell that disagrees throws. A
    // column with mixed periods could be neither paired nor carried as a whole.
    for (const db::Cell& c : layout.cells())
        if (!periods.emplace(c.column, c.period).second && periods.at(c.column) != c.period)
            throw std::logic_error(layout.name + ": column " + std::to_string(c.column) + " holds cells of two periods");
    std::vector<SheetColumn> out;
    for (const auto& [number, period] : periods) {
        // A year-to-date column belongs to the month column directly before it. Month columns 3
        // and 5 with year-to-date columns 4 and 6 give the pairs 3 with 4 and 5 with 6. A month
        // column with no such neighbour keeps 0 as its partner.
        if (period == db::CellPeriod::year_to_date && !out.empty() && out.back().period == db::CellPeriod::month)
            out.back().year_to_date = number;
        out.push_back({number, period});
    }
    return out;
}

// Throws instead of returning a default, so a total column missing from the layout shows itself at
// first use. The reference points into columns and lasts as long as that vector is unchanged.
const SheetColumn& SectionGrid::column(int number) const {
    for (const SheetColumn& c : columns)
        if (c.number == number) return c;
    throw std::logic_error(layout->name + ": no column " + std::to_string(number));
}

bool SectionGrid::total_month(int number) const {
    return std::find(total_columns.begin(), total_columns.end(), number) != total_columns.end();
}

// Goes from each total's month column to its partner, so no second list of year-to-date columns
// has to be kept in step with total_columns.
bool SectionGrid::total_year(int number) const {
    for (int m : total_columns)
        if (column(m).year_to_date == number) return true;
    return false;
}

// A total line gets one column for each entry of total_columns, in that list's order. The partner
// is taken as it is, so each total column needs a year-to-date one, or the result would hold 0.
// Lines with Carry::all go by period and ignore the totals.
std::vector<int> SectionGrid::carry_columns(const SheetRow& r) const {
    std::vector<int> out;
    if (r.carry == Carry::total)
        for (int m : total_columns) out.push_back(column(m).year_to_date);
    if (r.carry == Carry::all)
        for (const SheetColumn& c : columns)
            if (c.period == db::CellPeriod::year_to_date) out.push_back(c.number);
    return out;
}

// The two fuller sets give the same answer, because the ИТОГО lines that tell them apart are kept
// in itogo and are not rows.
bool shows(const SheetRow& r, RowSet set) { return set != RowSet::base || !r.fuller_only; }

// The base parts come first and the fuller ones after them, and the controls' texts follow this
// order. Total 15 in a fuller set gives 16, 18, 19, 16b, 20.
std::vector<std::string> parts(const GroupTotal& t, RowSet set) {
    std::vector<std::string> p = t.parts;
    if (set != RowSet::base) p.insert(p.end(), t.fuller_parts.begin(), t.fuller_parts.end());
    return p;
}

// Walks the lines from the top, remembering the last number seen, which a sub-row borrows. Row 11
// has the letter "а" but is shown by its number alone; the letter is added only to a line without
// a number. A field that the layout does not know, or whose row has no line, comes back unchanged.
std::string SectionGrid::shown_name(const std::string& field) const {
    const auto c = layout->cell(field);
    if (!c) return field;
    std::string number;
    for (const SheetRow& r : rows) {
        if (!r.number.empty()) number = r.number;
        if (r.row == c->row) return shown_cell(r.number.empty() ? number + r.letter : r.number, c->column);
    }
    return field;
}

// Null means that the row is not a total. The pointer leads into the grid's own list.
const GroupTotal* SectionGrid::total_named(const std::string& row) const {
    for (const GroupTotal& t : totals)
        if (t.total == row) return &t;
    return nullptr;
}

// The answer depends on the set: row 20 of form N-1 has no total in the base set and belongs to
// total 15 in the fuller ones. If two totals named the same row, the first would be returned.
const GroupTotal* SectionGrid::total_of(const std::string& row, RowSet set) const {
    for (const GroupTotal& t : totals) {
        const std::vector<std::string> p = parts(t, set);
        if (std::find(p.begin(), p.end(), row) != p.end()) return &t;
    }
    return nullptr;
}

// A row that is part of a total is left out, since it would otherwise count twice. Section 2 of
// form N-1 gives 10, 15, 20 in the base set and 10, 15 in the fuller ones, where 20 is already
// inside 15.
std::vector<std::string> SectionGrid::summed_rows(RowSet set) const {
    std::vector<std::string> out;
    for (const GroupTotal& t : totals) out.push_back(t.total);
    for (const SheetRow& r : rows)
        if (r.kind == SheetRow::detail && shows(r, set) && !total_of(r.row, set)) out.push_back(r.row);
    return out;
}

// The separator carries the column of the row before it, and the last row gets its column at the
// end. An empty list therefore still gives the column, such as ".8".
std::string cells_text(const std::vector<std::string>& rows, int column) {
    return joined(rows, "." + std::to_string(column) + "+") + "." + std::to_string(column);
}

// The sum takes every part of the set, while the text names only the numbered rows. For total 10
// in a fuller set that is seven cells added and four rows named.
Check sum_check(const SectionGrid& g, const GroupTotal& t, int column, RowSet set) {
    const std::vector<std::string> p = parts(t, set);
    return {.left = terms(g.section, {t.total}, column),
            .right = terms(g.section, p, column),
            .prefix = "Стр." + cells_text({t.total}, column) + " =",
            .middle = " не <> стр. " + cells_text(numbered_rows(g, p), column) + t.check_end};
}

std::vector<ReviewControl> review_controls(const SectionGrid& g) {
    std::vector<ReviewControl> controls;
    // The column is the outer loop, which puts the month controls of every total before the first
    // year-to-date one.
    for (int column : {g.total_column, g.total_year_to_date()})
        for (const GroupTotal& t : g.totals) {
            ReviewControl r;
            Check& c = r.check;
            const std::vector<std::string> p = parts(t, RowSet::review), named = numbered_rows(g, p);
            const std::string n = std::to_string(column);
            c.name = cells_text({t.total}, column);
            c.left = terms(g.section, p, column);
            // The correction's list of cells is taken from the check's own terms, so both cover
            // the same cells in the same order.
            for (const Term& term : c.left) r.parts.push_back(term.field);
            r.total = db::cell_name(t.total, column);
            c.right.push_back({g.section, r.total});
            c.prefix = "Стр." + cells_text(named, column) + " =";
            c.middle = " не <> стр. " + c.name + " = ";
            // The sides are swapped compared with sum_check, so the difference has to be turned
            // round to remain total minus parts. With a total of 100 and parts adding up to 90 it
            // is 10.
            c.right_minus_left = true;
            r.correction = "НЕТ РАВЕНСТВА строк " + joined(named, ",") + " столбца " + n + " и строки " + t.total + " столбца " +
                           n + t.correction_end + " разность =  ";
            controls.push_back(std::move(r));
        }
    return controls;
}

}  // namespace sections
