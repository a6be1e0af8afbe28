#pragma once
#include "db/analysis_tables.h"
#include "startup/session.h"

#include <array>
#include <string>
#include <vector>

// The walk of the NR records in the order n4 + otd_cod, organisation by
// organisation: detail rows, sums kept apart for the department groups "1",
// "2", "3" and the categories " ", "В", "Д", a block of rows per group and
// one for the organisation, and a block over the whole run. What differs
// between the analyses is data.
namespace analysis {

// One row of a block: its category and label, which sums it shows (those of
// its category, or the blank category's split by one department type), its
// department type and its organisation code.
struct BlockRow {
    const char* kateg;
    const char* label;                 // naim_otd, blanks as they stand
    const char* split_type = nullptr;  // the department type whose split it shows
    enum class Type { blank, source, split } otd_type = Type::blank;
    // n4: the organisation's code, blank, or the code with lpu_name.
    enum class Code { organisation, blank, named } n4 = Code::organisation;
};

using Block = std::vector<BlockRow>;

// Which records the walk takes: the picked organisation's from its
// department "100" on, every organisation's, or every organisation's from
// the first code "01" or above.
enum class Scope { picked, every_organisation, from_01 };

// What the rows hold. Volumes (nr_00): the eight measures; a blank-category
// record equal to the next record of its department is dropped, an all-zero
// record shows no row, and a department's code and name are carried to the
// row after a dropped one; blocks written after the walk take the period of
// the last walked record. Norms (nr_01, nr_02): the accepted volume against
// the annual norm of lpu_norm with its forecast; a record whose pr_all and
// norm are both zero is passed over, a blank-category record of the three
// groups shows in the sums only, a department's code and name stand on its
// first detail row; blocks written after the walk take the period of the
// record where it stopped, else of the file's first record.
enum class Rows { volumes, norms };

// Which records get a detail row.
enum class Details { every_record, department_118, none };

// When the groups' blocks are written: at the first record whose code lies
// past the group, before it is summed and whatever it adds to (a code that
// sorts past those beginning with "1" closes the polyclinic, one beginning
// with "3" the day hospital as well; a record the norms pass over closes
// nothing); or all of them as the organisation closes.
enum class Blocks { at_next_code, at_close };

// The progress notice of each record: the count, the count of the
// organisation's records found so far, or the records read and found.
enum class Progress { count, found, read };

// Where the organisation's name (name_lpu_62, lpu_name of a named row) comes
// from: nowhere, its own norm row as it starts, the fund's register copy as
// it closes.
enum class Naming { none, norms, register_copy };

struct GroupWalk {
    const char* not_found;  // the refusal when the scope's first record is missing
    Scope scope = Scope::picked;
    Rows rows = Rows::volumes;
    Details details = Details::every_record;
    bool detail_otd_type = false;  // the detail rows carry the record's otd_type
    std::array<Block, 3> groups;   // polyclinic, day hospital, hospital
    Block organisation;
    std::vector<std::string> split_types;  // summed from the polyclinic's blank-category records
    Block run_total;                       // after the last organisation, when it has rows
    Blocks blocks = Blocks::at_next_code;
    Progress progress = Progress::count;
    Naming naming = Naming::none;
    bool moves_pick = false;  // dogcod_a follows the organisation walked
};

// Seeks the scope's first record in the NR file of the statistics area and
// walks it into the result table; false after a stop box (not found, or a
// value that does not fit).
bool walk_groups(startup::Session& s, const GroupWalk& w, const std::string& organisation);

// The fields of the NR file that the walk reads.
std::vector<db::FieldNeed> group_walk_reads();

}  // namespace analysis
