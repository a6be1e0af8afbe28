#include "sheet_rows.h"

namespace sections {
namespace {

using Row = SheetRow;

const std::vector<int> all_carry = {5, 7, 9};

std::vector<Row> section2_rows() {
    return {
        {"10", "10", "", "Первичная медико-санитарная помощь", "Х", "", Row::group, false, {9}},
        {"11", "11", "а", "       в том числе:       амбулаторная помощь", "посещений,единиц", "посещений c проф.целью",
         Row::detail, false, all_carry},
        {"11b", "", "б", "", "", "обращений", Row::detail, true, all_carry},
        {"11c", "", "с", "", "", "посещений по неотл.помощ.", Row::detail, true, all_carry},
        {"12", "12", "а", "    стоматологическая ", "УЕТ,единиц", "посещений", Row::detail, false, all_carry},
        {"12b", "", "б", "", "", "обращений", Row::detail, true, all_carry},
        {"13", "13", "", "помощь , оказанная в условиях дневных стационаров всех типов", "пациенто-дней,единиц", "",
         Row::detail, false, all_carry},
        {"14", "14", "", " стационарная помощь", "койко-дней,единиц", "", Row::detail, false, {}},
        {"15", "15", "", " Специализированная медицинская помощь", "Х", "", Row::group, false, {9}},
        {"16", "16", "а", "       в том числе:       амбулаторная помощь", "посещений,единиц", "посещений c проф.целью",
         Row::detail, false, all_carry},
        {"16b", "", "б", "", "", "обращений", Row::detail, true, all_carry},
        {"17", "17", "", "    стоматологическая ", "УЕТ,единиц", "", Row::crossed, false, {}},
        {"18", "18", "", "помощь , оказанная в условиях дневных стационаров всех типов", "пациенто-дней,единиц", "",
         Row::detail, false, all_carry},
        {"19", "19", "", " стационарная помощь", "койко-дней,единиц", "", Row::detail, false, all_carry},
        {"20", "20", "", "Скорая медицинская помощь", "число вызовов,единиц", "", Row::detail, false, all_carry},
    };
}

std::vector<Row> section3_rows() {
    return {
        {"21", "21", "", "Первичная медико-санитарная помощь", "Х", "", Row::group, false, {}},
        {"22", "22", "а", "       в том числе:       амбулаторная помощь", "посещений,единиц", "посещений с проф.целью",
         Row::detail, false, all_carry},
        {"22b", "", "б", "", "", "обращения", Row::detail, true, all_carry},
        {"22c", "", "с", "", "", "посещений по неотл.помощ.", Row::detail, true, all_carry},
        {"23", "23", "а", "    стоматологическая ", "УЕТ,единиц", "посещений", Row::detail, false, all_carry},
        {"23b", "", "б", "", "", "обращения", Row::detail, true, all_carry},
        {"24", "24", "", "помощь , оказанная в условиях дневных стационаров всех типов", "пациенто-дней,единиц", "",
         Row::detail, false, all_carry},
        {"25", "25", "", " стационарная помощь", "койко-дней,единиц", "", Row::detail, false, all_carry},
        {"26", "26", "", " Специализированная медицинская помощь", "Х", "", Row::group, false, {9}},
        {"27", "27", "а", "       в том числе:       амбулаторная помощь", "посещений,единиц", "посещений с проф.целью",
         Row::detail, false, all_carry},
        {"27b", "", "б", "", "", "обращения", Row::detail, true, all_carry},
        {"28", "28", "", "    стоматологическая ", "УЕТ,единиц", "", Row::crossed, false, {}},
        {"29", "29", "", "помощь , оказанная в условиях дневных стационаров всех типов", "пациенто-дней,единиц", "",
         Row::detail, false, all_carry},
        {"30", "30", "", " стационарная помощь", "койко-дней,единиц", "", Row::detail, false, all_carry},
        {"31", "31", "", " Скорая медицинская помощь", "число вызовов,единиц", "", Row::detail, true, all_carry},
    };
}

SectionGrid make_grid(int section) {
    if (section == 2)
        return {2,
                "РАЗДЕЛ II.  СВЕДЕНИЯ ОБ ОКАЗАННОЙ ЗАСТРАХОВАННОМУ ЛИЦУ МЕДИЦИНСКОЙ ПОМОЩИ",
                section2_rows(),
                {{"10", {"11", "12", "13", "14"}, {"11", "11b", "11c", "12", "12b", "13", "14"}, "11.%+12.%+13.%+14.%",
                  "строк 11,12,13,14 столбца % и строки 10 столбца %,"},
                 {"15", {"16", "18", "19"}, {"16", "16b", "18", "19", "20"}, "16.%+18.%+19.%+20.%",
                  "строк 16,18,19,20 столбца % и строки 15 столбца % :"}},
                "ИТОГО: (стр.11+стр.16)",
                "21",
                {{"а", "посещений c проф.целью", {"11", "16"}}, {"б", "обращений", {"11b", "16b"}},
                 {"с", "посещений по неотл.помощ.", {"11c"}}}};
    return {3,
            "РАЗДЕЛ III.  СВЕДЕНИЯ ОБ ОКАЗАННОЙ ЛИЦАМ, ЗАСТРАХОВАННЫМ НА ТЕРРИТОРИИ ДРУГИХ СУБЬЕКТОВ РОССИЙСКОЙ ФЕДЕРАЦИИ, "
            "МЕДИЦИНСКОЙ ПОМОЩИ",
            section3_rows(),
            {{"21", {"22", "23", "24", "25"}, {"22", "22b", "22c", "23", "23b", "24", "25"}, "22.%+23.%+24.%+25.%",
              "строк 22,23,24,25 столбца % и строки 21 столбца %,"},
             {"26", {"27", "29", "30"}, {"27", "27b", "29", "30", "31"}, "27.%+29.%+30.%+31.%",
              "строк 27,29,30,31 столбца % и строки 26 столбца % :"}},
            "ИТОГО : (стр.22+стр.27)",
            "31",
            {{"а", "посещений с проф.целью", {"22", "27"}}, {"б", "обращения", {"22b", "27b"}},
             {"с", "посещений по неотл.помощ.", {"22c"}}}};
}

std::string with_column(std::string text, int column) {
    const std::string c = std::to_string(column);
    for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + c.size()))
        text.replace(at, 1, c);
    return text;
}

}  // namespace

