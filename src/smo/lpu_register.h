#pragma once
#include "startup/session.h"

namespace smo {

// The register of medical organisations form_lpu_pr. Its keys act on the
// current row of f_zor_eve (area 7); here as functions over the tables.

// F3 "Печать 1": the row's name and address become the report header, its
// report of the current period is copied into areas 11-13, and the three
// layouts of form N-1 are previewed.
void print_for_current_period(startup::Session& s);
// F4 "Печать 2": the row's period becomes current, its report of that
// period is copied and printed.
void print_for_row_period(startup::Session& s);
// Enter: the row's period becomes current, its report is copied and opened
// on the review screen, and the row marked.
void open_report(startup::Session& s);
// F8 "ВВОД ВНОВЬ": for a row without a period, a report of the current
// period for that organisation is prepared and opened and the row marked;
// false after a refusal, when kod0 is the edition's own again.
bool new_entry(startup::Session& s);
// F5 and F6.
void closed_key(startup::Session& s);

// The list buttons: the rows that meet the condition numbered 1, 2, 3 in
// nom_por in code order, every other row 0, then the layout previewed over
// the numbered rows. Gives how many met it.
enum class Listing { with_errors, without_errors, not_submitted, submitted };
int number_rows(startup::Session& s, Listing which);

void register_lpu_register(startup::Session& s);

}  // namespace smo
