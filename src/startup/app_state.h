#pragma once
#include "db/registers.h"
#include "xbase/decimal.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace startup {

struct Edition;

// The shared state of a run, by the names every window uses. Members that
// an edition does not declare keep their start values and nothing reads
// them.
struct AppState {
    int par0 = 0;
    std::string naim0, adr0;
    std::string god0, kvart0, mes0;
    std::string kod0;
    // The edition's own organisation as the start-up found it (the insurer,
    // or the fund with WW): a window that puts another organisation into
    // kod0, naim0 and adr0 gives it back.
    struct Own {
        std::string kod0, naim0, adr0;
    } own;
    std::string mes_2008 = " ";
    int ohib_razd1 = 0, ohib_razd2 = 0, ohib_razd3 = 0;
    std::string lpuname = " ", adrpoh = " ";
    xbase::Decimal sss443, sss153;
    std::string versi_p;
    int ing_prom = 0;
    std::string ing_sum3 = "  ";
    xbase::Decimal ostkon;
    std::string period;
    std::string naim_fil;
    std::string kod_fil = "  ";
    std::string dxv_avi = "-";
    std::string naim0_1;
    std::string dogcod_a = "  ";
    std::string name_lpu_62;
    // The form 14-Ф edition's own: the quarter's caption, and three work
    // values of that application's windows.
    std::string kvr;
    int v447 = 0, proc0 = 0;
    // The error lists' header names that nothing sets: empty, for layouts.
    std::string naim00, adr00;
    xbase::Decimal koef;
    // The period typed in the fund's main window.
    std::string god00, kvart00, mes00;

    // A member as text, for report layouts; nullopt for no such member.
    std::optional<std::string> text(std::string_view name) const;
};

// naim0, lpuname and adrpoh from an organisation's register row, or "? "
// and blanks for an organisation the register does not hold.
void take_organisation(AppState& a, const std::optional<db::RegisterRow>& row);

// kod0, naim0 and adr0 name the edition's own organisation again.
void take_own_organisation_back(AppState& a);

// The start values of an edition (before its period step).
AppState start_values(const Edition& e, int reporting_year);

// The insurers (and one other organisation) whose reports go through the
// section 1 screen for an insurer payer.
const std::vector<std::string>& insurer_payers();

// The recipient that the 2011 edition starts on, the fund.
inline constexpr const char* fund_code = "WW";
inline constexpr const char* fund_name = "ТФОМС населения Заречной области";

}  // namespace startup
