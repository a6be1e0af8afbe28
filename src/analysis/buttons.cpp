#include "buttons.h"

#include "nr_summaries.h"
#include "spreadsheet_copy.h"
#include "volumes.h"

#include "db/work_area_map.h"
#include "startup/config.h"
#include "startup/texts.h"

namespace analysis {
namespace {

// Only the fund's edition, whose main window carries the analyses, reads them.
bool captions_readable(startup::Session& s) {
    if (s.edition.main_window != "foms_oms_smo") return true;
    try {
        read_insurer_captions(s.folders);
        return true;
    } catch (const startup::ConfigError& e) {
        s.stop(e.message(startup::texts::no_settings_file, startup::texts::bad_settings_file));
        return false;
    }
}

void statistics_settings(startup::Session& s) {
    s.areas.select(db::area::settings);
    s.open_window("zagr_st_nr_tfoms");
    s.windows.refresh_active();
}

}  // namespace

std::vector<platform::ButtonSpec> analysis_buttons(startup::Session& s, const std::function<QRect(int, int)>& at) {
    auto press = [&s](std::function<void(startup::Session&)> action) {
        return [&s, action](platform::Form&) { action(s); };
    };
    auto copy = [&](const char* workbook) {
        return press([workbook](startup::Session& session) { spreadsheet_copy(session, "nr_00", workbook); });
    };
    auto volume = [&](VolumeButton b) { return press([b](startup::Session& session) { volumes(session, b); }); };
    // The buttons carry no tool tips: the window shows none.
    return {
        {"Command42", "12", at(0, 0), press([](startup::Session& x) { norm_fulfilment(x, "stat_f14_01"); })},
        {"Command35", "Выполн. нормативы Кор.", at(0, 1),
         press([](startup::Session& x) { norm_fulfilment(x, "stat_f14_01-KOR"); })},
        {"Command43", "Итоги", at(0, 2), press(department_type_summary)},
        {"Command12", "УСТАН. СТАТ.", at(0, 3), press(statistics_settings)},
        {"Command13", "*.xls", at(0, 4), copy("normativ_00.xls")},
        {"Command14", "*xls", at(0, 5), copy("normativ_01.xls")},
        {"Command44", "Принятые обьемы", at(1, 0), volume(VolumeButton::accepted)},
        {"Command46", "Оплаченные обьемы", at(1, 1), volume(VolumeButton::paid)},
        {"Command45", "Итоги", at(1, 2), volume(VolumeButton::accepted_totals)},
        {"Command47", "Итоги", at(1, 3), volume(VolumeButton::paid_totals)},
        {"Command15", "*.xls", at(1, 4), copy("pr_obem_00.xls")},
        {"Command16", "*.xls", at(1, 5), copy("opl_obem_00.xls")},
    };
}

void register_analyses(startup::Session& s) { s.configuration_checks.push_back(captions_readable); }

}  // namespace analysis
