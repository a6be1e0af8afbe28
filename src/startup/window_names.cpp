#include "window_names.h"

#include "platform/window_registry.h"

#include <algorithm>

namespace startup {

const std::vector<OpenedName>& opened_names() {
    static const std::vector<OpenedName> names = {
        // Identification and the recipient choice.
        {"kontr_lpu"}, {"passin_lpu"}, {"passin_smo"}, {"passin_smo_tfoms"}, {"passin_lpu_tfoms"}, {"kontr_lpu0"},
        // Main windows.
        {"zor_eve"}, {"zor_eve_kor"}, {"zor_eve_korrek"}, {"oms_smo"}, {"foms_oms_smo"},
        // Section 1 of form N-1 and its error list.
        {"form_lpu_01-1_146"}, {"form_lpu_01_146"}, {"form_lpu_01lpu_146"}, {"form_lpu_01smo_146"},
        {"form_lpu_01-1_146_k"}, {"form_lpu_01_146_k"}, {"form_lpu_01lpu_146a"}, {"form_lpu_01lpu_146aa"},
        {"form_lpu_01_146a"}, {"form_lpu_ohib"},
        // Sections 2 and 3 of form N-1.
        {"form_lpu_02"}, {"form_lpu_02_W"}, {"form_lpu_02_k"}, {"form_lpu_03"}, {"form_lpu_02lpu_ww5"},
        {"form_lpu_02SMO_W5"}, {"form_lpu_03lpu_w5"}, {"form_lpu_02lpu_k"}, {"form_lpu_03lpu_k"}, {"form_lpu_02lpu_a"},
        {"form_lpu_03lpu_a"}, {"form_lpu_02lpu_aa"}, {"form_lpu_03lpu_aa"},
        // The earlier section screens of form N-1, which no window opens, and
        // the error list's second name.
        {"form_lpu_01"}, {"form_lpu_01smo"}, {"form_lpu_01lpu"}, {"form_lpu_01-1"}, {"form_lpu_01_kop_146"},
        {"form_lpu_02smo"}, {"form_lpu_03smo"}, {"form_lpu_02lpu"}, {"form_lpu_03lpu"}, {"form_oms_ohib"},
        // Packages and the statistics paths.
        {"zagr_01_tfoms"}, {"zagr_02_tfoms"}, {"zagr_03_tfoms"}, {"zagr_03a_tfoms"}, {"zagr_01_tfoms_st"},
        {"zagr_03_tfoms_arx"}, {"zagr_04_tfoms"}, {"vgr_00"}, {"vgr_01"}, {"vgr_01_00"}, {"vgr_00_oms"},
        {"zagr_st_nr_tfoms"}, {"zagr_00_tfoms"},
        // The registers of medical organisations and insurers.
        {"form_lpu_pr"}, {"form_smo_pr_foms"}, {"form_smo_pr"},
        // Form N-2: section 1 of the insurer, of the fund, of the insurer's
        // correction chain and the earlier one; section 2 of each (the
        // insurer's also by its earlier name); section 3 of each.
        {"form_smo_01_146"}, {"form_smo_01_foms"}, {"form_smo_01_146a"}, {"form_smo_01"},
        {"form_smo_02_W"}, {"form_smo_02"}, {"form_smo_02_foms_w"}, {"form_smo_02A"},
        {"form_smo_03"}, {"form_smo_03_foms"}, {"form_smo_03a"},
        // The form 14-Ф application: its login and main window, the
        // organisation's and fund's windows, section 1 screen (also by its own
        // name), its section 2 and 3 sheets, error list (by both names), and
        // the section 1 sheet of the participating organisations.
        {"PassIn_f14_tfoms"}, {"fdxv2_n14_foms"}, {"oms_smo_0"}, {"oms_smo_foms"}, {"form_n14_01"}, {"form_lpu_01_kop"},
        {"form_n14_02"}, {"form_n14_03"}, {"form_smo_ohib"}, {"form_f14_ohib"}, {"form_f14-f_lpu"},
    };
    return names;
}

bool opened_by_name(std::string_view name) {
    const std::string wanted = platform::WindowRegistry::normalise(name);
    const auto& names = opened_names();
    return std::any_of(names.begin(), names.end(), [&](const OpenedName& n) {
        return platform::WindowRegistry::normalise(n.name) == wanted;
    });
}

}  // namespace startup
