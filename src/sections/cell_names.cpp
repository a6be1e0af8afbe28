/*
 * Picks the grid that knows a cell's shown name: by form and number for sections other than 1, by
 * line set for section 1, where forms besides n2 and f14 share the current one.
 */
#include "cell_names.h"

#include "section1_rows.h"
#include "sheet_rows.h"

namespace sections {

std::string shown_cell_name(db::Form form, int section, const std::string& field) {
    if (section != 1) return section_grid(form, section).shown_name(field);
    const Section1Lines lines = form == db::Form::n2    ? Section1Lines::form2
                                : form == db::Form::f14 ? Section1Lines::form14
                                                        : Section1Lines::current;
    return section1_grid(lines).shown_name(field);
}

}  // namespace sections
