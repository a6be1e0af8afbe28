/*
 * Lays out the registers and their companion tables, finds a register row by code and keeps its
 * submission mark. The mark functions write to whichever row is current, so a find_by_code or
 * look_up that succeeded has to come first. Both registers share the names of the mark fields,
 * which lets the same functions serve medical organisations and insurers.
 */
#include "registers.h"

#include "keys.h"

#include "xbase/text.h"

namespace db {

// The period fields stand here as month, quarter, year; keys are not affected, since the index
// expression names its fields in its own order.
std::vector<xbase::FieldSpec> f_zor_eve_fields() {
    return {{"lpu_cod", 'C', 2, 0},   {"lpu_name", 'C', 100, 0}, {"sdano", 'C', 1, 0},    {"ohib_0", 'C', 2, 0},
            {"mes_0", 'C', 2, 0},     {"kvart", 'C', 2, 0},      {"god_0", 'C', 4, 0},    {"ost_kon", 'N', 16, 2},
            {"data_ras", 'D', 8, 0},  {"adr_poh", 'C', 100, 0},  {"tfoms_0", 'C', 1, 0},  {"tfoms_par", 'C', 10, 0},
            {"lpu_par", 'C', 10, 0},  {"prim_0", 'C', 40, 0},    {"nom_por", 'N', 5, 0},  {"reg_0", 'C', 1, 0}};
}

std::vector<xbase::FieldSpec> smo_fields() {
    return {{"cod", 'C', 2, 0},      {"q_name", 'C', 100, 0}, {"q_j", 'C', 100, 0},    {"q_adres", 'C', 100, 0},
            {"sdano", 'C', 1, 0},    {"ohib_0", 'C', 2, 0},   {"mes_0", 'C', 2, 0},    {"kvart", 'C', 2, 0},
            {"god_0", 'C', 4, 0},    {"data_ras", 'D', 8, 0}, {"reg_0", 'C', 1, 0}};
}

std::vector<xbase::FieldSpec> prom_izm_fields() {
    return {{"per_1", 'C', 40, 0},  {"per6", 'C', 254, 0},  {"per_2", 'C', 100, 0}, {"per_3", 'C', 100, 0},
            {"per_4", 'C', 100, 0}, {"per_5", 'C', 100, 0}, {"per_8", 'C', 100, 0}};
}

std::vector<xbase::FieldSpec> ohib_oms_fields() {
    return {{"data_vvod", 'D', 8, 0},  {"ohib", 'C', 120, 0},      {"lpu_name", 'C', 2, 0},
            {"god_0", 'C', 4, 0},      {"kvart", 'C', 2, 0},       {"mes_0", 'C', 2, 0},
            {"zn_str_ekr", 'C', 14, 0}, {"zn_str_dbf", 'C', 14, 0}, {"str0", 'C', 20, 0}};
}

// Order 2 stays selected afterwards, so a caller that walks the register in another order must
// select it again. The code is filled to two characters: "1" is sought as "1 ".
bool find_by_code(xbase::Table& reg, std::string_view code) {
    reg.select_order(2);
    return reg.seek(fixed(code, 2));
}

std::optional<RegisterRow> look_up(xbase::Table& reg, Register kind, std::string_view code) {
    // The search moves the register: on success the row stays current and can be marked at once.
    if (!find_by_code(reg, code)) return std::nullopt;
    auto text = [&reg](const char* f) { return xbase::trim_right(reg.text(f)); };
    // An insurer's row has no balance field, so the balance keeps its default value.
    if (kind == Register::smo) return RegisterRow{text("q_name"), text("q_j"), text("q_adres"), {}};
    return RegisterRow{text("lpu_name"), text("adr_poh"), text("adr_poh"), reg.number("ost_kon")};
}

// Blanks the period and the error code at their field widths. The date in data_ras is left as it
// was, so it says nothing about submission while sdano is "-".
void reset_submission_mark(xbase::Table& reg) {
    reg.replace("sdano", "-");
    reg.replace("ohib_0", " ");
    reg.replace("mes_0", "  ");
    reg.replace("kvart", "  ");
    reg.replace("god_0", "    ");
    reg.replace("reg_0", "-");
}

void set_submission_mark(xbase::Table& reg, std::string_view ohib_0, std::string_view god, std::string_view kvart,
                         std::string_view mes, const xbase::Date& date) {
    reg.replace("sdano", "+");
    reg.replace("ohib_0", ohib_0);
    // The period is part of the key of order 1, so it is filled to full width, as a key built by
    // lpu_period_key is. The error code is passed on as given, and reg_0 keeps its value.
    reg.replace("mes_0", fixed(mes, 2));
    reg.replace("kvart", fixed(kvart, 2));
    reg.replace("god_0", fixed(god, 4));
    reg.replace("data_ras", std::optional<xbase::Date>(date));
}

void mark_opened(xbase::Table& reg) {
    reg.replace("sdano", "+");
    reg.replace("ohib_0", "0 ");
}

}  // namespace db
