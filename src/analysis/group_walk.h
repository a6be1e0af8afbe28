#pragma once
#include "db/analysis_tables.h"
#include "startup/session.h"

#include <array>
#include <string>
#include <vector>

// The walk of one organisation's NR records in the order n4 + otd_cod, from
// its department "100" on: detail rows by the department rule, sums of the
// eight measures kept apart for the department groups "1", "2", "3" and the
// categories " ", "В", "Д", a block of rows per group and one for the
// organisation. What differs between the analyses is data.
namespace analysis {

// Which sums a block row shows: those of its category, or the blank
// category's split by one department type.
struct BlockRow {
    const char* kateg;
    const char* label;               // naim_otd, blanks as they stand
    const char* split_type = nullptr;  // the department type whose split it shows
    enum class Type { blank, source, split } otd_type = Type::blank;
};

using Block = std::vector<BlockRow>;

// Which records get a detail row (never a dropped or an all-zero one).
enum class Details { every_record, department_118 };

struct GroupWalk {
    const char* not_found;       // the Part's own text
    Details details;
    bool detail_otd_type;        // the detail rows carry the record's otd_type
    std::array<Block, 3> groups;  // polyclinic, day hospital, hospital
    Block organisation;
    std::vector<std::string> split_types;  // summed from the polyclinic's blank-category records
};

// Seeks the picked organisation's department "100" in the NR file of the
// statistics area and walks it into the result table; false after a stop
// box (not found, or a value that does not fit).
bool walk_groups(startup::Session& s, const GroupWalk& w, const std::string& organisation);

// The fields of the NR file that the walk reads.
std::vector<db::FieldNeed> group_walk_reads();

}  // namespace analysis
