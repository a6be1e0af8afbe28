#pragma once
#include "db/work_area_map.h"
#include "xbase/table.h"

namespace startup {

// The areas that the fund's analyses open themselves, with their aliases,
// modes and index keys; the files come from the settings table or the
// statistics folder.
struct LaterArea {
    int area;
    const char* alias;
    xbase::OpenMode mode;
    const char* index_file;  // nullptr: none
    const char* key;
};

inline constexpr LaterArea statistics_nr{db::area::statistics, "NR", xbase::OpenMode::shared, "NR0.IDX", "n4+otd_cod"};
inline constexpr LaterArea statistics_st{db::area::statistics, "ST", xbase::OpenMode::shared, "ST0.IDX", "n4+n1+otd_cod"};
inline constexpr LaterArea analysis_result{db::area::analysis_result, "tfoms1", xbase::OpenMode::exclusive, nullptr, nullptr};
inline constexpr LaterArea departments{db::area::departments, "otdlpu", xbase::OpenMode::shared, "kod01.idx", "STR(typelpu,1)+cod_otd"};
inline constexpr LaterArea annual_norms{db::area::annual_norms, "lpu_norm", xbase::OpenMode::shared, "kod01_0.idx", "N4+OTD+KATEG"};

}  // namespace startup
