#include "app_state.h"

#include "edition.h"

#include <functional>
#include <map>

namespace startup {

std::optional<std::string> AppState::text(std::string_view name) const {
    using Get = std::function<std::string(const AppState&)>;
    static const std::map<std::string, Get, std::less<>> members = {
        {"par0", [](const AppState& a) { return std::to_string(a.par0); }},
        {"naim0", [](const AppState& a) { return a.naim0; }},
        {"adr0", [](const AppState& a) { return a.adr0; }},
        {"god0", [](const AppState& a) { return a.god0; }},
        {"kvart0", [](const AppState& a) { return a.kvart0; }},
        {"mes0", [](const AppState& a) { return a.mes0; }},
        {"kod0", [](const AppState& a) { return a.kod0; }},
        {"mes_2008", [](const AppState& a) { return a.mes_2008; }},
        {"lpuname", [](const AppState& a) { return a.lpuname; }},
        {"adrpoh", [](const AppState& a) { return a.adrpoh; }},
        {"versi_p", [](const AppState& a) { return a.versi_p; }},
        {"ostkon", [](const AppState& a) { return a.ostkon.rescaled(2).to_string(); }},
        {"period", [](const AppState& a) { return a.period; }},
        {"naim_fil", [](const AppState& a) { return a.naim_fil; }},
        {"kod_fil", [](const AppState& a) { return a.kod_fil; }},
        {"naim0_1", [](const AppState& a) { return a.naim0_1; }},
        {"dogcod_a", [](const AppState& a) { return a.dogcod_a; }},
        {"name_lpu_62", [](const AppState& a) { return a.name_lpu_62; }},
    };
    auto it = members.find(name);
    if (it == members.end()) return std::nullopt;
    return it->second(*this);
}

AppState start_values(const Edition& e, int reporting_year) {
    AppState a;
    a.versi_p = e.version;
    a.god0 = std::to_string(reporting_year);
    a.kvart0 = e.start_kvart;
    a.mes0 = e.start_mes;
    if (e.kind == EditionKind::lpu_2011) {
        // It opens the same main window as the other medical-organisation
        // editions, which reads the recipient and the unload flag.
        a.kod_fil = fund_code;
        a.naim_fil = fund_name;
    }
    return a;
}

}  // namespace startup
