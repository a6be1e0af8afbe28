#pragma once
#include "layout_upgrade.h"

#include "db/record_layouts.h"
#include "xbase/table.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace startup {

enum class EditionKind { lpu, lpu_fixed, lpu_correction, lpu_2011, smo, fund, form14 };
enum class PeriodRule { from_system_date, fixed };
// How the period caption is worded (see period.cpp).
enum class CaptionStyle { one_blank, insurer, months_so_far, by_quarter };
enum class Lookup { none, lpu_register, smo_register };

// A file that must be in the database folder before the start goes on.
struct RequiredFile {
    enum class Kind { required, in_arx, warning_in_inp };
    std::string path;   // under the database folder, "ARX/r_1_0.dbf"
    std::string title;  // as the message names it
    Kind kind = Kind::required;
};

// One table as the start-up prepares it into its work area.
struct TableStep {
    int area;
    std::string file;  // in the database folder
    std::string alias;
    xbase::OpenMode mode;
    std::vector<std::pair<std::string, std::string>> indexes;  // file, key
    std::vector<std::string> also_delete;                      // index files no edition builds
    std::string notice;                                        // empty: none
    const Ladder* ladder = nullptr;                            // the layout test, if any
    const db::RecordLayout* layout = nullptr;
    // The fund's register copy: made from the register in area 7 first.
    bool register_copy = false;
    // Fields the windows read, tested by name and type once it is open (a
    // text of width 0 may have any width).
    std::vector<xbase::FieldSpec> needed;
};

// Everything by which the editions differ.
struct Edition {
    std::string program;
    EditionKind kind;
    std::string version;
    PeriodRule period_rule;
    CaptionStyle caption;
    std::string start_kvart, start_mes;
    std::vector<RequiredFile> required;
    std::vector<TableStep> tables;
    std::string identification_window;
    int success;  // par0 of a successful identification
    bool recipient_test;
    Lookup lookup;
    std::string main_window;
    // The territorial fund's name and postal address are read at start, for
    // the headers of the region totals.
    bool fund_texts = false;
    // Below the installation folder: the lock, the presence check and the
    // current folder.
    std::string database_folder = "bd_oms";
};

const std::vector<Edition>& editions();
// nullptr for a program no edition has.
const Edition* find_edition(std::string_view program);

}  // namespace startup
