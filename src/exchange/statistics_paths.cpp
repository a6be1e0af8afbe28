/*
 * Builds the modal window that shows and edits the file paths of the settings record. Tables of
 * rows describe the path boxes and load buttons; the add_ functions turn them into a FormSpec from
 * top to bottom, and the registered factory makes a Form of it. The boxes are bound to the fields
 * of prom_izm, so the record bar works by moving that table's current record and refreshing the
 * form. Each opening starts on the first record with the paths read-only until "Edit" is pressed.
 */
#include "statistics_paths.h"

#include "texts.h"

#include "platform/form.h"
#include "xbase/text_compare.h"

#include <QLineEdit>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>

namespace exchange {
namespace {

constexpr const char* settings_alias = "prom_izm";

// One path line of the window. field names both the column of prom_izm and the box, which is how
// set_paths_editable finds the box again.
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

// One load button with the text beside it; name is the button's name in the form.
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

// Each top is derived from the block above, so a new row moves all that follows. With five paths
// and three loads: box_x 320, box_width 590, status_top 200, note_top 235, loads_top 270,
// search_top 380, bar_top 420.
constexpr int width = 920, margin = 10, label_width = 300, row_height = 22, row_step = 30;
constexpr int box_x = margin + label_width + 10, box_width = width - box_x - margin;
constexpr int paths_top = 45, status_top = paths_top + int(std::size(path_rows)) * row_step + 5;
constexpr int note_top = status_top + row_step + 5, loads_top = note_top + row_step + 5, load_step = 35;
constexpr int search_top = loads_top + int(std::size(load_rows)) * load_step + 5;
constexpr int bar_top = search_top + row_step + 10, bar_button = 84, bar_step = 90;

// The table holds one record, which every reader takes as its first.
void to_settings_record(platform::Session& s) {
    if (xbase::Table* t = s.areas.find(settings_alias)) t->go_top();
}

// The record buttons move over the settings table and stop at its ends.
std::function<void(platform::Form&)> move(void (*step)(xbase::Table&)) {
    // Makes a click handler from a plain step function. Without an open settings table no step is
    // taken, but the form is still refreshed.
    return [step](platform::Form& f) {
        if (xbase::Table* t = f.session().areas.find(settings_alias)) step(*t);
        f.refresh();
    };
}

void next(xbase::Table& t) {
    t.skip(1);
    // Skipping past the last record leaves the table at eof, with no record for the boxes to show,
    // so it returns to the last one.
    if (t.eof()) t.go_bottom();
}

void previous(xbase::Table& t) {
    t.skip(-1);
    // The same at the other end: a step before the first record returns to the first.
    if (t.bof()) t.go_top();
}

// The first record one of whose paths begins with the text as it was typed.
void find(platform::Form& f, const std::string& typed) {
    // Searches from the top whatever the current record is, and stops at the first match, which
    // becomes the record shown.
    xbase::Table* t = f.session().areas.find(settings_alias);
    if (!t) return;
    auto begins = [&] {
        return std::any_of(std::begin(path_rows), std::end(path_rows),
                           [&](const PathRow& p) { return xbase::prefix_equal(t->text(p.field), typed); });
    };
    // Remembered because the search moves the table itself; a failed search puts this record back
    // before the box appears.
    const std::uint32_t was = t->recno();
    t->go_top();
    while (!t->eof() && !begins()) t->skip(1);
    if (t->eof()) {
        t->go_to(was);
        f.session().ui.message_box({texts::path_not_found + typed, texts::attention, platform::Icon::stop});
    }
    f.refresh();
}

// The analyses and loaders read the one settings record: none is added
// beside it, and it is not deleted.
void keep_the_one_record(platform::Form& f) {
    f.session().ui.message_box({texts::one_settings_record, texts::attention, platform::Icon::stop});
}

// Touches only the rows marked editable; per_4 and per_5 stay read-only, as add_paths declared
// them.
void set_paths_editable(platform::Form& f, bool editable) {
    for (const PathRow& p : path_rows)
        if (p.editable) f.box(p.field)->setReadOnly(!editable);
}

// Loads no file: it shows the row's notice, if it has one, and refreshes the active window. load_2
// has none and so only refreshes.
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
    // The binding is left empty, so the box has no variable to read from or store to.
    f.boxes.push_back({"status", {box_x, status_top, box_width, row_height}, platform::VariableBinding{}, true});
}

void add_loads(platform::FormSpec& f) {
    int y = loads_top;
    for (const LoadRow& l : load_rows) {
        // Holding l by reference is sound because load_rows has static storage and outlives every
        // form.
        f.buttons.push_back({l.name, l.caption, {margin, y, bar_button, 28},
                             [&l](platform::Form& form) { load(form, l); }, l.tooltip});
        f.labels.push_back({l.description, {margin + bar_button + 10, y, width - 2 * margin - bar_button - 10, 28}});
        y += load_step;
    }
}

// The text "Find" seeks, as it was typed into its box.
void add_search(platform::FormSpec& f, std::shared_ptr<std::string> typed) {
    f.labels.push_back({"Поиск по пути", {margin, search_top, label_width, row_height}});
    // The getter and setter share the string with the "Find" button, and their shared_ptr keeps it
    // alive after the building functions return.
    f.boxes.push_back({"search", {box_x, search_top, box_width, row_height},
                       platform::VariableBinding{[typed] { return *typed; },
                                                 [typed](const std::string& t) { *typed = t; }, 100}});
}

// The record bar over the settings table.
void add_record_bar(platform::FormSpec& f, std::shared_ptr<const std::string> typed) {
    struct BarButton {
        const char* name;
        const char* caption;
        std::function<void(platform::Form&)> on_click;
        const char* tooltip;
    };
    // The lambdas without a capture convert to the function pointer that move takes; the one for
    // "find" captures typed and is stored directly.
    const BarButton bar[] = {
        {"first", "Первая", move([](xbase::Table& t) { t.go_top(); }), ""},
        {"previous", "Назад", move(previous), ""},
        {"next", "Вперед", move(next), ""},
        {"last", "Последняя", move([](xbase::Table& t) { t.go_bottom(); }), ""},
        {"find", "Найти", [typed](platform::Form& form) { find(form, *typed); }, ""},
        {"print", "Печать", [](platform::Form& form) { form.session().preview_report(settings_alias); }, ""},
        {"add", "&Add", keep_the_one_record, ""},
        {"edit", "&Edit", [](platform::Form& form) { set_paths_editable(form, true); },
         "Корректировка пути файла и даты"},
        {"delete", "Удалить", keep_the_one_record, ""},
        {"exit", "Выход", [](platform::Form& form) { form.release(); }, "Выход из формы"},
    };
    int x = margin;
    for (const BarButton& b : bar) {
        // on_click is copied into the spec, since bar ends with this function. The ten buttons
        // start at 10 and step by 90, so the last spans 820 to 904 within the width of 920.
        f.buttons.push_back({b.name, b.caption, {x, bar_top, bar_button, 30}, b.on_click, b.tooltip});
        x += bar_step;
    }
}

// Puts the spec together anew for each opening, so the search text starts empty every time.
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
    // One string for both calls below: the search box writes it and the "Find" button reads it.
    auto typed = std::make_shared<std::string>();
    add_search(f, typed);
    add_record_bar(f, typed);
    return f;
}

}  // namespace

// The factory holds the session by reference, so the session must outlive the registered window.
void register_statistics_paths(startup::Session& s) {
    s.windows.add("zagr_st_nr_tfoms", [&s] {
        // The table is placed on its first record before the form bound to it is made.
        to_settings_record(s);
        auto* form = new platform::Form(statistics_paths(), s);
        // Closes the boxes that add_paths declared writable; without this they would accept typing
        // before "Edit".
        set_paths_editable(*form, false);
        return form;
    });
}

}  // namespace exchange
