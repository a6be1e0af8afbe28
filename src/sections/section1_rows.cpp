/*
 * Builds the tables that describe section 1's screen in its seven variants: lines, captions,
 * header boxes, column positions and the sums between rows. A variant's value picks a list of
 * lines, `make_grid` wraps it in a grid with form N-1's settings and then overrides these for
 * forms N-2 and 14-Ф, and `section1_grid` keeps the finished grids for the life of the program. A
 * line has two keys, the number printed and the row of the cell it shows; sums and lookups go by
 * the cell's row, and the number serves display alone. The grid's methods translate between rows,
 * layout cells and the names shown to the user.
 */
#include "section1_rows.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace sections {
namespace {

// The two keys of rows 01а, 01б, 07а and 07б look alike but differ in alphabet: the number ends in
// a Cyrillic letter, the row in a Latin one. A Cyrillic letter in the second place would match
// neither a layout row written in Latin nor the filter in `lines_of`. Row 03 alone carries a
// variant caption.
std::vector<Section1Row> rows() {
    return {
        {"01", "01", " Поступило авансовых платежей в предыдущем месяце на оплату медицинской помощи "},
        {"01а", "01a", " остаток предыдущего периода"},
        {"01б", "01b", " переавансирование средств предыдущего месяца"},
        {"02", "02",
         " Поступило средств на оплату медицинской помощи в отчетном месяце из страховой медицинской организации, всего "
         "( стр.03+стр.04)"},
        {"", "", "в том числе:"},
        {"03", "03", "авансовый платеж на оплату медицинских расходов на оказание медицинской помощи в отчетном месяце ",
         "авансовый платеж на оплату медицинских расходов на оказание медицинской помощи в отчетном  месяце "},
        {"04", "04", " на оплату медицинской помощи, оказанной в предыдущем месяце "},
        {"05", "05",
         "Поступило средств на оплату медицинской помощи в отчетном месяце из территориального фонда по меж.территориальным "
         "расчетам"},
        {"06", "06",
         "Сумма средств, по счетам,  предоставленным страховой медицинской организации к оплате в отчетном месяце, за "
         "предыдущий месяц"},
        {"07", "07",
         " в том числе сумма средств, не принятых(удержанных) по результатам контроля обьемов, сроков, качества и условий "
         "предоставления медицинской помощи из представленных к оплате счетов"},
        {"07а", "07a", " сумма средств возвращенных из СМО в медицинскую организацию из представленных к оплате счетов"},
        {"07б", "07b", " остаток предыдущего периода"},
        {"08", "08",
         "Сумма средств по счетам, предоставленным территориальному фонду к оплате в отчетном месяце по "
         "меж.территориальным расчетам"},
        {"09", "09",
         " в том числе сумма средств, не принятых(удержанных) по результатам контроля обьемов, сроков, качества и условий "
         "предоставления медицинской помощи по меж. территориальным  расчетам  оказанных в предыдущем месяце"},
    };
}

// Rows 01-09 of the earlier screens. Rows 05-07 hold the insurer's bills and
// what it withheld, and the fund's payment: last where rows 07-09 are the
// fund's, first where row 05 is.
std::vector<Section1Row> nine_rows(bool insurer_first) {
    const std::string fund = " Поступило средств в отчетном месяце из территориального фонда на оплату медицинской помощи";
    const std::string bills =
        "Сумма средств по счетам , предоставленным страховой медицинской организации к оплате в отчетном месяце за "
        "медицинскую помощь, оказанную в предыдущем месяце";
    const std::string withheld =
        "Сумма средств, не принятых(удержанных) страховой медицинской  организацией в отчетном месяце по результатам "
        "контроля обьемов, сроков , качества и условий предоставления медицинской помощи";
    // Captions for rows 05, 06 and 07 in that order. With the insurer first they read bills,
    // withheld, fund; otherwise fund, bills, withheld. The cells stay 05 to 07 either way, so the
    // same cell means a different amount in the two variants.
    const std::string middle[3] = {insurer_first ? bills : fund, insurer_first ? withheld : bills,
                                   insurer_first ? fund : withheld};
    return {
        {"01", "01", " Поступило авансовых платежей в месяце, предшествующем отчетному, на оплату медицинской помощи"},
        {"02", "02",
         " Поступило средств на оплату медицинской помощи в отчетном месяце из страховой медицинской организации, всего "
         "( стр.03+стр.04)"},
        {"", "", "в том числе:"},
        {"03", "03", "авансовый платеж на оплату медицинских расходов на оказание медицинской помощи в отчетном месяце,"},
        {"04", "04", " на оплату медицинской помощи, оказанной в предыдущем месяце "},
        {"05", "05", middle[0]},
        {"06", "06", middle[1]},
        {"07", "07", middle[2]},
        {"08", "08", "Сумма средств по счетам, предоставленным территориальному фонду в отчетном месяце на оплату медицинской помощи"},
        {"09", "09",
         " Сумма средств, не принятых (удержанных) территориальным фондом в отчетном месяце по результатам контроля "
         "обьемов , сроков , качества и условий предоставления медицинской  помощи"},
    };
}

// Form N-2: printed rows 12-16 show the cells of rows 13-17, printed row 17
// the cell of row 12.
std::vector<Section1Row> form2_rows() {
    // The row numbers inside the captions are printed ones: printed row 12 says 13+14+15+16, which
    // are cells 14 to 17, and `make_grid` states that same sum by cells.
    return {
        {"01", "01",
         " Поступило средств авансового платежа в предыдущем месяце на реализацию территориальной программы предыдущего "
         "месяца"},
        {"02", "02", " Поступило средств авансового платежа в предыдущем месяце на расходы на ведение дела предыдущего месяца"},
        {"03", "03", "Поступило средств на реализацию территориальной программы ОМС в отчетном месяце(стр. 04+стр.10)"},
        {"", "", " из них"},
        {"04", "04", "от территориального фонда обязательного медицинского страхования (стр. 05+ стр.07+стр.09)"},
        {"", "", " в том числе"},
        {"05", "05",
         "средства на финансовое обеспечение обязательного медицинского страхования полученного в отчетном месяце"},
        {"06", "06", " из них авансовый платеж за отчетный месяц,"},
        {"07", "07", "средства, предназначенные на расходы на ведение дела по ОМС в отчетном месяце"},
        {"08", "08", " из них авансовый платеж за отчетный месяц"},
        {"09", "09",
         "средства из нормированного страхового запаса территориального фонда обязательного медицинского страхования"},
        {"10", "10", "прочие поступления"},
        {"", "", " в том числе"},
        {"11", "11",
         " по результатам контроля обьемов, сроков, качества и условий предоставления медицинской помощи"},
        {"12", "13", "Израсходовано средств в отчетном месяце(стр.13+стр.14+стр.15+стр.16)"},
        {"", "", " в том числе"},
        {"13", "14",
         "на оплату медицинской помощи, оказанную в рамках территориальной программы обязательного медицинского "
         "страхования "},
        {"14", "15", " авансовый платеж медицинским организациям за отчетный месяц"},
        {"15", "16", " на ведение дела по ОМС"},
        {"16", "17", " прочие расходы"},
        {"17", "12", " Остаток целевых средств, подлежащий возврату в территориальный фонд"},
    };
}

// The earlier form N-2: the current form's lines in the order of their
// cells, each printed under its own number, some under the captions of its
// time.
std::vector<Section1Row> form2_earlier_rows() {
    // Keyed by the cell's row, which is also the printed number here. Rows absent from the map,
    // such as 03 or 10, keep the current form's caption. Row 13 needs its own because its caption
    // lists the parts by number, and these are 14 to 17 once each row prints under its own.
    const std::map<std::string, std::string> earlier = {
        {"01", " Поступило средств авансового платежа в предыдущем месяце на реализацию территориальной программы"},
        {"02", " Поступило средств авансового платежа в предыдущем месяце на расходы на ведение дела"},
        {"05", "средства на финансовое обеспечение обязательного медицинского страхования"},
        {"06", " из них авансовый платеж за отчетный месяц"},
        {"07", "средства, предназначенные на расходы на ведение дела по ОМС"},
        {"11",
         " суммы необоснованно предьявленные к оплате медицинскими организациями, выявленные в результате проведения "
         "МЭЭ,ЭКМП"},
        {"12",
         " штрафы, уплаченные медицинскими организациями за неоказание, несвоевременное оказание или оказание "
         "медицинской помощи ненадлежащащего качества"},
        {"13", "Израсходовано средств в отчетном месяце(стр.14+стр.15+стр.16+стр.17)"},
        {"14",
         "на оплату медицинской помощи, оказанную в рамках территориальной программы обязательного медицинского "
         "страхования в предыдущем месяце"},
    };
    std::vector<Section1Row> rows = form2_rows();
    // Cell 12 stands last in the current form, under printed number 17, and has to move up between
    // rows 11 and 13. Neither search is checked against the end, so `form2_rows` must keep both a
    // row 11 and a row 12.
    auto twelve = std::find_if(rows.begin(), rows.end(), [](const Section1Row& r) { return r.row == "12"; });
    // A copy, not a reference: the erase on the next line destroys the element.
    const Section1Row row12 = *twelve;
    rows.erase(twelve);
    auto eleven = std::find_if(rows.begin(), rows.end(), [](const Section1Row& r) { return r.row == "11"; });
    rows.insert(eleven + 1, row12);
    for (Section1Row& r : rows) {
        // Sub-headings have an empty row, so their number stays empty and no caption is found for
        // them.
        r.number = r.row;
        if (auto c = earlier.find(r.row); c != earlier.end()) r.caption = c->second;
    }
    return rows;
}

// The rows after 09 have empty captions. For 14.1 to 14.3 the number has a dot and the cell's row
// an underscore, as in "14.1" and "14_1".
std::vector<Section1Row> form14_rows() {
    std::vector<Section1Row> rows = nine_rows(true);
    for (const char* row : {"10", "11", "12", "13", "14"}) rows.push_back({row, row, ""});
    // The fifth line from the end is row 10 only at this point: nine rows and one sub-heading come
    // first, then 10 to 14, so 15 - 5 gives index 10. Appending the 14.x lines earlier would take
    // the box from another row.
    rows[rows.size() - 5].box = false;
    for (const char* sub : {"1", "2", "3"})
        rows.push_back({std::string("14.") + sub, std::string("14_") + sub, "", "", false});
    return rows;
}

// The one variant made by filtering leaves the switch by `break`; the others return at once.
std::vector<Section1Row> lines_of(Section1Lines lines) {
    switch (lines) {
        case Section1Lines::current: return rows();
        case Section1Lines::nine_rows_insurer_first: return nine_rows(true);
        case Section1Lines::nine_rows_fund_first: return nine_rows(false);
        case Section1Lines::form2: return form2_rows();
        case Section1Lines::form2_earlier: return form2_earlier_rows();
        case Section1Lines::form14: return form14_rows();
        case Section1Lines::without_01a_01b: break;
    }
    std::vector<Section1Row> out;
    // Compared with the Latin spelling of the row, not the printed number. The sub-heading has an
    // empty row and passes through.
    for (Section1Row& r : rows())
        if (r.row != "01a" && r.row != "01b") out.push_back(std::move(r));
    return out;
}

// Form N-1's values are set first and the form blocks below replace only what differs, so a
// setting changed up here also reaches N-2 and 14-Ф unless they override it. The layout is held by
// pointer and not owned; it must outlive the grid.
Section1Grid make_grid(Section1Lines lines) {
    Section1Grid g;
    g.layout = &db::section_layout(db::Form::n1, 1);
    g.caption = "РАЗДЕЛ 1.  ИСПОЛЬЗОВАНИЕ СРЕДСТВ ОБЯЗАТЕЛЬНОГО МЕДИЦИНСКОГО СТРАХОВАНИЯ";
    g.keys = {{"Код ЛПУ:", "lpu_cod", 10, 85, 40},
              {"Квартал расчета:", "kvart", 145, 270, 40},
              {"Месяц расчета:", "mes_0", 330, 445, 40},
              {"Год расчета:", "god_0", 505, 600, 60}};
    g.version = {780, 10, 200, 22};
    g.version_length = 20;
    g.month_name = {"Название месяца:", {10, 40, 130, 22}, {140, 40, 110, 22}};
    // Wide enough for the fund's full name.
    g.recipient = {"Выполняется для:", {270, 40, 130, 22}, {400, 40, 580, 22}};
    g.name = {10, 70, 970, 22};
    g.balance = {780, 70, 200, 22};
    // At its full width the name box runs from 10 to 980, across the balance box that starts at
    // 780. Cut to 760 it ends at 770 and leaves a gap of 10.
    g.name_beside_balance = 760;
    // The four columns leave 10 pixels between them: 10+640 ends at 650 and the next starts at
    // 660, then 720 and 730, 890 and 900. The last ends at 990, inside the default screen width of
    // 1000, so widening one means shifting those after it.
    g.caption_column = {"Наименование показателя", "1", 10, 640};
    g.number_column = {"№  стр", "2", 660, 60};
    g.value_column = {"Величина показателя", "3", 730, 160};
    g.note_column = {"Примечание", "4", 900, 90};
    g.rows = lines_of(lines);
    g.sums = {{"02", {"03", "04"}}};
    if (lines == Section1Lines::form2 || lines == Section1Lines::form2_earlier) {
        // No version and no recipient: the insurer reports for itself.
        g.layout = &db::section_layout(db::Form::n2, 1);
        g.keys = {{"Код ЛПУ:", "lpu_cod", 10, 85, 40},
                  {"Месяц расчета:", "mes_0", 145, 260, 40},
                  {"Квартал расчета:", "kvart", 320, 445, 40},
                  {"Год расчета:", "god_0", 505, 600, 60}};
        g.version_length = 0;
        // Rows are cells, not printed numbers: total 13 is printed as row 12. The sums chain,
        // since 04 is both a total and a part of 03, so a change in row 05 affects 04 first and
        // then 03.
        g.sums = {{"03", {"04", "10"}}, {"04", {"05", "07", "09"}}, {"13", {"14", "15", "16", "17"}}};
    }
    if (lines == Section1Lines::form14) {
        // No recipient; nothing computes row 02: its control checks what the
        // accountant typed.
        g.layout = &db::section_layout(db::Form::f14, 1);
        g.keys = {{"Код ЛПУ:", "lpu_cod", 10, 85, 40},
                  {"Месяц расчета:", "mes_0", 145, 260, 40},
                  {"Квартал расчета:", "kvart", 320, 445, 40},
                  {"Год расчета:", "god_0", 505, 600, 60}};
        g.sums.clear();
    }
    return g;
}

}  // namespace

