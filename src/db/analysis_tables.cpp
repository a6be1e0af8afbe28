/*
 * Gives the field layouts of the analysis tables as lists of name, type, width and decimals.
 * Amounts share one number format through add_numbers(), and the nr_00, st_00 and nr_01 layouts
 * end with the period fields of add_period(). The code that fills a table finds its fields by
 * these names, so a renaming has to be made on both sides.
 */
#include "analysis_tables.h"

namespace db {
namespace {

// One place goes to the point and two to the decimals, which leaves twelve: the largest value is
// 999999999999.99.
constexpr int measure_width = 15, measure_decimals = 2;

void add_numbers(std::vector<xbase::FieldSpec>& f, const std::vector<std::string>& names) {
    for (const std::string& n : names) f.push_back({n, 'N', measure_width, measure_decimals});
}

// The names must agree with statistics_period(), by which ResultRows finds these fields in the
// result table.
void add_period(std::vector<xbase::FieldSpec>& f) {
    f.push_back({"n2", 'N', 4, 0});
    f.push_back({"n3_start", 'N', 2, 0});
    f.push_back({"n3_end", 'N', 2, 0});
}

}  // namespace

const std::vector<std::string>& nr_measures() {
    static const std::vector<std::string> m = {"norm", "predst", "iskl_ex", "iskl_ksg",
                                               "iskl_ob", "prinito", "pr_ig", "pr_all"};
    return m;
}

const std::vector<FieldNeed>& statistics_period() {
    // ResultRows reads three entries by position and keeps views of names, so the list must hold
    // at least three and stay alive, which static ensures.
    static const std::vector<FieldNeed> p = {{"n2", 'N'}, {"n3_start", 'N'}, {"n3_end", 'N'}};
    return p;
}

// naim_otd holds a department name of otdlpu (60) or a total label (26);
// lpu_name an organisation's name of the register copy (100).
std::vector<xbase::FieldSpec> nr_00_fields() {
    std::vector<xbase::FieldSpec> f = {{"n4", 'C', 2, 0}, {"otd_cod", 'C', 3, 0}, {"kateg", 'C', 1, 0},
                                       {"naim_otd", 'C', 60, 0}};
    add_numbers(f, nr_measures());
    f.push_back({"otd_type", 'C', 1, 0});
    f.push_back({"lpu_name", 'C', 100, 0});
    add_period(f);
    return f;
}

// n1_nam: an insurer's caption (at most 30) or a label ("Иногородние
// граждане :", 22).
std::vector<xbase::FieldSpec> st_00_fields() {
    std::vector<xbase::FieldSpec> f = {{"n4", 'C', 2, 0}, {"n1", 'C', 2, 0}, {"n1_nam", 'C', 30, 0},
                                       {"otd_cod", 'C', 3, 0}, {"kateg", 'C', 1, 0}};
    // The same names stand as result fields in the accepted and paid sets of volumes.cpp.
    add_numbers(f, {"r1", "r2", "r3", "r4", "r5", "r6", "r7", "n56", "n57", "n58", "n59", "n60", "n61", "n62"});
    add_period(f);
    return f;
}

std::vector<xbase::FieldSpec> nr_01_fields() {
    std::vector<xbase::FieldSpec> f = {{"n4", 'C', 2, 0}, {"otd_cod", 'C', 3, 0}, {"kateg", 'C', 1, 0},
                                       {"kateg_nam", 'C', 8, 0}, {"naim_otd", 'C', 60, 0}};
    add_numbers(f, {"norm", "pr_all", "prognoz", "otklon", "proz_otkl"});
    add_period(f);
    return f;
}

std::vector<xbase::FieldSpec> otdlpu_fields() {
    return {{"typelpu", 'N', 1, 0}, {"cod_otd", 'C', 2, 0}, {"naimotd", 'C', 60, 0}};
}

std::vector<xbase::FieldSpec> lpu_norm_fields() {
    return {{"N4", 'C', 2, 0},        {"OTD", 'C', 3, 0},
            {"KATEG", 'C', 1, 0},     {"CODE_R", 'C', 2, 0},
            {"NORM_YEAR", 'N', 15, 2}, {"N5", 'C', 100, 0}};
}

}  // namespace db
