#pragma once
#include "db/keys.h"
#include "db/record_layouts.h"
#include "xbase/date.h"
#include "xbase/decimal.h"
#include "xbase/table.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// The figures of the demonstration installation's reports.
namespace tools {

// The organisations that report to the demo payers ("P3" would share p3's
// package name where letter case is not told) and the demo insurers.
const std::vector<std::string>& demo_organisations();
const std::vector<std::string>& demo_insurers();

// A month `back` months before the period the date-derived editions start
// on `today` (the month before the system month).
db::Period demo_period(const xbase::Date& today, int back = 0);
int month_of(const db::Period& p);

// The cells of an organisation's report N-1 of a month: the month's cost
// in column 8, the year's in column 9, volumes and persons in columns 4 to
// 7; totals the sums of their parts, section 1 agreeing with sections 2
// and 3, so that every control of form N-1 passes.
std::map<std::string, xbase::Decimal> lpu_figures(const std::string& lpu, int month);
// The same of an insurer's report N-2, whose totals are the sums of their
// parts as the controls of form N-2 test them.
std::map<std::string, xbase::Decimal> insurer_figures(const std::string& insurer, int month);

// What a report's record holds beside its cells.
struct ReportKeys {
    std::string lpu;
    db::Period period;
    std::optional<std::string> payer, version;
    xbase::Date date;
};
// Appends section `n` of a report of `form`, every cell of the layout
// written (0 where `figures` has none), and commits it.
void append_report(xbase::Table& t, db::Form form, int n, const ReportKeys& keys,
                   const std::map<std::string, xbase::Decimal>& figures);

}  // namespace tools
