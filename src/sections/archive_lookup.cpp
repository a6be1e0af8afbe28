#include "archive_lookup.h"

#include "control_errors.h"
#include "section1_uses.h"
#include "texts.h"

#include "db/keys.h"
#include "startup/preparation.h"
#include "startup/settings_record.h"
#include "xbase/text_compare.h"

namespace sections {
namespace {

const int archive_areas[] = {21, 22, 27};
const int viewing_areas[] = {11, 12, 13};

}  // namespace

void take_from_archive(startup::Session& s, const std::string& fund_screen) {
    startup::AppState& a = s.app;
    xbase::Table* package = s.areas.table(startup::package_copy_area);
    if (!package || package->eof()) {
        s.stop(texts::no_package_record);
        return;
    }
    const std::string lpu = package->text("lpu_cod"), god = package->text("god_0"), kvart = package->text("kvart"),
                      mes = package->text("mes_0");
    a.mes00 = mes;
    a.god00 = god;
    a.kvart00 = kvart;
    s.current_folder = s.folders.database;
    const std::string key = db::arx_key(a.kod_fil, lpu, god, kvart, mes);
    s.ui.message_box({texts::archive_key + key, "ВНИМАНИЕ !!!!", platform::Icon::stop});
    for (int n = 0; n < 3; ++n) {
        xbase::Table& archive = *s.areas.table(archive_areas[n]);
        archive.select_order(4);
        if (!archive.seek(key)) {
            s.ui.message_box({texts::archive_misses[n], "ВНИМАНИЕ !!!!  ЗАПРОС НЕ ОБРАБОТАН !!!", platform::Icon::stop});
            return;
        }
    }
    empty_control_errors(s);
    for (int area : viewing_areas) s.areas.table(area)->zap();
    for (int n = 0; n < 3; ++n) {
        xbase::Table& viewing = *s.areas.table(viewing_areas[n]);
        viewing.append_from(*s.areas.table(archive_areas[n]), [&key](const xbase::Record& r) {
            return xbase::exact_equal(db::arx_key(r.text("smo"), r.text("lpu_cod"), r.text("god_0"), r.text("kvart"),
                                                  r.text("mes_0")),
                                      key);
        });
        viewing.go_top();
        viewing.flush();
    }
    startup::set_status_text(s, "Формирование формы №1 МЕД");
    s.areas.select(1);
    if (const auto window = startup::window_for_payer(s, fund_screen, insurer_archive_screen)) s.open_window(*window);
    s.windows.refresh_active();
}

}  // namespace sections
