/*
 * Builds the specifications of the analyses' buttons and labels and binds each button to an action
 * on the session. The caller's `at` turns a column and a row into a rectangle, which the third
 * column widens or shifts to fit several buttons in one row. An action runs only when its button
 * is pressed, long after the list was built, so the session must outlive the form that holds the
 * buttons. Separately, a check of the insurers' captions is added to those the session keeps for
 * its configuration.
 */
#include "buttons.h"

#include "norm_analyses.h"
#include "nr_summaries.h"
#include "reprint.h"
#include "spreadsheet_copy.h"
#include "volumes.h"

#include "db/work_area_map.h"
#include "startup/config.h"
#include "startup/texts.h"

namespace analysis {
namespace {

// Only the fund's edition, whose main window carries the analyses, reads them.
bool captions_readable(startup::Session& s) {
    // Any other edition passes without the captions being touched, so their absence cannot stop
    // it.
    if (s.edition.main_window != "foms_oms_smo") return true;
    return startup::read_or_stop(s, [&s] { read_insurer_captions(s.folders); });
}

// The settings area is made current before the window opens, and the active window is refreshed
// once open_window returns.
void statistics_settings(startup::Session& s) {
    s.areas.select(db::area::settings);
    s.open_window("zagr_st_nr_tfoms");
    s.windows.refresh_active();
}

const char* const tooltip = "Загрузка информации по Аналитическому учету средств";

// The norm analyses, the volume summaries and the paid totals in the third
// column, each norm analysis with its copy and its reprint beside it.
QRect wide(const QRect& r) { return {r.x(), r.y(), 150, r.height()}; }
// The n-th small button right of a wide one, n counted from 1. With r at x = 400 the wide button
// ends at 550, the first small one runs from 555 to 610 and the second from 615 to 670, so gaps of
// 5 remain.
QRect beside(const QRect& r, int n) { return {r.x() + 155 + 60 * (n - 1), r.y(), 55, r.height()}; }

// The norm analyses whose results have a copy and a reprint of their own.
struct NormButtons {
    // Row of the third column, handed to `at` as at(2, row); the wide button and its two small
    // ones share it.
    int row;
    const char *analysis, *caption;
    NormAnalysis which;
    // Here copy and reprint are button names, like analysis above; workbook, table and layout are
    // what those two buttons pass on.
    const char *copy, *workbook, *reprint, *table, *layout;
};

// Rows 0 and 1 share the table nr_01, rows 2 and 3 share nr_02. Copy and reprint are told the
// table, not the analysis that filled it.
const NormButtons norm_buttons[] = {
    {0, "Command17", "Анализ вып.нормат.", NormAnalysis::picked, "Command19", "analiz_00.xls", "Command22", "nr_01",
     "stat_f14_04"},
    {1, "Command20", "Анализ вып.норм.МО", NormAnalysis::every_05, "Command21", "analiz_01.xls", "Command23", "nr_01",
     "stat_f14_05"},
    {2, "Command18", "Анализ вып.норм.№2", NormAnalysis::every_06, "Command24", "analiz_02.xls", "Command25", "nr_02",
     "stat_f14_06"},
    {3, "Command26", "Анализ вып.норм.№3", NormAnalysis::region, "Command27", "analiz_03.xls", "Command28", "nr_02",
     "stat_f14_06"},
};

}  // namespace

std::vector<platform::LabelSpec> analysis_labels(const std::function<QRect(int, int)>& at) {
    return {{"Оплач.обьемы: ИТОГО ЛПУ", wide(at(2, 8))}};
}

// `at` is asked for columns 0 to 2: rows 0 to 5 in the first two, rows 0 to 8 in the third.
std::vector<platform::ButtonSpec> analysis_buttons(startup::Session& s, const std::function<QRect(int, int)>& at) {
    // The returned callback holds the action by value and the session by reference; the form
    // passed at the press is not used.
    auto press = [&s](std::function<void(startup::Session&)> action) {
        return [&s, action](platform::Form&) { action(s); };
    };
    auto volume = [&](VolumeButton b) { return press([b](startup::Session& session) { volumes(session, b); }); };
    auto norms = [&](NormAnalysis a) { return press([a](startup::Session& session) { norm_analysis(session, a); }); };
    // Only the pointers are captured, so table and workbook must be string literals or other text
    // that lasts as long as the button.
    auto copy_of = [&](const char* table, const char* workbook) {
        return press([table, workbook](startup::Session& session) { spreadsheet_copy(session, table, workbook); });
    };
    auto again = [&](const char* table, const char* layout) {
        return press([table, layout](startup::Session& session) { reprint(session, table, layout); });
    };
    // The first half's buttons carry no tool tips: the window shows none.
    std::vector<platform::ButtonSpec> buttons = {
        {"Command42", "12", at(0, 0), press([](startup::Session& x) { norm_fulfilment(x, "stat_f14_01"); })},
        {"Command35", "Выполн. нормативы Кор.", at(0, 1),
         press([](startup::Session& x) { norm_fulfilment(x, "stat_f14_01-KOR"); })},
        {"Command43", "Итоги", at(0, 2), press(department_type_summary)},
        {"Command12", "УСТАН. СТАТ.", at(0, 3), press(statistics_settings)},
        {"Command13", "*.xls", at(0, 4), copy_of("nr_00", "normativ_00.xls")},
        {"Command14", "*xls", at(0, 5), copy_of("nr_00", "normativ_01.xls")},
        {"Command44", "Принятые обьемы", at(1, 0), volume(VolumeButton::accepted)},
        {"Command46", "Оплаченные обьемы", at(1, 1), volume(VolumeButton::paid)},
        {"Command45", "Итоги", at(1, 2), volume(VolumeButton::accepted_totals)},
        {"Command47", "Итоги", at(1, 3), volume(VolumeButton::paid_totals)},
        {"Command15", "*.xls", at(1, 4), copy_of("nr_00", "pr_obem_00.xls")},
        {"Command16", "*.xls", at(1, 5), copy_of("nr_00", "opl_obem_00.xls")},
        {"Command30", "Анализ вып.норм.МО", wide(at(2, 4)), norms(NormAnalysis::every_05W), tooltip},
        {"Command31", "по МО", wide(at(2, 5)), norms(NormAnalysis::picked_named), tooltip},
        {"Command32", "Вып. нормат.", wide(at(2, 6)), press(volume_summary), tooltip},
        {"Command34", "$ЛПУ", wide(at(2, 7)), press(all_volume_summary), tooltip},
        {"Command29", "Итоги", beside(at(2, 8), 1), volume(VolumeButton::region_paid_totals), tooltip},
    };
    // Each table row gives three buttons: for row 1 these are Command20, its copy Command21 and
    // its reprint Command23.
    for (const NormButtons& n : norm_buttons) {
        const QRect row = at(2, n.row);
        buttons.push_back({n.analysis, n.caption, wide(row), norms(n.which), tooltip});
        buttons.push_back({n.copy, "*.xls", beside(row, 1), copy_of(n.table, n.workbook), tooltip});
        buttons.push_back({n.reprint, "Печ.", beside(row, 2), again(n.table, n.layout), tooltip});
    }
    return buttons;
}

void register_analyses(startup::Session& s) { s.configuration_checks.push_back(captions_readable); }

}  // namespace analysis
