/*
 * Ties the form 14-Ф windows into a session and, in the form 14-Ф edition, also swaps in its
 * programs and adds a check of the fund's settings. The windows are registered whatever the
 * edition; the rest comes after the edition test.
 */
#include "registration.h"

#include "main_window.h"
#include "oms_smo_0.h"
#include "oms_smo_foms.h"
#include "unload_f14.h"
#include "participants_sheet.h"
#include "section1_f14.h"

#include "exchange/loaders.h"

#include "startup/config.h"
#include "startup/texts.h"

namespace form14 {
namespace {

bool fund_settings(startup::Session& s) {
    // Stops at the first key that is missing or empty and names the configuration file and that
    // key, so several gaps are reported one at a time.
    for (const char* key : {"fund_name", "fund_header_name", "fund_postal_address"}) {
        const auto it = s.config.settings.find(key);
        if (it == s.config.settings.end() || it->second.empty()) {
            s.stop(std::string(startup::texts::bad_settings_file) + startup::edition_config_file(s.folders, s.edition).string() +
                   ": НЕТ ПАРАМЕТРА " + key);
            return false;
        }
    }
    return true;
}

}  // namespace

void register_form14_application(startup::Session& s) {
    register_main_window(s);
    register_oms_smo_0(s);
    register_oms_smo_foms(s);
    register_form14_section1(s);
    register_participants_sheet(s);
    if (s.edition.kind != startup::EditionKind::form14) return;
    // Its unload and reload under the names of form N-1's packer and reload.
    s.programs["vgr_00"] = unload_to_fund;
    s.programs["zagr_01_tfoms"] = exchange::run_form14_reload;
    s.configuration_checks.push_back(fund_settings);
}

}  // namespace form14
