#include "marks.h"

#include "db/registers.h"
#include "xbase/text.h"

namespace totals {
namespace {

bool already_reset(const xbase::Table& reg) {
    return reg.text("sdano") == "-" && reg.text("reg_0") == "-" &&
           xbase::trim(reg.text("ohib_0") + reg.text("god_0") + reg.text("kvart") + reg.text("mes_0")).empty();
}

// Walked in record order, since the reset changes the keys of order 1; a
// row that holds the reset already is not written again.
void reset_every_row(xbase::Table& reg) {
    reg.select_order(0);
    for (reg.go_top(); !reg.eof(); reg.skip())
        if (!already_reset(reg)) db::reset_submission_mark(reg);
    reg.select_order(2);
}

}  // namespace

void reset_marks(platform::Press&, xbase::Table& reg) {
    reset_every_row(reg);
    reg.flush();
}

int renew_marks(platform::Press&, startup::Session& s, xbase::Table& reg, const std::vector<std::string>& codes,
                std::string_view ohib_0) {
    const startup::AppState& a = s.app;
    reset_every_row(reg);
    int count = 0;
    for (const std::string& code : codes) {
        if (!db::find_by_code(reg, code)) continue;
        if (!xbase::trim(reg.text("god_0") + reg.text("mes_0") + reg.text("kvart")).empty()) continue;
        db::set_submission_mark(reg, ohib_0, a.god0, a.kvart0, a.mes0, s.clock.today());
        ++count;
    }
    reg.flush();
    return count;
}

}  // namespace totals
