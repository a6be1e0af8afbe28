/*
 * Gives the run's shared state its start values, swaps organisations in and out of it, and hands
 * its members out as text by name. start_values leaves kod0, naim0, adr0 and own empty; own has to
 * be filled before take_own_organisation_back has anything to restore.
 */
#include "app_state.h"

#include "edition.h"

#include <map>

namespace startup {

// Text members are found through a table of member pointers, while par0 and ostkon are converted
// here, ostkon to two decimals. A name in neither place gives nullopt even if the struct has such
// a member, as with koef.
std::optional<std::string> AppState::text(std::string_view name) const {
    static const std::map<std::string, std::string AppState::*, std::less<>> texts = {
        {"naim0", &AppState::naim0},       {"adr0", &AppState::adr0},         {"god0", &AppState::god0},
        {"kvart0", &AppState::kvart0},     {"mes0", &AppState::mes0},         {"kod0", &AppState::kod0},
        {"mes_2008", &AppState::mes_2008}, {"lpuname", &AppState::lpuname},   {"adrpoh", &AppState::adrpoh},
        {"versi_p", &AppState::versi_p},   {"period", &AppState::period},     {"naim_fil", &AppState::naim_fil},
        {"kod_fil", &AppState::kod_fil},   {"naim0_1", &AppState::naim0_1},   {"dogcod_a", &AppState::dogcod_a},
        {"name_lpu_62", &AppState::name_lpu_62}, {"kvr", &AppState::kvr},
        {"naim00", &AppState::naim00},     {"adr00", &AppState::adr00},
    };
    if (auto it = texts.find(name); it != texts.end()) return this->*(it->second);
    if (name == "par0") return std::to_string(par0);
    if (name == "ostkon") return ostkon.rescaled(2).to_string();
    return std::nullopt;
}

// kod0 and adr0 are left alone in both cases.
void take_organisation(AppState& a, const std::optional<db::RegisterRow>& row) {
    if (row) {
        a.naim0 = a.lpuname = row->name;
        a.adrpoh = row->postal_address;
    } else {
        a.naim0 = "? ";
        a.lpuname = a.adrpoh = " ";
    }
}

// lpuname, adrpoh and the period are not restored and keep what was last put there.
void take_own_organisation_back(AppState& a) {
    a.kod0 = a.own.kod0;
    a.naim0 = a.own.naim0;
    a.adr0 = a.own.adr0;
}

AppState start_values(const Edition& e, int reporting_year) {
    AppState a;
    a.versi_p = e.version;
    a.god0 = std::to_string(reporting_year);
    a.kvart0 = e.start_kvart;
    a.mes0 = e.start_mes;
    if (e.kind == EditionKind::form14) {
        a.ing_prom = 5;
        a.lpuname = a.adrpoh = "  ";
        a.koef = xbase::Decimal(0, 2);
    }
    if (e.kind == EditionKind::lpu_2011) {
        // It opens the same main window as the other medical-organisation
        // editions, which reads the recipient and the unload flag.
        a.kod_fil = fund_code;
        a.naim_fil = fund_name;
    }
    return a;
}

// The list is built on the first call and lives to the end of the run, so the reference may be
// kept.
const std::vector<std::string>& insurer_payers() {
    static const std::vector<std::string> codes = {"55", "56", "58", "59", "60", "61", "62", "01"};
    return codes;
}

}  // namespace startup
