/*
 * Keeps the control-error table by way of the session's current work area. The shortest append
 * selects the area, adds a record and fills the common fields; the other two call it first and
 * then complete the same record. None of them goes back to the area selected before, so a caller
 * that needs it must select it again.
 */
#include "control_errors.h"

#include "db/keys.h"
#include "db/work_area_map.h"
#include "xbase/text_compare.h"

namespace sections {

void empty_control_errors(startup::Session& s) {
    s.areas.select(db::area::control_errors);
    s.areas.current().zap();
}

std::string number_text(xbase::Decimal value, int width) { return xbase::str(value, width, 2); }

void append_control_error(startup::Session& s, const std::string& text, const std::string& organisation) {
    s.areas.select(db::area::control_errors);
    xbase::Table& t = s.areas.current();
    t.append_blank();
    t.replace("data_vvod", std::optional<xbase::Date>(s.clock.today()));
    t.replace("ohib", text);
    t.replace("lpu_name", organisation);
    db::write_period(t, {s.app.god0, s.app.kvart0, s.app.mes0});
}

void append_control_error(startup::Session& s, const std::string& text, xbase::Decimal first, xbase::Decimal second,
                          const std::string& organisation) {
    append_control_error(s, text, organisation);
    // The call above left the error table current and on its new record, so both sides land there.
    xbase::Table& t = s.areas.current();
    t.replace("zn_str_ekr", number_text(first));
    t.replace("zn_str_dbf", number_text(second));
}

void append_control_error(startup::Session& s, const std::string& text, const std::string& organisation,
                          const std::pair<std::string, std::string>& recorded) {
    append_control_error(s, text, organisation);
    xbase::Table& t = s.areas.current();
    t.replace("zn_str_ekr", recorded.first);
    t.replace("zn_str_dbf", recorded.second);
}

bool is_information_note(std::string_view str0) {
    return xbase::prefix_equal(str0, "СПРАВКА") || xbase::prefix_equal(str0, "ИНФ");
}

}  // namespace sections
