#pragma once
#include "controls.h"

#include "db/work_area_map.h"

#include <map>
#include <string>
#include <vector>

namespace sections {

// What a button of a section 1 screen does.
enum class Action { error_list, next_sheet, emergency_exit, print, archive, open_beside, nothing };

struct Section1Button {
    Action action;
    std::string caption, tooltip;
    std::string window;  // open_beside: the window it opens
};

// One use of the section 1 screen: where it reads and stores, how its rows
// and buttons are set and which controls its Esc runs.
struct Section1Use {
    std::string name;
    db::SectionAreas areas{};  // sections 1, 2 and 3
    std::string alias;       // of section 1, which the boxes show
    int store_area = 0;      // 0: stores nothing
    // The controls: a rule set less some checks, with some texts reworded.
    const std::vector<Check>& (*rules)() = rule_set_a;
    std::vector<std::string> without;
    std::map<std::string, std::string> prefixes, middles;
    CrossValues cross_values = CrossValues::current_records;
    bool section1_to_first_after_run = false;
    // The header: the name box shows naim0_1 instead of naim0; the
    // closing-balance box.
    bool reviewed_name = false;
    bool balance_box = false;
    // The rows: read-only ones (every row of a screen that takes no typing),
    // integer digits of the formats or masks, row 03 captioned with two
    // blanks.
    std::vector<std::string> read_only_rows;
    bool read_only = false;
    std::map<std::string, int> digits;
    bool row03_two_blanks = false;
    std::vector<Section1Button> buttons;
    std::string next_sheet;
    int emergency_ms = 500;
    std::vector<std::string> print_layouts;  // none: the print is closed
    std::string legend;
    int legend_count = 1;
    bool goes_top_on_opening = false;
    // The close box closes the window without controls or storing.
    bool close_box_works = false;

    std::vector<Check> checks() const;
};

// The window that shows an archived report of an insurer payer at the fund.
inline constexpr const char* insurer_archive_screen = "form_lpu_01_146a";

const std::vector<Section1Use>& section1_uses();

}  // namespace sections
