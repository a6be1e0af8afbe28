#pragma once
#include "xbase/dbf_header.h"

#include <string>
#include <vector>

// The tables of the form 14-Ф folder beside its section tables, at the
// widths this installation delivers them.
namespace db::f14 {

// The register f14_f_lpu has the fields of f_zor_eve.
std::vector<xbase::FieldSpec> per_lpu4_fields();  // cd, SUM3
// The error table: ohib wide enough for the longest failure text (128),
// zn_str_dbf for a whole organisation's name.
std::vector<xbase::FieldSpec> ohib_f14_fields();
// The export table OMS_OUT\SPR_124_BUX.dbf: cd, naim, str_02_3 and the 24
// cells of lines 44, 45, 65, 67, 70 and 71 in columns 3, 4, 5 and 7.
std::vector<xbase::FieldSpec> spr_124_bux_fields();
inline constexpr int export_lines[] = {44, 45, 65, 67, 70, 71};
inline constexpr int export_columns[] = {3, 4, 5, 7};

// The tables that no window of this system reads, with the fields their
// index files are built on.
struct KeyTable {
    std::string file;
    std::vector<xbase::FieldSpec> fields;
};
std::vector<KeyTable> key_only_tables();

}  // namespace db::f14
