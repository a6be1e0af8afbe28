/*
 * Builds the field lists of the tables that stand beside the section tables of form 14-Ф. Each
 * call returns its own list by value, so a caller may change it freely. The export table takes its
 * numeric column names from cell_name, the same maker the section layouts use, which keeps both
 * sides spelled alike.
 */
#include "f14_tables.h"

#include "record_layouts.h"

namespace db::f14 {

std::vector<xbase::FieldSpec> per_lpu4_fields() { return {{"cd", 'C', 2, 0}, {"SUM3", 'N', 16, 2}}; }

std::vector<xbase::FieldSpec> ohib_f14_fields() {
    return {{"data_vvod", 'D', 8, 0},   {"ohib", 'C', 128, 0},       {"lpu_name", 'C', 2, 0},
            {"god_0", 'C', 4, 0},       {"kvart", 'C', 2, 0},        {"mes_0", 'C', 2, 0},
            {"zn_str_ekr", 'C', 14, 0}, {"zn_str_dbf", 'C', 100, 0}, {"str0", 'C', 20, 0}};
}

std::vector<xbase::FieldSpec> spr_124_bux_fields() {
    std::vector<xbase::FieldSpec> f = {{"cd", 'C', 2, 0}, {"naim", 'C', 100, 0}, {"str_02_3", 'N', 16, 2}};
    // Lines run outside and columns inside: str_44_3, str_44_4, str_44_5, str_44_7, then str_45_3.
    for (int line : export_lines)
        for (int column : export_columns) f.push_back({cell_name(std::to_string(line), column), 'N', 16, 2});
    return f;
}

std::vector<KeyTable> key_only_tables() {
    const xbase::FieldSpec code{"lpu_cod", 'C', 2, 0};
    const std::vector<xbase::FieldSpec> spr = {code, {"nom_por", 'N', 5, 0}, {"cod_lpu", 'C', 5, 0}};
    // A copy, so that the four level fields reach spr_lpu1.dbf alone and the other tables sharing
    // spr stay at three fields.
    std::vector<xbase::FieldSpec> spr1 = spr;
    for (const char* level : {"yrov", "yrov9", "yrov11", "yrov12"}) spr1.push_back({level, 'C', 2, 0});
    const std::vector<xbase::FieldSpec> keys = {code, {"god_0", 'C', 4, 0}, {"kvart", 'C', 2, 0}, {"mes_0", 'C', 2, 0}};
    return {{"tfoms_2009.dbf", {{"cod", 'C', 2, 0}}},
            {"smo_itg_2009.dbf", {{"kod", 'C', 2, 0}}},
            {"spr_lpu_anal.dbf", {{"naim_0", 'C', 60, 0}}},
            {"spr_kat_anal.dbf", {{"naim_kat", 'C', 60, 0}}},
            {"anal_uhet.dbf", {{"cd", 'C', 2, 0}}},
            {"spr_lpu.dbf", spr},
            {"spr_lpu0.dbf", spr},
            {"spr_lpu1.dbf", spr1},
            {"spr_lpu2.dbf", spr},
            {"spr_lpu3.dbf", spr},
            {"spr_lpu1_1.dbf", {code}},
            {"s_33_0.dbf", keys},
            {"s_77_0.dbf", keys}};
}

}  // namespace db::f14