// Gives the first cell of the row in layout order. A row the layout lacks throws, so a misspelt
// row in a sum surfaces as an exception and not as a blank name.
std::string Section1Grid::cell(const std::string& row) const {
    for (const db::Cell& c : layout->cells())
        if (c.row == row) return c.name;
    throw std::logic_error(layout->name + ": no row " + row);
}

// Goes from field to cell to the line that shows it, and prints that line's number. On form N-2 a
// field of row 13, column 3 comes out as "Стр.12.3". A field unknown to the layout, or whose row
// has no line in this variant, comes back unchanged.
std::string Section1Grid::shown_name(const std::string& field) const {
    if (const auto c = layout->cell(field))
        for (const Section1Row& r : rows)
            if (r.row == c->row) return shown_cell(r.number, c->column);
    return field;
}

std::string shown_cell(const std::string& number, int column) { return "Стр." + number + "." + std::to_string(column); }

// The pointer leads into this grid's own `sums` and is good only while that vector is unchanged.
// Null means the row is no total, which holds for every row of form 14-Ф, whose sums are cleared.
const RowSum* Section1Grid::sum_of(const std::string& row) const {
    for (const RowSum& s : sums)
        if (s.total == row) return &s;
    return nullptr;
}

// Looks one level up only. On form N-2 row 05 gives the sum of 04, and reaching 03 takes a second
// call with 04. The result is empty for a row that is part of nothing.
std::vector<const RowSum*> Section1Grid::sums_with(const std::string& row) const {
    std::vector<const RowSum*> out;
    for (const RowSum& s : sums)
        if (std::find(s.parts.begin(), s.parts.end(), row) != s.parts.end()) out.push_back(&s);
    return out;
}

const Section1Grid& section1_grid(Section1Lines lines) {
    // The value of `lines` is the index, so this order must match the enumerators of
    // `Section1Lines` one for one; a variant added to the enumeration needs its grid at the same
    // place. All the grids are built on the first call, and the references handed out stay valid
    // afterwards.
    static const Section1Grid grids[] = {make_grid(Section1Lines::current), make_grid(Section1Lines::nine_rows_insurer_first),
                                         make_grid(Section1Lines::nine_rows_fund_first),
                                         make_grid(Section1Lines::without_01a_01b), make_grid(Section1Lines::form2),
                                         make_grid(Section1Lines::form2_earlier), make_grid(Section1Lines::form14)};
    return grids[static_cast<int>(lines)];
}

}  // namespace sections
