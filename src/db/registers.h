#pragma once
#include "xbase/date.h"
#include "xbase/dbf_header.h"
#include "xbase/table.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

// Fields of the tables beside the section tables, at the widths this
// installation delivers them (names and addresses 100 wide, paths 254).
std::vector<xbase::FieldSpec> f_zor_eve_fields();
std::vector<xbase::FieldSpec> smo_fields();
std::vector<xbase::FieldSpec> prom_izm_fields();
std::vector<xbase::FieldSpec> ohib_oms_fields();

inline constexpr const char* f_zor_eve_order1 = "lpu_cod+god_0+kvart+mes_0";  // f14_1.idx
inline constexpr const char* f_zor_eve_order2 = "lpu_cod";                    // f14_2.idx
inline constexpr const char* smo_order1 = "cod+god_0+kvart+mes_0";            // smo_1.idx
inline constexpr const char* smo_order2 = "cod";                              // smo_2.idx

// Finds a register row by its two-character code on order 2; the row is
// current when found.
bool find_by_code(xbase::Table& reg, std::string_view code);

// The registers: of medical organisations (f_zor_eve) and of insurers (smo).
enum class Register { lpu, smo };

// What an organisation's row says: its name, its address (an insurer's
// q_j; a medical organisation has its postal address only), its postal
// address and a medical organisation's remaining balance, right blanks cut.
struct RegisterRow {
    std::string name, address, postal_address;
    xbase::Decimal balance;
};

// The row of `code` by find_by_code; nothing when the code is not there.
std::optional<RegisterRow> look_up(xbase::Table& reg, Register kind, std::string_view code);

// The submission mark of the current register row.
void reset_submission_mark(xbase::Table& reg);
void set_submission_mark(xbase::Table& reg, std::string_view ohib_0, std::string_view god, std::string_view kvart,
                         std::string_view mes, const xbase::Date& date);
// The mark of a report opened from a register: submitted, without errors;
// the row's period, date and reg_0 stay as they are.
void mark_opened(xbase::Table& reg);

}  // namespace db
