#include "error_list.h"

#include "control_errors.h"

#include "db/registers.h"
#include "db/work_area_map.h"
#include "platform/field_text.h"
#include "platform/form.h"
#include "xbase/text.h"

#include <memory>

namespace sections {
namespace {

struct Organisation {
    std::string name, address;
};

// The organisation of kod0 in the register of medical organisations; the
// insurer's own code names the insurer, whatever organisation of the
// register shares it. The register is put back on the record and order it
// had: the window that opened the list may be working on it.
Organisation registered_organisation(startup::Session& s) {
    const startup::AppState& a = s.app;
    if (s.edition.kind == startup::EditionKind::smo && a.kod0 == a.own.kod0) return {a.own.naim0, a.own.adr0};
    xbase::Table* reg = s.areas.table(db::area::lpu_register);
    if (!reg) return {};
    const int order = reg->order();
    const bool was_eof = reg->eof();
    const std::uint32_t was = reg->recno();
    Organisation o;
    if (db::find_by_code(*reg, s.app.kod0)) {
        const xbase::Record r = reg->record();
        o = {platform::field_text(r, reg->field("lpu_name"), s.dates),
             platform::field_text(r, reg->field("adr_poh"), s.dates)};
    }
    reg->select_order(order);
    if (was_eof) {
        reg->go_bottom();
        reg->skip();
    } else {
        reg->go_to(was);
    }
    return o;
}

QColor row_colour(const xbase::Record& r) {
    return is_information_note(r.text("str0")) ? QColor(0, 185, 47) : QColor(255, 0, 0);
}

void print_list(platform::Form& f) {
    platform::Session& s = f.session();
    s.areas.select(db::area::control_errors);
    if (xbase::Table* t = s.areas.table(db::area::control_errors)) t->go_top();
    s.preview_report("prot_ohib");
}

void close_list(platform::Form& f) { f.release(); }

// The list of form N-1 and its form 14-Ф twin, which heads three columns
// in words, shows the date first and lists whatever table area 23 holds.
struct ErrorListUse {
    const char* window;  // its own name
    const char* caption;
    bool form14;
};

std::vector<platform::GridColumn> columns(const ErrorListUse& u) {
    std::vector<platform::GridColumn> c = {{"lpu_name", "Lpu_name"},    {"god_0", "God_0"},
                                           {"kvart", "Kvart"},          {"mes_0", "Mes_0"},
                                           {"zn_str_ekr", "Zn_str_ekr"}, {"zn_str_dbf", "Zn_str_dbf"}};
    if (u.form14) {
        c.insert(c.begin(), {{"data_vvod", "Дата ввода"}, {"str0", "Строка в которой ошибка"}, {"ohib", "Вид ошибки", 64}});
        return c;
    }
    c.insert(c.begin(), {{"str0", "Str0"}, {"ohib", "Ohib", 64}});
    c.push_back({"data_vvod", "Data_vvod"});
    return c;
}

std::string listed_alias(startup::Session& s, const ErrorListUse& u) {
    if (!u.form14) return "ohib_oms";
    const std::string alias = s.areas.alias(db::area::control_errors);
    return alias.empty() ? "ohib_f14" : alias;
}

platform::FormSpec error_list(startup::Session& s, const ErrorListUse& u) {
    // Looked up once, when the window opens.
    auto organisation = std::make_shared<const Organisation>(registered_organisation(s));
    platform::FormSpec f;
    f.name = u.window;
    f.caption = u.caption;
    f.size = {1100, 520};
    f.options.on_bottom = true;
    f.labels = {{"Название  ЛПУ", {10, 10, 130, 22}}, {"Почтовый адрес", {10, 40, 130, 22}}};
    f.boxes = {
        {"lpu_name", {150, 10, 940, 22}, platform::VariableBinding{[organisation] { return organisation->name; }}, true},
        {"adr_poh", {150, 40, 940, 22}, platform::VariableBinding{[organisation] { return organisation->address; }},
         true},
    };
    // The message column holds a whole control text over two lines.
    f.grids = {{"errors", {10, 75, 1080, 385}, listed_alias(s, u), columns(u), row_colour}};
    f.buttons = {{"print", "ПЕЧАТЬ", {10, 475, 150, 30}, print_list},
                 {"exit", "ВЫХОД", {940, 475, 150, 30}, close_list}};
    f.keys[Qt::Key_Escape] = close_list;
    return f;
}

}  // namespace

void register_error_list(startup::Session& s) {
    // The early section 1 screen opens the same list by a name of its own,
    // the form 14-Ф screen its twin by another.
    static const ErrorListUse n1{"form_lpu_ohib", "ОШИБКИ ПО ФОРМЕ №1  КОТОРЫЕ НЕОБХОДИМО ИСПРАВИТЬ", false};
    static const ErrorListUse f14{"form_smo_ohib", "ОШИБКИ ПО ФОРМЕ №2  КОТОРЫЕ НЕОБХОДИМО ИСПРАВИТЬ", true};
    s.windows.add("form_lpu_ohib", [&s] { return new platform::Form(error_list(s, n1), s); });
    for (const char* name : {"form_smo_ohib", "form_f14_ohib"})
        s.windows.add(name, [&s] { return new platform::Form(error_list(s, f14), s); });
    // The participants' sheet names the list by a name of its own: the list
    // of whichever error table area 23 holds.
    s.windows.add("form_oms_ohib", [&s] {
        const xbase::Table* errors = s.areas.table(db::area::control_errors);
        const bool form14 = errors && xbase::equal_ignoring_case(errors->name(), "ohib_f14");
        return new platform::Form(error_list(s, form14 ? f14 : n1), s);
    });
}

}  // namespace sections
