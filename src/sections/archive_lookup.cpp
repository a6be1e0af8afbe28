/*
 * Turns the current package record into an archive key, finds that key in three archive tables and
 * copies the matching records into the viewing tables for a screen to show. The searches come
 * first and the emptying after them, inside one press. No package record or a missing section ends
 * the work early, with no screen opened.
 */
#include "archive_lookup.h"

#include "control_errors.h"
#include "section1_uses.h"
#include "sheet_uses.h"
#include "texts.h"

#include "db/keys.h"
#include "db/work_area_map.h"
#include "startup/preparation.h"
#include "startup/settings_record.h"
#include "platform/press.h"
#include "xbase/text_compare.h"

namespace sections {

void take_from_archive(startup::Session& s, const std::string& fund_screen, const std::string& press,
                       const std::optional<std::string>& report_name) {
    startup::AppState& a = s.app;
    xbase::Table* package = s.areas.table(db::area::package[1]);
    if (!package || package->eof()) {
        s.stop(texts::no_package_record);
        return;
    }
    const std::string lpu = package->text("lpu_cod"), god = package->text("god_0"), kvart = package->text("kvart"),
                      mes = package->text("mes_0");
    // Set before the search, so they keep the package's period even when the archive lacks the
    // report.
    a.mes00 = mes;
    a.god00 = god;
    a.kvart00 = kvart;
    s.current_folder = s.folders.database;
    const std::string key = db::arx_key(a.kod_fil, lpu, god, kvart, mes);
    s.ui.message_box({texts::archive_key + key, "ВНИМАНИЕ !!!!", platform::Icon::stop});
    using db::area::n1_archive, db::area::n1_review;
    for (int n = 1; n <= 3; ++n) {
        xbase::Table& archive = *s.areas.table(n1_archive[n]);
        // The seek uses the order selected here, so this has to come first.
        archive.select_order(4);
        if (!archive.seek(key)) {
            s.ui.message_box({texts::archive_misses[n - 1], "ВНИМАНИЕ !!!!  ЗАПРОС НЕ ОБРАБОТАН !!!", platform::Icon::stop});
            return;
        }
    }
    {
        // The emptied tables, the copies and the status text are one press,
        // ended before the screen opens on them.
        platform::Press taking(s, press);
        empty_control_errors(s);
        for (int area : n1_review) s.areas.table(area)->zap();
        for (int n = 1; n <= 3; ++n) {
            xbase::Table& viewing = *s.areas.table(n1_review[n]);
            // The filter rebuilds the key from each archive record, with `smo` in the place that
            // kod_fil had above, and wants the full key equal, so a record that merely begins
            // alike stays out.
            viewing.append_from(*s.areas.table(n1_archive[n]), [&key](const xbase::Record& r) {
                return xbase::exact_equal(db::arx_key(r.text("smo"), r.text("lpu_cod"), r.text("god_0"), r.text("kvart"),
                                                      r.text("mes_0")),
                                          key);
            });
            viewing.go_top();
            viewing.flush();
        }
        startup::set_status_text(s, "Формирование формы №1 МЕД");
        taking.commit();
    }
    s.areas.select(db::area::working[1]);
    // When no window is found for the payer, nothing opens, but the viewing tables stay filled.
    if (const auto window = startup::window_for_payer(s, fund_screen, insurer_archive_screen))
        s.open_window(*window, Chain{.report_name = report_name});
    s.windows.refresh_active();
}

}  // namespace sections
