#pragma once
#include "platform/press.h"
#include "startup/session.h"

#include "db/record_layouts.h"

#include <optional>
#include <string>

// The copy of one section's records of a period between the fund's working
// set and its archive, both ways: each record of the period is appended
// under its organisation and period, or added into the record of that key
// that the other table holds already.
namespace totals {

// Which date a written record carries: the move's, the source record's, or
// (a record added into) the one it held.
enum class DateRule { today, own, kept };

struct SectionCopy {
    db::Form form;
    int section;
    int from, into;  // work areas
    // The box when a record of the key is there already, followed by the
    // organisation's code; none: the values are added without one.
    const char* correction = nullptr;
    std::string correction_title;
    DateRule appended_date = DateRule::today, corrected_date = DateRule::today;
    // The records written carry the payer kod_fil, section 1's the version.
    bool stamps_payer_and_version = false;
    // The order of `from` on period_key and of `into` on lpu_period_key.
    int from_period_order = 3, into_key_order = 1;
};

struct CopyCounts {
    int found = 0, written = 0, corrected = 0;
};

// Whether the table holds a record of the period, on its period order.
bool holds_period(xbase::Table& t, const std::string& period, int period_order = 3);

// The refusal of sums that `into` cannot take: the sums of each
// organisation's records of the period in `from`, tested against the
// table's cells; nothing when all fit.
std::optional<std::string> copy_misfit(startup::Session& s, const SectionCopy& c, const std::string& period);

// The copy, inside the press of the move or the return.
CopyCounts copy_period(platform::Press& press, startup::Session& s, const SectionCopy& c, const std::string& period);

// The organisations of the records of the period in the table, in the order
// of its period order.
std::vector<std::string> organisations_of_period(xbase::Table& t, const std::string& period, int period_order = 3);

// The count boxes of a move or a return: per section its found, written and
// corrected counts under their texts, each count the title.
struct CountTexts {
    std::array<const char*, 3> found;
    const char *written, *corrected;
};
void tell_counts(platform::Press& press, const CountTexts& texts, const std::array<CopyCounts, 3>& counts);

}  // namespace totals