const SectionGrid& section_grid(int section) {
    static const SectionGrid grids[2] = {make_grid(2), make_grid(3)};
    return grids[section == 2 ? 0 : 1];
}

bool shows(const SheetRow& r, RowSet set) { return set != RowSet::base || !r.fuller_only; }

const std::vector<std::string>& parts(const GroupTotal& t, RowSet set) {
    return set == RowSet::base ? t.base_parts : t.full_parts;
}

std::vector<ReviewControl> review_controls(int section) {
    const SectionGrid& g = section_grid(section);
    std::vector<ReviewControl> controls;
    for (int column : {8, 9})
        for (const GroupTotal& t : g.totals) {
            ReviewControl r;
            Check& c = r.check;
            c.name = t.total + "." + std::to_string(column);
            for (const std::string& p : t.full_parts) {
                r.parts.push_back(db::cell_name(p, column));
                c.left.push_back({section, r.parts.back()});
            }
            r.total = db::cell_name(t.total, column);
            c.right.push_back({section, r.total});
            c.prefix = "Стр." + with_column(t.control_rows, column) + " =";
            c.middle = " не <> стр. " + t.total + "." + std::to_string(column) + " = ";
            c.right_minus_left = true;
            r.correction = "НЕТ РАВЕНСТВА " + with_column(t.correction_rows, column) + " разность =  ";
            controls.push_back(std::move(r));
        }
    return controls;
}

}  // namespace sections
