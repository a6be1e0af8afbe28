/*
 * Holds the steps that the buttons of both main windows share: checking the period, choosing a
 * path, starting a load, printing, and opening section 1. They work on the session, where the
 * typed period, the chosen path and the amount text are left for the code that follows. The
 * yes-or-no steps show their own message or leave it to the startup functions, so a caller just
 * stops on false.
 */
#include "main_window_steps.h"

#include "texts.h"

#include "db/keys.h"
#include "db/work_area_map.h"
#include "exchange/texts.h"
#include "sections/texts.h"
#include "startup/settings_record.h"
#include "totals/texts.h"
#include "xbase/decimal.h"
#include "xbase/text.h"

namespace form14 {

using startup::Session;

bool period(Session& s, const startup::PeriodBoxes& b) {
    startup::copy_period_boxes(s, b);
    return startup::typed_period_checks(s, first_year);
}

// Looks only at the first record in order 1. An empty table counts as a mismatch, and the end test
// must come first so that no field is read there. The code is trimmed and brought to two
// characters to compare with the stored field.
bool working_report_matches(Session& s) {
    xbase::Table& work = *s.areas.table(db::area::working[1]);
    work.select_order(1);
    work.go_top();
    const startup::AppState& a = s.app;
    if (!work.eof() && work.text("lpu_cod") == db::fixed(xbase::trim(a.kod0), 2) &&
        db::period_key(work.text("god_0"), work.text("kvart"), work.text("mes_0")) == db::period_key(a.god0, a.kvart0, a.mes0))
        return true;
    s.ui.message_box({totals::texts::mismatch, totals::texts::mismatch_title, platform::Icon::stop});
    return false;
}

void open_section1(Session& s) {
    s.areas.select(db::area::working[1]);
    s.open_window("form_n14_01");
}

void print(Session& s, std::initializer_list<const char*> layouts) {
    for (const char* layout : layouts) s.preview_report(layout, s.folders.root / sections::texts::form14_program_folder);
}

std::vector<platform::ButtonSpec> first_row(Session& s, const startup::ButtonGrid& grid, const FirstRow& row) {
    // Copied out of row because the button's action runs after this function has returned; the
    // text it points to must live as long as the buttons.
    const char* section3 = row.section3_layout;
    return {
        row.first,
        {row.exit, "ВЫХОД", grid.at(1, 0), [&s](platform::Form&) { s.ui.end_event_loop(); }},
        {row.print1, "Печать ч.№1", grid.at(2, 0), [&s](platform::Form&) { print(s, {"forma_f14_00", "forma_f14_01", "forma_f14_02"}); }},
        {row.print2, "Печать ч.№2", grid.at(3, 0),
         [&s, section3](platform::Form&) {
             s.ui.message_box({texts::format3, texts::period_title, platform::Icon::question});
             print(s, {"forma_f14_04", section3});
         }},
    };
}

bool chosen(Session& s, bool folder) {
    // From the installation folder, where the packages that other sites
    // bring are kept.
    if (!startup::choose_into_per6(s, folder)) return false;
    // A confirmed choice can still leave the path empty, which is refused here with a message of
    // its own for a folder and for a file.
    if (!startup::chosen_path(s).empty()) return true;
    s.ui.message_box({folder ? exchange::texts::no_destination : texts::no_file_chosen, texts::refused_title, platform::Icon::stop});
    return false;
}

void load_through(Session& s, const startup::PeriodBoxes& b, const char* program) {
    // The order matters: with a refused period the file dialog does not open.
    if (!period(s, b) || !chosen(s, false)) return;
    s.run_program(program);
}

void take_out_of_region_amount(Session& s, const std::string& code) {
    xbase::Table& amounts = *s.areas.table(db::area::f14::per_lpu4);
    amounts.select_order(1);
    // An amount of 1234.5 becomes "1234.50" with nine blanks before it; a code without a record
    // gives two blanks, not a zero.
    s.app.ing_sum3 = amounts.seek(code) ? xbase::str(amounts.number("sum3"), 16, 2) : "  ";
}

}  // namespace form14
