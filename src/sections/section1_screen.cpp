#include "section1_screen.h"

#include "archive_lookup.h"
#include "control_errors.h"
#include "texts.h"

#include "db/record_layouts.h"
#include "startup/app_binding.h"
#include "xbase/text.h"

#include <QLineEdit>

#include <algorithm>

namespace sections {
namespace {

using startup::AppState;

// The rows of section 1 in the order of their numbers; `row` names the cell
// (Latin letters), `number` is the label (Cyrillic).
struct Row {
    const char* number;
    const char* row;
    const char* caption;
};

const Row rows[] = {
    {"01", "01", " Поступило авансовых платежей в предыдущем месяце на оплату медицинской помощи "},
    {"01а", "01a", " остаток предыдущего периода"},
    {"01б", "01b", " переавансирование средств предыдущего месяца"},
    {"02", "02",
     " Поступило средств на оплату медицинской помощи в отчетном месяце из страховой медицинской организации, всего "
     "( стр.03+стр.04)"},
    {"", "", "в том числе:"},
    {"03", "03",
     "авансовый платеж на оплату медицинских расходов на оказание медицинской помощи в отчетном месяце "},
    {"04", "04", " на оплату медицинской помощи, оказанной в предыдущем месяце "},
    {"05", "05",
     "Поступило средств на оплату медицинской помощи в отчетном месяце из территориального фонда по меж.территориальным "
     "расчетам"},
    {"06", "06",
     "Сумма средств, по счетам,  предоставленным страховой медицинской организации к оплате в отчетном месяце, за "
     "предыдущий месяц"},
    {"07", "07",
     " в том числе сумма средств, не принятых(удержанных) по результатам контроля обьемов, сроков, качества и условий "
     "предоставления медицинской помощи из представленных к оплате счетов"},
    {"07а", "07a", " сумма средств возвращенных из СМО в медицинскую организацию из представленных к оплате счетов"},
    {"07б", "07b", " остаток предыдущего периода"},
    {"08", "08",
     "Сумма средств по счетам, предоставленным территориальному фонду к оплате в отчетном месяце по "
     "меж.территориальным расчетам"},
    {"09", "09",
     " в том числе сумма средств, не принятых(удержанных) по результатам контроля обьемов, сроков, качества и условий "
     "предоставления медицинской помощи по меж. территориальным  расчетам  оказанных в предыдущем месяце"},
};

const char* const row03_two_blanks =
    "авансовый платеж на оплату медицинских расходов на оказание медицинской помощи в отчетном  месяце ";

// Every row's value stands in column 3.
std::string cell(const std::string& row) { return db::cell_name(row, 3); }

bool listed(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

Section1Screen& screen(platform::Form& f) { return static_cast<Section1Screen&>(f); }

void show_errors(Section1Screen& w) {
    startup::Session& s = w.edition();
    s.areas.select(control_error_area);
    s.open_window("form_lpu_ohib");
    s.windows.refresh_active();
}

void print(Section1Screen& w) {
    startup::Session& s = w.edition();
    if (w.use().print_layouts.empty()) {
        s.ui.message_box({"ЗАКРЫТО !!!", "ВНИМАНИЕ !!!!!", platform::Icon::stop});
        return;
    }
    for (const std::string& layout : w.use().print_layouts) s.preview_report(layout);
}

void on_button(Section1Screen& w, const Section1Button& b) {
    switch (b.action) {
        case Action::error_list: return show_errors(w);
        case Action::next_sheet: return next_sheet(w);
        case Action::emergency_exit: return emergency_exit(w);
        case Action::print: return print(w);
        case Action::archive: return take_from_archive(w.edition(), "form_lpu_01lpu_146a");
        case Action::open_beside:
            w.edition().open_window(b.window);
            w.edition().windows.refresh_active();
            return;
        case Action::nothing: return;
    }
}

platform::FormSpec describe(startup::Session& s, const Section1Use& u) {
    platform::FormSpec f;
    f.name = u.name;
    f.caption = "РАЗДЕЛ 1.  ИСПОЛЬЗОВАНИЕ СРЕДСТВ ОБЯЗАТЕЛЬНОГО МЕДИЦИНСКОГО СТРАХОВАНИЯ";
    f.size = {1000, 800};
    f.options.close_box = u.close_box_works ? platform::CloseBox::working : platform::CloseBox::disabled;
    f.options.minimise_button = f.options.maximise_button = false;

    // The header.
    auto field = [&u](const char* name) { return platform::FieldBinding{u.alias, name}; };
    const struct {
        const char* caption;
        const char* name;
        int label_x, box_x, box_width;
    } keys[] = {{"Код ЛПУ:", "lpu_cod", 10, 85, 40},
                {"Квартал расчета:", "kvart", 145, 270, 40},
                {"Месяц расчета:", "mes_0", 330, 445, 40},
                {"Год расчета:", "god_0", 505, 600, 60}};
    for (const auto& k : keys) {
        f.labels.push_back({k.caption, {k.label_x, 10, k.box_x - k.label_x - 5, 22}});
        f.boxes.push_back({k.name, {k.box_x, 10, k.box_width, 22}, field(k.name), true});
    }
    platform::BoxSpec ver{"ver", {780, 10, 200, 22}, field("ver"), true};
    ver.max_length = 20;
    f.boxes.push_back(std::move(ver));
    f.labels.push_back({"Название месяца:", {10, 40, 130, 22}});
    f.boxes.push_back({"mes_2008", {140, 40, 150, 22}, startup::bind(s, &AppState::mes_2008), true});
    f.labels.push_back({"Выполняется для:", {310, 40, 130, 22}});
    f.boxes.push_back({"naim_fil", {440, 40, 540, 22}, startup::bind(s, &AppState::naim_fil), true});
    f.boxes.push_back({"name", {10, 70, u.balance_box ? 760 : 970, 22},
                       startup::bind(s, u.reviewed_name ? &AppState::naim0_1 : &AppState::naim0), true});
    if (u.balance_box)
        f.boxes.push_back({"ostkon", {780, 70, 200, 22},
                           platform::VariableBinding{[&s] { return s.app.ostkon.to_string(); }, {}}, true});

    // The table: headings, then one line per row.
    const int top = 100;
    f.labels.push_back({"Наименование показателя", {10, top, 640, 22}});
    f.labels.push_back({"№  стр", {660, top, 60, 22}});
    f.labels.push_back({"Величина показателя", {730, top, 160, 22}});
    f.labels.push_back({"Примечание", {900, top, 90, 22}});
    f.labels.push_back({"1", {10, top + 22, 640, 18}});
    f.labels.push_back({"2", {660, top + 22, 60, 18}});
    f.labels.push_back({"3", {730, top + 22, 160, 18}});
    f.labels.push_back({"4", {900, top + 22, 90, 18}});
    int y = top + 44;
    for (const Row& r : rows) {
        const std::string row = r.row;
        const bool heading = row.empty();
        const int h = heading ? 22 : 40;
        f.labels.push_back({row == "03" && u.row03_two_blanks ? row03_two_blanks : r.caption, {10, y, 640, h}});
        if (!heading) {
            f.labels.push_back({r.number, {660, y, 60, h}});
            platform::BoxSpec b{cell(row), {730, y + 9, 160, 22}, platform::FieldBinding{u.alias, cell(row), "0.00"}};
            b.read_only = u.read_only || row == "02" || listed(u.read_only_rows, row);
            if (auto d = u.digits.find(row); d != u.digits.end()) b.integer_digits = d->second;
            if ((row == "03" || row == "04") && !u.read_only) b.on_touch = [](platform::Form& form) { recompute_row_02(screen(form)); };
            f.boxes.push_back(std::move(b));
        }
        y += h + 2;
    }
    for (int i = 0; i < u.legend_count; ++i) f.labels.push_back({u.legend, {10 + 500 * i, y + 4, 480, 22}});

    // The buttons.
    const int per_line = 5, w = 190, bh = 30;
    for (std::size_t i = 0; i < u.buttons.size(); ++i) {
        const Section1Button& b = u.buttons[i];
        const QRect at(10 + int(i % per_line) * (w + 6), y + 34 + int(i / per_line) * (bh + 6), w, bh);
        f.buttons.push_back({"button" + std::to_string(i + 1), b.caption, at,
                             [&b](platform::Form& form) { on_button(screen(form), b); }, b.tooltip});
    }
    f.size = {1000, y + 34 + int((u.buttons.size() + per_line - 1) / per_line) * (bh + 6) + 10};
    f.keys[Qt::Key_Escape] = [](platform::Form& form) { escape(screen(form)); };
    if (u.store_area) f.may_write = [](platform::Form& form) {
        Section1Screen& w = screen(form);
        if (w.still_bound()) return true;
        w.edition().stop(texts::record_changed);
        return false;
    };
    return f;
}

// The opening step of the package and archive views: their section 1 table
// at its first record.
void open_on_first_record(startup::Session& s, const Section1Use& u) {
    if (!u.goes_top_on_opening) return;
    s.areas.select(u.areas[0]);
    if (xbase::Table* t = s.areas.table(u.areas[0])) t->go_top();
}

}  // namespace

Section1Screen::Section1Screen(startup::Session& s, const Section1Use& use)
    : platform::Form(describe(s, use), s), session_(&s), use_(&use),
      store_use_(section1_store(use.areas[0], use.store_area)) {
    if (stores()) bound_ = bound_record(s, store_use_);
}

bool Section1Screen::still_bound() const {
    return bound_ && sections::still_bound(*session_, store_use_, *bound_);
}

bool Section1Screen::store() { return store_bound(*session_, store_use_, bound_); }

void recompute_row_02(Section1Screen& w) {
    startup::Session& s = w.edition();
    xbase::Table* t = s.areas.find(w.use().alias);
    if (!t || t->eof() || !t->has_field("str_02_3") || (w.stores() && !w.still_bound())) return;
    // The boxes as they show now: a box being left has not written yet.
    auto shown = [&](const char* field) {
        auto n = xbase::parse_stored_number(w.box(field)->text().toStdString());
        return n ? *n : t->has_field(field) ? t->number(field) : xbase::Decimal();
    };
    const xbase::Decimal sum = shown("str_03_3") + shown("str_04_3");
    const xbase::FieldDescriptor& d = t->field("str_02_3");
    if (!xbase::format_field_number(sum, d.width, d.decimals)) {
        s.stop(std::string(texts::sum_does_not_fit) + d.name);
        return;
    }
    t->replace("str_02_3", sum);
    w.box("str_02_3")->setText(QString::fromStdString(xbase::trim(t->text("str_02_3"))));
}

void escape(Section1Screen& w) {
    startup::Session& s = w.edition();
    const Section1Use& u = w.use();
    // A cell that holds no number ends the handler before anything is stored.
    const int failures = run_controls(s, {{u.areas[0], u.areas[1], u.areas[2]}, u.checks(), u.cross_values});
    if (u.section1_to_first_after_run)
        if (xbase::Table* t = s.areas.table(u.areas[0])) t->go_top();
    if (w.stores() && !w.store()) {
        s.app.ohib_razd1 = failures > 0 ? 1 : 0;
        return;
    }
    if (controls_passed(s, failures)) w.release();
    if (!w.stores()) s.areas.select(u.areas[0]);
}

void next_sheet(Section1Screen& w) {
    startup::Session& s = w.edition();
    s.app.ohib_razd1 = 0;
    empty_control_errors(s);
    if (w.stores() && !w.store()) return;
    s.open_window(w.use().next_sheet);
    w.release();
    s.windows.refresh_active();
}

void emergency_exit(Section1Screen& w) {
    startup::Session& s = w.edition();
    empty_control_errors(s);
    // A refused store is said in its own box; the window is left all the
    // same, since this is the way out that keeps nothing from being trapped.
    if (w.stores()) w.store();
    s.ui.message_box({"ВНИМАНИЕ АВАРИЙНЫЙ ВЫХОД ИЗ ПРОГРАММЫ ФОРМИРОВАНИЯ РАЗДЕЛОВ !", texts::attention_title,
                      platform::Icon::stop, platform::Buttons::ok, false, w.use().emergency_ms});
    w.release();
}

void register_section1_screens(startup::Session& s) {
    for (const Section1Use& u : section1_uses())
        s.windows.add(u.name, [&s, &u] {
            open_on_first_record(s, u);
            return new Section1Screen(s, u);
        });
}

}  // namespace sections
