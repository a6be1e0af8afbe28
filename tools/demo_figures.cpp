/*
 * Computes the cells of form N-1 and N-2 reports from fixed base amounts and writes them into
 * section tables. Figures are scaled by the organisation's or insurer's size in percent and, for
 * the year's cells, by the number of the month, as if the months so far had been alike.
 * lpu_figures and insurer_figures fill base rows first and derive totals from them, so the order
 * of their statements matters. Each returns one map for the three sections, from which
 * append_report takes the cells of the section it is asked for.
 */
#include "demo_figures.h"

#include <stdexcept>

namespace tools {
namespace {

using xbase::Decimal;
using Figures = std::map<std::string, Decimal>;

// An organisation's or insurer's size in percent, so that the reports differ.
int size_of(const std::string& code, bool insurer) {
    // A code can stand in both maps: 58 is an organisation of 40 percent and an insurer of 100. A
    // code without an entry makes at() throw std::out_of_range, so one added to demo_organisations
    // or demo_insurers needs its size here.
    static const std::map<std::string, int> organisations = {{"01", 100}, {"02", 70}, {"58", 40}, {"60", 130}, {"p3", 55}};
    static const std::map<std::string, int> insurers = {{"58", 100}, {"60", 80}};
    return (insurer ? insurers : organisations).at(code);
}

// Roubles of an organisation of `size` percent, in kopecks.
Decimal roubles(std::int64_t r, int size) { return Decimal(r * size, 2); }

std::string cell(const std::string& row, int column) { return db::cell_name(row, column); }

// A row of section 2 or 3 of an organisation or insurer of `size` percent:
// the month's cost in column 8, the year's (the month times the months so
// far) in column 9, and whole volumes and persons in columns 4 to 7.
void cost_row(Figures& c, const std::string& r, std::int64_t cost, std::int64_t volume, std::int64_t persons, int size,
              int month) {
    // Roubles times percent are already kopecks: 120000 at 70 percent is 8400000, that is
    // 84000.00.
    c[cell(r, 8)] = roubles(cost, size);
    c[cell(r, 9)] = roubles(cost * month, size);
    c[cell(r, 4)] = Decimal::integer(volume * size / 100);
    // Divided before the month is applied, so the year is a whole multiple of the month's
    // rounded-down volume: 5 at 55 percent gives 2, and 18 by September, where multiplying first
    // would give 24.
    c[cell(r, 5)] = Decimal::integer(volume * size / 100 * month);
    c[cell(r, 6)] = Decimal::integer(persons * size / 100);
    c[cell(r, 7)] = Decimal::integer(persons * size / 100 * month);
}

// The parts must be filled beforehand, since operator[] enters a default figure for a missing one
// without complaint. An earlier value of the total is replaced.
void total_of(Figures& c, const std::string& total, std::initializer_list<const char*> parts, std::initializer_list<int> columns) {
    for (int col : columns) {
        Decimal sum(0, 2);
        for (const char* p : parts) sum = sum + c[cell(p, col)];
        c[cell(total, col)] = sum;
    }
}

}  // namespace

// The last code matters: the fund's extracted package is made from it.
const std::vector<std::string>& demo_organisations() {
    static const std::vector<std::string> codes = {"01", "02", "58", "60", "p3"};
    return codes;
}

const std::vector<std::string>& demo_insurers() {
    static const std::vector<std::string> codes = {"58", "60"};
    return codes;
}

db::Period demo_period(const xbase::Date& today, int back) {
    // Months counted from the year 0: the start is the month before today's.
    const int months = today.year * 12 + (today.month - 1) - 1 - back;
    // On 15 January 2024 with `back` 0 the count is 24287, which gives 2023, month 12 and quarter
    // 4.
    const int year = months / 12, month = months % 12 + 1;
    return {std::to_string(year), db::fixed(std::to_string((month - 1) / 3 + 1), 2), db::fixed(std::to_string(month), 2)};
}

// stoi stops at the blank that pads a one-digit month, so "9 " gives 9.
int month_of(const db::Period& p) { return std::stoi(p.mes); }

Figures lpu_figures(const std::string& lpu, int month) {
    const int k = size_of(lpu, false);
    Figures c;
    auto row = [&](const std::string& r, std::int64_t cost, std::int64_t volume, std::int64_t persons) {
        cost_row(c, r, cost, volume, persons, k, month);
    };
    row("11", 120000, 1500, 800), row("11b", 15000, 300, 150), row("11c", 8000, 90, 60), row("12", 30000, 400, 200);
    row("12b", 5000, 60, 40), row("13", 45000, 250, 20), row("14", 210000, 700, 35);
    row("16", 60000, 500, 300), row("16b", 7000, 80, 50), row("18", 90000, 300, 25), row("19", 150000, 600, 30);
    row("20", 25000, 120, 110);
    total_of(c, "10", {"11", "12", "13", "14", "11b", "11c", "12b"}, {8, 9});
    total_of(c, "15", {"16", "18", "19", "16b", "20"}, {8, 9});
    row("22", 12000, 150, 80), row("22b", 1000, 20, 10), row("22c", 500, 6, 4), row("23", 3000, 40, 20);
    row("23b", 400, 5, 3), row("24", 4000, 20, 2), row("25", 20000, 60, 3);
    row("27", 6000, 50, 30), row("27b", 700, 8, 5), row("29", 9000, 30, 3), row("30", 15000, 60, 3), row("31", 2500, 12, 11);
    total_of(c, "21", {"22", "23", "24", "25", "22b", "22c", "23b"}, {8, 9});
    total_of(c, "26", {"27", "29", "30", "27b", "31"}, {8, 9});
    // Section 1 is built on the month's costs, not the year's. At 100 percent rows 10 and 15 are
    // 433000.00 and 332000.00, so the bills are 765000.00, row 06 is 780000.00, row 04 is
    // 365000.00 and row 02 is 865000.00.
    const Decimal bills = c["str_10_8"] + c["str_15_8"];
    c["str_07_3"] = roubles(20000, k);
    c["str_07a_3"] = roubles(5000, k);
    c["str_07b_3"] = Decimal(0, 2);
    c["str_06_3"] = bills + c["str_07_3"] - c["str_07a_3"];
    c["str_01a_3"] = c["str_01b_3"] = Decimal(0, 2);
    c["str_01_3"] = roubles(400000, k);
    c["str_04_3"] = bills - c["str_01_3"];
    c["str_03_3"] = roubles(500000, k);
    c["str_02_3"] = c["str_03_3"] + c["str_04_3"];
    c["str_09_3"] = roubles(1500, k);
    // At 100 percent 40900.00 + 33200.00 + 1500.00 = 75600.00; row 05 leaves out row 09 and is
    // 74100.00.
    c["str_08_3"] = c["str_21_8"] + c["str_26_8"] + c["str_09_3"];
    c["str_05_3"] = c["str_21_8"] + c["str_26_8"];
    return c;
}

Figures insurer_figures(const std::string& insurer, int month) {
    const int k = size_of(insurer, true);
    Figures c;
    // Section 1: the money received and spent.
    const std::pair<const char*, std::int64_t> money[] = {
        {"01", 9000000}, {"02", 7500000}, {"05", 3000000}, {"07", 1500000}, {"08", 200000}, {"09", 500000},
        {"10", 2000000}, {"11", 100000}, {"12", 50000},   {"14", 400000},  {"15", 300000}, {"16", 200000},
        {"17", 100000}};
    for (const auto& [row, r] : money) c[cell(row, 3)] = roubles(r, k);
    // Row 04 comes first because row 03 reads it: at 100 percent 3000000 + 1500000 + 500000 =
    // 5000000, and row 10 brings row 03 to 7000000.
    c["str_04_3"] = c["str_05_3"] + c["str_07_3"] + c["str_09_3"];
    c["str_03_3"] = c["str_04_3"] + c["str_10_3"];
    c["str_13_3"] = c["str_14_3"] + c["str_15_3"] + c["str_16_3"] + c["str_17_3"];
    c["str_06_3"] = c["str_15_3"];
    // Section 2: volumes, persons and costs of the month and of the year.
    auto row = [&](const std::string& r, std::int64_t cost, std::int64_t volume, std::int64_t persons) {
        cost_row(c, r, cost, volume, persons, k, month);
    };
    row("19", 600000, 7000, 3500), row("20", 150000, 1800, 900), row("21", 200000, 1000, 90), row("22", 800000, 2500, 120);
    row("11b", 70000, 1300, 700), row("11c", 40000, 400, 260), row("12b", 20000, 250, 170);
    row("24", 250000, 2000, 1200), row("25", 50000, 300, 150), row("26", 350000, 1200, 100), row("27", 500000, 900, 80);
    row("16b", 30000, 300, 200), row("28", 90000, 400, 90);
    total_of(c, "18", {"19", "20", "21", "22", "11b", "11c", "12b"}, {8, 9});
    // Persons are totalled here as well as costs: 1200 + 100 + 80 + 200 + 90 = 1670 for the month
    // at 100 percent.
    total_of(c, "23", {"24", "26", "27", "16b", "28"}, {6, 7, 8, 9});
    // Section 3: complaints and their outcomes, of the month (columns 3 and
    // 5) and of the year (4 and 6).
    for (int r = 29; r <= 44; ++r) {
        const std::string row3 = std::to_string(r);
        for (int col : {3, 5}) {
            // Varied but repeatable counts from 1 to 11: row 29, column 3 gives 206 % 11 + 1 = 9,
            // which at 80 percent becomes 9 * 80 / 20 = 36.
            const std::int64_t n = (r * 7 + col) % 11 + 1;
            c[cell(row3, col)] = Decimal::integer(n * k / 20);
            c[cell(row3, col + 1)] = Decimal::integer(n * k / 20 * month);
        }
    }
    // The loop has filled rows 30 and 35 too; these totals replace its figures and so must follow
    // it.
    total_of(c, "30", {"31", "32", "33"}, {3, 4, 5, 6});
    total_of(c, "35", {"36", "37", "38", "39", "40", "41", "42", "43"}, {3, 4, 5, 6});
    return c;
}

void append_report(xbase::Table& t, db::Form form, int n, const ReportKeys& keys, const Figures& figures) {
    t.append_blank();
    // Without a payer the field is not touched, so a table for such reports need not have it; the
    // same goes for the version.
    if (keys.payer) t.replace("smo", *keys.payer);
    t.replace("lpu_cod", keys.lpu);
    t.replace("god_0", keys.period.god);
    t.replace("kvart", keys.period.kvart);
    t.replace("mes_0", keys.period.mes);
    t.replace("data_ras", std::optional<xbase::Date>(keys.date));
    if (keys.version) t.replace("ver", *keys.version);
    // The layout decides what is written, so one map serves three calls and the cells of other
    // sections are passed over.
    for (const db::Cell& c : db::section_layout(form, n).cells()) {
        if (c.repeat) continue;  // nothing fills form N-2's repeated cells
        auto it = figures.find(c.name);
        t.replace(c.name, it == figures.end() ? Decimal(0, 2) : it->second);
    }
    t.commit();
}

}  // namespace tools
