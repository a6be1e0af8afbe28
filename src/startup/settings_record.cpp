#include "settings_record.h"

#include "xbase/text.h"

namespace startup {

std::string chosen_path(Session& s) {
    s.areas.select(settings_area);
    xbase::Table& t = *s.areas.table(settings_area);
    t.go_top();
    return t.eof() ? "" : xbase::trim(t.text("per6"));
}

void set_status_text(Session& s, std::string_view text) {
    xbase::Table& t = *s.areas.table(settings_area);
    t.go_top();
    if (t.eof()) return;
    t.replace("per_1", text);
    t.flush();
}

}  // namespace startup
