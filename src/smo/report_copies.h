#pragma once
#include "platform/press.h"
#include "startup/session.h"

#include "db/record_layouts.h"

#include <string>

namespace smo {

// Which report a register or the main window copies into working tables:
// an organisation's report of form N-1 for the payer kod_fil (areas 14, 15,
// 17 into 11-13, by arx_key), the same whatever its payer (by
// lpu_period_key), or an insurer's report of form N-2 (areas 4-6 into 1-3,
// by lpu_period_key).
enum class Report { n1_for_payer, n1_any_payer, n2 };

// ohib_oms and the working tables emptied, then for each section the
// stored records of `code` and the current period copied, or one blank
// record keyed with them; with `notices` a missing section says so before
// its blank record is made. The caller's press holds the change.
void copy_report(platform::Press& press, startup::Session& s, Report which, const std::string& code, bool notices);

// A register's Enter, as one change: the copy of the row's report, per_1
// and the row of `code` marked as opened; once they are written, the box
// that says so and the report opened on `screen`, or, when the copies are
// empty, the box that says that.
void open_report_copy(startup::Session& s, Report which, xbase::Table& reg, const std::string& code,
                      const std::string& screen);

}  // namespace smo
