#include "sheet_rows.h"

#include "texts.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace sections {
namespace {

using Row = SheetRow;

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

// What the sheets of both sections print alike.
SectionGrid common(int section) {
    SectionGrid g;
    g.section = section;
    g.layout = &db::section_layout(db::Form::n1, section);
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
    g.columns = sheet_columns(*g.layout);
    return g;
}

SectionGrid make_grid(int section) {
    SectionGrid g = common(section);
    if (section == 2) {
        g.caption = "РАЗДЕЛ II.  СВЕДЕНИЯ ОБ ОКАЗАННОЙ ЗАСТРАХОВАННОМУ ЛИЦУ МЕДИЦИНСКОЙ ПОМОЩИ";
        g.review_number_heading = "№ стр-и    ";
        g.rows = section2_rows();
        g.totals = {{"10", {"11", "12", "13", "14"}, {"11b", "11c", "12b"}, ","}, {"15", {"16", "18", "19"}, {"16b", "20"}, " :"}};
        g.itogo_caption = "ИТОГО: (стр.11+стр.16)";
        g.itogo_number = "21";
        g.itogo = {{"а", "посещений c проф.целью", {"11", "16"}}, {"б", "обращений", {"11b", "16b"}},
                   {"с", "посещений по неотл.помощ.", {"11c"}}};
        g.escape_notice = texts::entered;
        g.correct_errors = texts::correct_section_2;
        g.correction_refused = "ВНИМАНИЕ !!! ОТКАЗ ОТ ИСПРАВЛЕНИЯ ОШИБОК ! ";
        return g;
    }
    g.caption = "РАЗДЕЛ III.  СВЕДЕНИЯ ОБ ОКАЗАННОЙ ЛИЦАМ, ЗАСТРАХОВАННЫМ НА ТЕРРИТОРИИ ДРУГИХ СУБЬЕКТОВ РОССИЙСКОЙ ФЕДЕРАЦИИ, "
                "МЕДИЦИНСКОЙ ПОМОЩИ";
    g.rows = section3_rows();
    g.totals = {{"21", {"22", "23", "24", "25"}, {"22b", "22c", "23b"}, ","}, {"26", {"27", "29", "30"}, {"27b", "31"}, " :"}};
    g.itogo_caption = "ИТОГО : (стр.22+стр.27)";
    g.itogo_number = "31";
    g.itogo = {{"а", "посещений с проф.целью", {"22", "27"}}, {"б", "обращения", {"22b", "27b"}},
               {"с", "посещений по неотл.помощ.", {"22c"}}};
    g.escape_notice = std::string(" ") + texts::entered;
    g.correct_errors = texts::correct_section_3;
    g.correction_refused = "ВНИМАНИЕ !!! ОТКАЗ ОТ ИСПРАВЛЕНИЯ ОШИБОК в разделе №3 ! ";
    return g;
}

// The rows that the texts of a sum name: those with a number of their own,
// not the sub-row lines.
std::vector<std::string> numbered_rows(const SectionGrid& g, const std::vector<std::string>& rows) {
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

std::vector<Term> terms(int section, const std::vector<std::string>& rows, int column) {
    std::vector<Term> out;
    for (const std::string& r : rows) out.push_back({section, db::cell_name(r, column)});
    return out;
}

}  // namespace

const SectionGrid& section_grid(int section) {
    static const SectionGrid grids[2] = {make_grid(2), make_grid(3)};
    return grids[section == 2 ? 0 : 1];
}

std::vector<SheetColumn> sheet_columns(const db::RecordLayout& layout) {
    std::map<int, db::CellPeriod> periods;
    for (const db::Cell& c : layout.cells())
        if (!periods.emplace(c.column, c.period).second && periods.at(c.column) != c.period)
            throw std::logic_error(layout.name + ": column " + std::to_string(c.column) + " holds cells of two periods");
    std::vector<SheetColumn> out;
    for (const auto& [number, period] : periods) {
        if (period == db::CellPeriod::year_to_date && !out.empty() && out.back().period == db::CellPeriod::month)
            out.back().year_to_date = number;
        out.push_back({number, period});
    }
    return out;
}

const SheetColumn& SectionGrid::column(int number) const {
    for (const SheetColumn& c : columns)
        if (c.number == number) return c;
    throw std::logic_error(layout->name + ": no column " + std::to_string(number));
}

std::vector<int> SectionGrid::carry_columns(const SheetRow& r) const {
    std::vector<int> out;
    if (r.carry == Carry::total) out.push_back(total_year_to_date());
    if (r.carry == Carry::all)
        for (const SheetColumn& c : columns)
            if (c.period == db::CellPeriod::year_to_date) out.push_back(c.number);
    return out;
}

bool shows(const SheetRow& r, RowSet set) { return set != RowSet::base || !r.fuller_only; }

std::vector<std::string> parts(const GroupTotal& t, RowSet set) {
    std::vector<std::string> p = t.parts;
    if (set != RowSet::base) p.insert(p.end(), t.fuller_parts.begin(), t.fuller_parts.end());
    return p;
}

const GroupTotal* SectionGrid::total_named(const std::string& row) const {
    for (const GroupTotal& t : totals)
        if (t.total == row) return &t;
    return nullptr;
}

const GroupTotal* SectionGrid::total_of(const std::string& row, RowSet set) const {
    for (const GroupTotal& t : totals) {
        const std::vector<std::string> p = parts(t, set);
        if (std::find(p.begin(), p.end(), row) != p.end()) return &t;
    }
    return nullptr;
}

std::vector<std::string> SectionGrid::summed_rows(RowSet set) const {
    std::vector<std::string> out;
    for (const GroupTotal& t : totals) out.push_back(t.total);
    for (const SheetRow& r : rows)
        if (r.kind == SheetRow::detail && shows(r, set) && !total_of(r.row, set)) out.push_back(r.row);
    return out;
}

std::string cells_text(const std::vector<std::string>& rows, int column) {
    return joined(rows, "." + std::to_string(column) + "+") + "." + std::to_string(column);
}

Check sum_check(const SectionGrid& g, const GroupTotal& t, int column, RowSet set) {
    const std::vector<std::string> p = parts(t, set);
    return {"", terms(g.section, {t.total}, column), terms(g.section, p, column), FailsWhen::sides_differ,
            "Стр." + cells_text({t.total}, column) + " =", " не <> стр. " + cells_text(numbered_rows(g, p), column) + " = "};
}

std::vector<ReviewControl> review_controls(const SectionGrid& g) {
    std::vector<ReviewControl> controls;
    for (int column : {g.total_column, g.total_year_to_date()})
        for (const GroupTotal& t : g.totals) {
            ReviewControl r;
            Check& c = r.check;
            const std::vector<std::string> p = parts(t, RowSet::review), named = numbered_rows(g, p);
            const std::string n = std::to_string(column);
            c.name = cells_text({t.total}, column);
            c.left = terms(g.section, p, column);
            for (const Term& term : c.left) r.parts.push_back(term.field);
            r.total = db::cell_name(t.total, column);
            c.right.push_back({g.section, r.total});
            c.prefix = "Стр." + cells_text(named, column) + " =";
            c.middle = " не <> стр. " + c.name + " = ";
            c.right_minus_left = true;
            r.correction = "НЕТ РАВЕНСТВА строк " + joined(named, ",") + " столбца " + n + " и строки " + t.total + " столбца " +
                           n + t.correction_end + " разность =  ";
            controls.push_back(std::move(r));
        }
    return controls;
}

}  // namespace sections
