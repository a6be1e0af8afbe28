#include "statistics_paths.h"

#include "platform/form.h"

#include <QLineEdit>

#include <functional>
#include <iterator>

namespace exchange {
namespace {

constexpr const char* settings_alias = "prom_izm";

struct PathRow {
    const char* label;
    const char* field;
    bool editable;  // after "Edit"
};

constexpr PathRow path_rows[] = {
    {"ЗАДАЙТЕ ПУТЬ ФАЙЛА ST*.DBF(накопление)", "per_2", true},
    {"ЗАДАЙТЕ ПУТЬ ФАЙЛА NR*.DBF(накопление)", "per_3", true},
    {"ЗАДАЙТЕ ПУТЬ ФАЙЛА IN*.DBF(ежемесячно)", "per_4", false},
    {"ЗАДАЙТЕ ПУТЬ ФАЙЛА REETERR.DBF", "per_5", false},
    {"ЗАДАЙТЕ ПУТЬ ФАЙЛА  PER_LPU4.DBF", "per_8", true},
};

struct LoadRow {
    const char* name;
    const char* caption;
    const char* tooltip;
    const char* notice;  // null: the button only refreshes
    const char* description;
};

constexpr LoadRow load_rows[] = {
    {"load_1", "№ 01", "Промежуточная , только на 1-м этапе", "Используется при начальном Этапе формировании файла",
     "Загрузка файлов ST*.DBF,NR*.DBF (ежемесячные)"},
    {"load_2", "№ 02", "Заполните путь файла и введите дату", nullptr,
     "Загрузка файлов ST*.DBF,NR*.DBF,IN*.DBF,REETERR.DBF(накопительные с начала года)"},
    {"load_3", "№ 03", "", "Используется при начальном этапе", "Эталонная (полная)загрузка файла ST*.DBF(NR*.DBF) "},
};

constexpr int width = 780, margin = 10, label_width = 300, row_height = 22, row_step = 30;
constexpr int box_x = margin + label_width + 10, box_width = width - box_x - margin;
constexpr int paths_top = 45, status_top = paths_top + int(std::size(path_rows)) * row_step + 5;
constexpr int note_top = status_top + row_step + 5, loads_top = note_top + row_step + 5, load_step = 35;
constexpr int bar_top = loads_top + int(std::size(load_rows)) * load_step + 15, bar_button = 70, bar_step = 76;

// The table holds one record, which every reader takes as its first.
void to_settings_record(platform::Session& s) {
    if (xbase::Table* t = s.areas.find(settings_alias)) t->go_top();
}

void show_settings_record(platform::Form& f) {
    to_settings_record(f.session());
    f.refresh();
}

void set_paths_editable(platform::Form& f, bool editable) {
    for (const PathRow& p : path_rows)
        if (p.editable) f.box(p.field)->setReadOnly(!editable);
}

void load(platform::Form& f, const LoadRow& row) {
    platform::Session& s = f.session();
    if (row.notice) s.ui.message_box({row.notice, "ЗАКРЫТА", platform::Icon::information});
    s.windows.refresh_active();
}

void add_paths(platform::FormSpec& f) {
    int y = paths_top;
    for (const PathRow& p : path_rows) {
        f.labels.push_back({p.label, {margin, y, label_width, row_height}});
        // The editable boxes are declared writable so that they store once
        // "Edit" has opened them; they start read-only.
        f.boxes.push_back({p.field, {box_x, y, box_width, row_height},
                           platform::FieldBinding{settings_alias, p.field}, !p.editable});
        y += row_step;
    }
    // The status text exists only while an analysis runs, never while this window is open.
    f.labels.push_back({"Строка состояния  ", {margin, status_top, label_width, row_height}});
    f.boxes.push_back({"status", {box_x, status_top, box_width, row_height}, platform::VariableBinding{}, true});
}

void add_loads(platform::FormSpec& f) {
    int y = loads_top;
    for (const LoadRow& l : load_rows) {
        f.buttons.push_back({l.name, l.caption, {margin, y, bar_button, 28},
                             [&l](platform::Form& form) { load(form, l); }, l.tooltip});
        f.labels.push_back({l.description, {margin + bar_button + 10, y, width - 2 * margin - bar_button - 10, 28}});
        y += load_step;
    }
}

// The record bar over the one-record settings table: moving keeps the
// record current, and nothing adds, deletes, finds or prints records.
void add_record_bar(platform::FormSpec& f) {
    struct BarButton {
        const char* name;
        const char* caption;
        std::function<void(platform::Form&)> on_click;
        const char* tooltip;
    };
    const BarButton bar[] = {
        {"first", "First", show_settings_record, ""},
        {"previous", "Previous", show_settings_record, ""},
        {"next", "Next", show_settings_record, ""},
        {"last", "Last", show_settings_record, ""},
        {"find", "Find", nullptr, ""},
        {"print", "Print", nullptr, ""},
        {"add", "&Add", nullptr, ""},
        {"edit", "&Edit", [](platform::Form& form) { set_paths_editable(form, true); },
         "Корректировка пути файла и даты"},
        {"delete", "Delete", nullptr, ""},
        {"exit", "Выход", [](platform::Form& form) { form.release(); }, "Выход из формы"},
    };
    int x = margin;
    for (const BarButton& b : bar) {
        f.buttons.push_back({b.name, b.caption, {x, bar_top, bar_button, 30}, b.on_click, b.tooltip});
        x += bar_step;
    }
}

platform::FormSpec statistics_paths() {
    platform::FormSpec f;
    f.name = "zagr_st_nr_tfoms";
    f.caption = "Загрузка файлов по обьемам для ф.14-мед.       ";
    f.size = {width, bar_top + 45};
    f.options.modal = true;
    f.labels.push_back({"ЗАГРУЗКА  ФАЙЛОВ ПО НОРМАТИВАМ И ОБЬЕМАМ ", {margin, margin, width - 2 * margin, 24}});
    add_paths(f);
    f.labels.push_back({"Примечание: для выполнения п.№1,№2,№3 необходимо задать путь файлов",
                        {margin, note_top, width - 2 * margin, row_height}});
    add_loads(f);
    add_record_bar(f);
    return f;
}

}  // namespace

void register_statistics_paths(startup::Session& s) {
    s.windows.add("zagr_st_nr_tfoms", [&s] {
        to_settings_record(s);
        auto* form = new platform::Form(statistics_paths(), s);
        set_paths_editable(*form, false);
        return form;
    });
}

}  // namespace exchange
