#pragma once
#include "sheet_rows.h"

#include "db/work_area_map.h"

#include <optional>
#include <string>
#include <vector>

namespace sections {

// An early review shows one report read-only, modeless, without controls,
// and stores its base cells when it is left.
enum class SheetKind { entry, review, package_view, archive_copy, archive_extract, early_review };

// The chain a sheet works in: the entry sheets after the section 1 entry
// screens show the sub-rows and sum the totals as section 1's controls do;
// the review sheets lead back to the region total's screen or to one
// organisation's. Each screen of a chain hands it to the one it opens, with
// the name of whose report the chain shows, as its first section 1 screen
// named it: a register or view gives naim0 back once it has opened that one.
struct Chain {
    bool with_sub_rows = false;
    bool region_total = false;
    std::optional<std::string> report_name;
};

enum class SheetAction { previous, next, errors, correction, archive, nothing };

// How a total's year-to-date cell follows: as the sheets of form N-1 do it
// in their row set; as the sum of its parts' year-to-date cells; as its own
// month cell and the previous period's year-to-date total.
enum class YearTotals { by_row_set, sum_of_parts, month_and_previous };

struct SheetButton {
    SheetAction action;
    std::string caption, tooltip;
};

// One sheet of section 2 or 3.
struct SheetUse {
    std::string name;
    int section = 2;
    SheetKind kind = SheetKind::entry;
    int area = 0;
    std::string alias;
    int store_area = 0;  // 0: stores nothing
    std::string caption_suffix;
    bool says_missing_carry = true;  // the box when the previous report is missing
    std::vector<SheetButton> buttons;
    std::string archive_screen;  // the lookup's window for the fund
    int legend_count = 1;
    // Where its ways out lead: the previous sheet (for the region total's
    // chain `region_previous`, when given), the next; entry section 2 goes
    // back to the section 1 screen of the payer.
    std::string previous, region_previous, next;
    bool previous_by_payer = false;
    // The chain it always works in, whoever opens it (the report's name
    // still the one handed over); else the one handed over.
    std::optional<Chain> own_chain;
    // Column 2 headed as on the review sheets.
    bool review_number_heading = false;
    // The store sets data_ras to today and smo to kod_fil on an update too,
    // as the review sheets store.
    bool stamps_today = false;
    // The cell boxes' format: at most this many integer digits (0: the
    // field's own); the cells shown without it.
    int format_digits = 0;
    std::vector<std::string> unformatted;
    // Form N-2's sheets: the form, the window's other names, modality and
    // placement; whether an entry sheet carries and computes (or only takes
    // the month cells, its previous-period boxes at zero), whether those
    // boxes take typing, how its totals' year-to-date cells follow, the
    // controls its Esc runs before it leaves, and a label of its own.
    db::Form form = db::Form::n1;
    std::vector<std::string> also_named;
    bool modal = false, maximised = false;
    bool computes = true;
    bool typed_previous = false;
    YearTotals year_totals = YearTotals::by_row_set;
    const std::vector<Check>& (*escape_checks)() = nullptr;
    std::string label;
    // Whether its ways out empty the error table (form 14-Ф's leave the
    // failures of its section 1 for the error list).
    bool empties_errors = true;
    // The areas of the report's three sections: the window a way out leads
    // to finds its section's record of the shown key current, on order 1,
    // and its area selected.
    std::optional<db::SectionAreas> report_areas;
};

const std::vector<SheetUse>& sheet_uses();

// The rows a sheet shows in its chain.
RowSet row_set(const SheetUse& u, const Chain& c);
// The printed table that a sheet shows.
const SectionGrid& sheet_grid(const SheetUse& u);

}  // namespace sections
