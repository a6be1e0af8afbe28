#pragma once
#include "xbase/dbf_header.h"

#include <string>
#include <vector>

// The tables of the fund's analyses: the statistics files that other
// systems write (NR*.DBF, ST*.DBF), the reference tables delivered with the
// installation (otdlpu, lpu_norm) and the result tables (nr_00, st_00,
// nr_01 and nr_02). The field order of a result table is also the column
// order of its spreadsheet copy.
namespace db {

// What an analysis reads from a table: the field and its type ('N' takes
// N and F fields too), a text at its width where one is given.
struct FieldNeed {
    std::string name;
    char type;
    int width = 0;
};

// The eight measures of an NR record, in the order the results copy them.
const std::vector<std::string>& nr_measures();

// The fields of the result tables, every width fixed: texts fit the longest
// label, name or caption written into them, numbers hold at most 15 digits.
std::vector<xbase::FieldSpec> nr_00_fields();
std::vector<xbase::FieldSpec> st_00_fields();
std::vector<xbase::FieldSpec> nr_01_fields();  // nr_02 too

// The reference tables as the installation delivers them.
std::vector<xbase::FieldSpec> otdlpu_fields();
std::vector<xbase::FieldSpec> lpu_norm_fields();

// The period fields that every result row copies from its statistics
// record: the year and the first and last month of the statistics.
const std::vector<FieldNeed>& statistics_period();

inline constexpr const char* nr_order = "n4+otd_cod";        // NR0.IDX
inline constexpr const char* st_order = "n4+n1+otd_cod";     // ST0.IDX
inline constexpr const char* otdlpu_order = "STR(typelpu,1)+cod_otd";  // kod01.idx
inline constexpr const char* lpu_norm_order = "N4+OTD+KATEG";          // kod01_0.idx

}  // namespace db
