/*
 * Supplies the parts of a register window: its form description, the opening of its table, the
 * guard on its keys and the first focus. The functions find the grid by the name "register", which
 * register_frame gives it, so that name ties them together.
 */
#include "register_window.h"

#include "startup/app_binding.h"
#include "xbase/text.h"

#include <QTableWidget>

namespace smo {

platform::FormSpec register_frame(startup::Session& s, const std::string& name, const std::string& caption,
                                  const std::string& alias, std::vector<platform::GridColumn> columns, QSize size,
                                  const QRect& grid) {
    platform::FormSpec f;
    f.name = name;
    f.caption = caption;
    f.size = size;
    f.labels = {{"Название  ТФОМС", {10, 10, 130, 22}}, {"Почтовый адрес", {10, 40, 130, 22}}};
    // The header names the edition's own organisation, whatever organisation
    // the register's keys put into kod0, naim0 and adr0.
    const startup::AppState& a = s.app;
    // The boxes read s.app through a reference whenever the binding is called, so the session must
    // outlive the form.
    f.boxes = {{"naim0", {145, 10, 600, 22}, platform::VariableBinding{[&a] { return a.own.naim0; }}, true},
               {"adr0", {145, 40, 600, 22}, platform::VariableBinding{[&a] { return a.own.adr0; }}, true}};
    f.check_boxes = {{"tfoms", "Работнику ТФОМС", {760, 10, 200, 22}}};
    platform::GridSpec g{"register", grid, alias, std::move(columns)};
    g.follows_record = true;
    g.on_move = [](platform::Form& form) { form.refresh(); };
    f.grids = {std::move(g)};
    f.keys[Qt::Key_Escape] = [](platform::Form& form) { form.release(); };
    return f;
}

void open_register(startup::Session& s, int area) {
    s.environment.near = true;
    s.areas.select(area);
    xbase::Table& reg = s.areas.current();
    // The order is chosen before the seek, which searches by it; with near seeking on, an absent
    // key leaves the cursor on the next greater one.
    reg.select_order(2);
    reg.seek("  ");
}

// Qt counts columns and rows from 0 and gives -1 for no current cell, so an empty grid answers
// false.
bool on_code_column(platform::Form& f) {
    const QTableWidget* grid = f.grid("register");
    return grid && grid->hasFocus() && grid->currentColumn() == 0 && grid->currentRow() >= 0;
}

std::function<void(platform::Form&)> grid_key(void (*handler)(startup::Session&)) {
    return [handler](platform::Form& f) {
        if (!on_code_column(f)) return;
        // The cast is unchecked: the form must have been made with a startup::Session.
        handler(static_cast<startup::Session&>(f.session()));
    };
}

std::string row_text(const xbase::Table& reg, const char* field) { return xbase::trim_right(reg.text(field)); }

platform::Form* with_grid_focus(platform::Form* f) {
    if (QTableWidget* grid = f->grid("register")) grid->setFocus();
    return f;
}

}  // namespace smo
