/*
 * Turns a family and a section number into table names, index expressions and index files. The
 * place of an expression in family_orders is its order number less one, and section_indexes
 * numbers the files from the same place. Moving an expression therefore changes both the file it
 * belongs to and what a selected order number means.
 */
#include "index_families.h"

#include "keys.h"

namespace db {

const char* prefix(Family f) {
    switch (f) {
        case Family::r: return "r_";
        case Family::s: return "s_";
        case Family::t: return "t_";
        case Family::rr: return "rr_";
        case Family::ss: return "ss_";
        case Family::tt: return "tt_";
    }
    return "";
}

std::string section_table(Family f, int section) { return prefix(f) + std::to_string(section) + "_0"; }

// The payer key is order 2 in family r but order 4 in s and t.
std::vector<std::string> family_orders(Family f) {
    switch (f) {
        case Family::r: return {lpu_period_key_expression, arx_key_expression};
        case Family::s:
        case Family::t: return {lpu_period_key_expression, lpu_cod_expression, period_key_expression, arx_key_expression};
        case Family::rr: return {lpu_period_key_expression};
        case Family::ss:
        case Family::tt: return {lpu_period_key_expression, lpu_cod_expression, period_key_expression};
    }
    return {};
}

std::vector<xbase::IndexSpec> section_indexes(const std::filesystem::path& folder, Family f, int section, int orders) {
    std::vector<std::string> all = family_orders(f);
    // Zero, a negative number or one beyond the family's count keeps all orders; 2 for family s
    // keeps s_2_0_1.idx and s_2_0_2.idx in section 2.
    if (orders > 0 && std::size_t(orders) < all.size()) all.resize(orders);
    std::vector<xbase::IndexSpec> out;
    for (std::size_t i = 0; i < all.size(); ++i)
        out.push_back({folder / (section_table(f, section) + "_" + std::to_string(i + 1) + ".idx"), all[i]});
    return out;
}

}  // namespace db
