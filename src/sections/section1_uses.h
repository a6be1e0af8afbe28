#pragma once
#include "controls.h"
#include "section1_rows.h"

#include "db/work_area_map.h"
#include "platform/window.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sections {

class Section1Screen;

// What a button of a section 1 screen does. print_form14 prints layouts of
// the form 14-Ф application from its program folder.
enum class Action { error_list, next_sheet, emergency_exit, print, print_form14, archive, open_beside, nothing };

struct Section1Button {
    Action action;
    std::string caption, tooltip;
    // open_beside: the window it opens; error_list: the name it opens the
    // list by, when not its own.
    std::string window;
    // print: its own layouts, when not the use's; print_form14: its layouts,
    // and those it prints instead for the fund (kod0 WW), when given.
    std::vector<std::string> layouts, fund_layouts;
};

// The notices of a store where they differ from the usual ones.
struct StoreNotices {
    std::string corrected, entered;
    int ms;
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
    // The store writes data_ras and the cells of the rows the screen shows,
    // and no version, where the current screens write every cell and ver.
    bool stores_shown_cells = false;
    // The header: the name box shows naim0_1 instead of naim0; the
    // closing-balance box; the recipient's name.
    bool reviewed_name = false;
    bool balance_box = false;
    bool recipient_box = true;
    // The rows: the lines of the table, read-only ones (every row of a
    // screen that takes no typing), whether a sum follows its parts' boxes,
    // integer digits of the formats or masks, row 03 captioned with two
    // blanks.
    Section1Lines lines = Section1Lines::current;
    std::vector<std::string> read_only_rows;
    bool computes_sums = true;
    bool read_only = false;
    std::map<std::string, int> digits;
    bool row03_two_blanks = false;
    std::vector<Section1Button> buttons;
    // The error list leaves section 1's area selected again.
    bool error_list_selects_section1 = false;
    std::string next_sheet;
    // The time-out of the box that names the section to correct.
    int decision_ms = 2000;
    int emergency_ms = 500;
    std::optional<StoreNotices> emergency_notices;
    // The store's own notices, where they are not the usual ones.
    std::optional<StoreNotices> store_notices;
    // A use of the form 14-Ф application takes its own ways out and its own
    // opening step.
    void (*escape_step)(Section1Screen&) = nullptr;
    void (*emergency_step)(Section1Screen&, const std::string& caption) = nullptr;
    void (*next_step)(Section1Screen&, const std::string& caption) = nullptr;
    void (*opening)(startup::Session&, const Section1Use&) = nullptr;
    // "Авар.выход" leaves as Esc does without controls: it clears the flag
    // and shows no notice.
    bool emergency_as_escape = false;
    std::vector<std::string> print_layouts;  // none: the print is closed
    std::string legend;
    int legend_count = 1;
    bool goes_top_on_opening = false;
    // On opening ostkon takes the register's balance of the organisation
    // shown, and its table stands on the first record of that record's key.
    bool balance_from_register = false;
    // A working close box closes the window without controls or storing.
    platform::CloseBox close_box = platform::CloseBox::disabled;
    bool maximised = false;

    std::vector<Check> checks() const;
    const Section1Grid& grid() const { return section1_grid(lines); }
};

// The window that shows an archived report of an insurer payer at the fund.
inline constexpr const char* insurer_archive_screen = "form_lpu_01_146a";

const std::vector<Section1Use>& section1_uses();

}  // namespace sections
