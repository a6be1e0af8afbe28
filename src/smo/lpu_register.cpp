#include "lpu_register.h"

#include "register_window.h"
#include "report_copies.h"
#include "search_keys.h"
#include "texts.h"

#include "db/registers.h"
#include "db/work_area_map.h"
#include "startup/period_check.h"
#include "startup/settings_record.h"
#include "platform/press.h"
#include "xbase/decimal.h"
#include "xbase/text.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>

#include <memory>

namespace smo {
namespace {

using startup::Session;

const char* const n1_layouts_preview[] = {"forma_lpu_01_smo", "forma_lpu_02_146W", "forma_lpu_03_W"};
const char* const n1_layouts_print[] = {"forma_lpu_01_146", "forma_lpu_02_146W", "forma_lpu_03_W"};

xbase::Table& lpu_register(Session& s) { return *s.areas.table(db::area::lpu_register); }

// The row's period becomes the current one, blanks for a row without one.
void take_row_period(Session& s, const xbase::Table& reg) {
    s.app.god0 = reg.text("god_0");
    s.app.mes0 = reg.text("mes_0");
    s.app.kvart0 = reg.text("kvart");
}

// The report header from the register row of `code`, or "? " and blanks.
void header_from_register(Session& s, const std::string& code, std::string startup::AppState::*name) {
    xbase::Table& reg = lpu_register(s);
    if (db::find_by_code(reg, code)) {
        s.app.*name = s.app.lpuname = row_text(reg, "lpu_name");
        s.app.adrpoh = row_text(reg, "adr_poh");
    } else {
        s.app.*name = "? ";
        s.app.lpuname = s.app.adrpoh = " ";
    }
}

void select_copies(Session& s) {
    s.areas.select(db::area::n1_review[1]);
    s.areas.current().go_top();
}

}  // namespace

namespace {

// F3 and F4: the row's name and address head the report, and its own
// figures are copied first: of the current period for the preview (F3), of
// the row's period, which becomes current, for the printer (F4).
void print_row(Session& s, bool row_period) {
    xbase::Table& reg = lpu_register(s);
    const std::string code = reg.text("lpu_cod");
    const std::string name = row_text(reg, "lpu_name");
    if (row_period) {
        take_row_period(s, reg);
        s.app.naim_fil = s.app.naim0_1 = name;
    }
    s.app.naim0 = s.app.lpuname = name;
    s.app.adr0 = s.app.adrpoh = row_text(reg, "adr_poh");
    {
        platform::Press press(s, row_period ? texts::key_print_2 : texts::key_print_1);
        copy_report(press, s, Report::n1_for_payer, code, true);
        press.commit();
    }
    select_copies(s);
    for (const char* layout : row_period ? n1_layouts_print : n1_layouts_preview) {
        if (row_period) s.print_report(layout);
        else s.preview_report(layout);
    }
    s.windows.refresh_active();
}

}  // namespace

void print_for_current_period(Session& s) { print_row(s, false); }

void print_for_row_period(Session& s) { print_row(s, true); }

void open_report(Session& s) {
    xbase::Table& reg = lpu_register(s);
    const std::string code = reg.text("lpu_cod");
    take_row_period(s, reg);
    s.app.naim_fil = s.app.naim0;
    s.app.naim0 = s.app.naim0_1 = row_text(reg, "lpu_name");
    s.app.adr0 = row_text(reg, "adr_poh");
    header_from_register(s, code, &startup::AppState::naim0_1);
    open_report_copy(s, Report::n1_for_payer, reg, code, "form_lpu_01lpu_146");
    s.windows.refresh_active();
}

bool new_entry(Session& s) {
    xbase::Table& reg = lpu_register(s);
    startup::AppState& a = s.app;
    a.kod0 = reg.text("lpu_cod");
    const bool blank_period =
        db::find_by_code(reg, a.kod0) && xbase::trim(reg.text("god_0") + reg.text("kvart") + reg.text("mes_0")).empty();
    if (!blank_period) {
        s.ui.message_box({texts::period_already_set, texts::not_processed_title, platform::Icon::stop});
        a.kod0 = a.own.kod0;
        return false;
    }
    if (!startup::current_period_checks(s, 2010)) {
        a.kod0 = a.own.kod0;
        return false;
    }
    const std::string code = a.kod0;
    header_from_register(s, code, &startup::AppState::naim0);
    a.naim0_1 = a.naim0;
    {
        // The copy and the row's mark are one change, written before the
        // screen takes input.
        platform::Press press(s, texts::key_new_entry);
        copy_report(press, s, Report::n1_any_payer, code, false);
        if (db::find_by_code(reg, code)) {
            db::set_submission_mark(reg, "0 ", a.god0, a.kvart0, a.mes0, s.clock.today());
            reg.flush();
        }
        startup::set_status_text(s, texts::status_new_entry);
        press.commit();
    }
    select_copies(s);
    s.open_window("form_lpu_01lpu_146");
    s.windows.refresh_active();
    return true;
}

void closed_key(Session& s) {
    s.ui.message_box({texts::period_not_set, texts::not_processed_title, platform::Icon::stop});
}

int number_rows(Session& s, Listing which) {
    xbase::Table& reg = lpu_register(s);
    auto meets = [which](const xbase::Table& r) {
        const xbase::Decimal errors = xbase::val(r.text("ohib_0"));
        const bool submitted = r.text("sdano") == "+";
        switch (which) {
            case Listing::with_errors: return errors > xbase::Decimal();
            case Listing::without_errors: return errors.is_zero();
            case Listing::not_submitted: return !submitted;
            case Listing::submitted: return submitted;
        }
        return false;
    };
    reg.select_order(2);
    int n = 0;
    // A register without nom_por (form 14-Ф's) is counted, not numbered.
    const bool numbered = reg.has_field("nom_por");
    for (reg.go_top(); !reg.eof(); reg.skip()) {
        const int number = meets(reg) ? ++n : 0;
        if (numbered) reg.replace("nom_por", xbase::Decimal::integer(number));
    }
    reg.flush();
    reg.go_top();
    static const char* const layouts[] = {"prot_otr_oh0", "prot_otr_oh1", "prot_ns_sbod", "prot_ns"};
    s.areas.select(db::area::lpu_register);
    s.preview_report(layouts[int(which)]);
    return n;
}

namespace {

platform::FormSpec describe(Session& s) {
    // The grid shows whatever register area 7 holds (f14_f_lpu in the
    // form 14-Ф edition); a column it lacks stays blank.
    platform::FormSpec f = register_frame(s, "form_lpu_pr", texts::lpu_register_caption, s.areas.alias(db::area::lpu_register),
                                          {{"lpu_cod", "Lpu_cod"},
                                           {"lpu_name", "Lpu_name", 40},
                                           {"sdano", "Sdano"},
                                           {"ohib_0", "Ohib_0"},
                                           {"mes_0", "Mes_0"},
                                           {"kvart", "Kvart"},
                                           {"god_0", "God_0"},
                                           {"ost_kon", "Ost_kon"},
                                           {"data_ras", "Data_ras"},
                                           {"adr_poh", "Adr_poh", 40},
                                           {"tfoms_0", "Tfoms_0"},
                                           {"tfoms_par", "Tfoms_par"},
                                           {"lpu_par", "Lpu_par"},
                                           {"prim_0", "Prim_0"},
                                           {"nom_por", "Nom_por"},
                                           {"reg_0", "Reg_0"}},
                                          {1240, 650}, {10, 100, 1220, 440});
    f.options.modal = true;
    f.options.placement = platform::Placement::maximised;
    f.options.on_bottom = true;
    const char* legend[] = {"ESC - Выход", texts::key_print_1, texts::key_print_2, "F5  - copy на диск ЛПУ", "F6  - КОРР.",
                            texts::key_new_entry};
    for (int i = 0; i < 6; ++i) f.labels.push_back({legend[i], {10 + 200 * i, 70, 190, 22}});

    // The search: typed as the Russian layout types it; a click sets order
    // 1, leaving order 2, each seeking the first two characters typed.
    auto typed = std::make_shared<std::string>();
    f.labels.push_back({"Поиск по коду", {10, 552, 110, 22}});
    platform::BoxSpec search{"search", {125, 552, 120, 22},
                             platform::VariableBinding{[typed] { return *typed; }, [typed](const std::string& t) { *typed = t; }}};
    search.typed_as = search_box_character;
    search.on_touch = [&s, typed](platform::Form& form) {
        *typed = form.box("search")->text().toStdString();
        xbase::Table& reg = lpu_register(s);
        reg.select_order(form.box("search")->hasFocus() ? 1 : 2);
        reg.seek(xbase::utf8_substr(*typed, 0, 2));
        form.refresh();
    };
    // Enter takes the cursor to the row found, once the key itself is done
    // with, so that the grid does not take it for its own Enter.
    search.on_enter = [](platform::Form& form) {
        QTableWidget* grid = form.grid("register");
        QTimer::singleShot(0, grid, [grid] { grid->setFocus(); });
    };
    f.boxes.push_back(std::move(search));

    auto list = [&s](Listing which) {
        return [&s, which](platform::Form& form) {
            number_rows(s, which);
            form.refresh();
        };
    };
    const int y = 590, w = 190, h = 30;
    f.buttons = {{"errors", "Отчет на ОШИБКИ", {10, y, w, h}, list(Listing::with_errors)},
                 {"no_errors", "Отчет без ОШИБОК", {210, y, w, h}, list(Listing::without_errors)},
                 {"not_submitted", "Отчет НЕСДАЛИ ", {410, y, w, h}, list(Listing::not_submitted)},
                 {"submitted", "Отчет СДАЛИ:", {610, y, w, h}, list(Listing::submitted)},
                 {"search_errors", "Поиск по Ошибкам:", {810, y, w, h}, list(Listing::submitted)},
                 {"exit", "ВЫХОД", {1030, y, w, h}, [](platform::Form& form) { form.release(); }}};

    f.keys[Qt::Key_F3] = grid_key(print_for_current_period);
    f.keys[Qt::Key_F4] = grid_key(print_for_row_period);
    f.keys[Qt::Key_Return] = f.keys[Qt::Key_Enter] = grid_key(open_report);
    f.keys[Qt::Key_F8] = grid_key([](Session& session) { new_entry(session); });
    // Those four print form N-1 and write the areas of its reports, which
    // the form 14-Ф edition fills with other tables: there they are closed.
    if (s.edition.kind == startup::EditionKind::form14)
        for (int key : {Qt::Key_F3, Qt::Key_F4, Qt::Key_Return, Qt::Key_Enter, Qt::Key_F8}) f.keys[key] = grid_key(closed_key);
    f.keys[Qt::Key_F5] = f.keys[Qt::Key_F6] = grid_key(closed_key);
    // Whatever the keys made of kod0, naim0 and adr0, the main window names
    // the edition's own organisation again.
    f.on_close = [&s](platform::Form&) { startup::take_own_organisation_back(s.app); };
    return f;
}

}  // namespace

void register_lpu_register(Session& s) {
    s.windows.add("form_lpu_pr", [&s] {
        open_register(s, db::area::lpu_register);
        return with_grid_focus(new platform::Form(describe(s), s));
    });
}

}  // namespace smo
