/*
 * Draws the section 1 sheet of participating organisations as a fixed printed table and stores its
 * record when the user leaves. Registration supplies a factory that first positions the working
 * record, then binds it, then lays out the form; the binding is shared by the handlers until the
 * form goes. The next button and Escape leave through the same steps, while the emergency button
 * stores with its own texts and releases the form itself. Apart from the four key boxes the table
 * is made of labels, so no cell is typed here.
 */
#include "participants_sheet.h"

#include "texts.h"

#include "db/keys.h"
#include "db/registers.h"
#include "db/work_area_map.h"
#include "platform/form.h"
#include "platform/press.h"
#include "sections/control_errors.h"
#include "sections/texts.h"

#include <memory>

namespace form14 {
namespace {

using startup::Session;

// One entry for each of the 14 printed rows, in print order; describe reads entry r - 1 for row r,
// so an added or removed name has to go with a change of that loop's bound and of the crossed
// cells.
const char* const row_names[] = {
    " ВСЕГО:(стр.02+стр.04+стр.05+стр.07+стр.09)",
    " Больничные учреждения и другие медицинские организации или их соответствующие структурные подразделения, "
    "оказывающие стационарную медицинскую помощь",
    " Больничные учреждения и другие медицинские организации, оказывающие по программе ОМС только амбулаторную "
    "медицинскую помощь",
    " Амбулаторно-поликлинические учреждения и другие медицинские организации или их соответствующие структурные "
    "подразделения (за исключением стоматологических), оказывающие амбулаторную помощь",
    " Стоматологические поликлиники",
    " Обособленные структурные подразделения, входящие в состав медицинских организаций без образования юридического "
    "лица, имеющие стоматологические кабинеты, оказывающие стоматологическую помощь по программе ОМС",
    " Санатории",
    " из них : детские, а также для детей с родителями",
    "Иные учреждения здравоохранения, всего",
    " из них : станции скорой медицинской помощи",
    " Из строки 01 -- медицинские организации, имеющие стоматологические кабинеты",
    " Из строки 01 -- медицинские организации, имеющие дневные стационары всех типов",
    " Из строки 01 -- медицинские организации частной формы собственности",
    " Из строки 01 -- индивидуальные предприниматели, осуществляющие медицинскую деятельность в сфере ОМС",
};

// The cells that are not filled, by row and column: column 3 of the rows
// below the total but the first two, and columns 4 and 5 where a kind has
// no legal persons or no branches.
const std::pair<int, int> crossed[] = {{3, 3},  {4, 3},  {5, 3}, {6, 3}, {7, 3}, {8, 3}, {9, 3},
                                       {10, 3}, {11, 3}, {12, 3}, {6, 4}, {13, 5}, {14, 5}};

// Pixel measures of the table. x and w run in parallel over the five columns; the columns stand 10
// apart, as in 10 + 480 + 10 = 500.
struct Geometry {
    int left = 10, keys_y = 10, table_y = 50, heading = 160, numbers = 18, line = 58, gap = 2;
    int x[5] = {10, 500, 560, 790, 920};
    int w[5] = {480, 50, 220, 120, 110};
};

// Area 1's record is shown and stored where it stands under the alias the
// boxes read; in an edition that keeps another table there it stores nothing.
struct Sheet {
    std::optional<storing::BoundRecord> bound;
};

// An edition may have no error table open; then there is nothing to empty and the store goes on.
void empty_errors(Session& s) {
    if (s.areas.table(db::area::control_errors)) sections::empty_control_errors(s);
}

// The buttons that leave the sheet, each the name of its press.
constexpr const char* next_caption = " >>>>> Лист";
constexpr const char* emergency_caption = "Авар.выход";

// The error table emptied and the sheet stored: one press, which a refused
// store leaves with its own box.
void store(Session& s, const Sheet& sheet, bool emergency, const char* press_name) {
    platform::Press press(s, press_name);
    // Emptied before the store, because the other order would also wipe whatever the store writes
    // there.
    empty_errors(s);
    // A fresh description on each call, so the emergency texts and the notice time set below do
    // not carry over to a later ordinary store.
    storing::StoreUse u = participants_store();
    if (emergency) {
        u.corrected_text = sections::texts::data_corrected;
        u.entered_text = sections::texts::data_entered;
        u.notice_ms = 1000;
    }
    storing::store_bound(press, s, u, sheet.bound);
    press.commit();
}

// A refused store says so in its own box and the sheet goes on, as the other
// sheets do: it has no close box, and nobody is to be kept on it.
void leave(Session& s, platform::Form& f, const Sheet& sheet, const char* next, const char* press_name) {
    s.app.ohib_razd1 = 0;
    store(s, sheet, false, press_name);
    // Cleared only after the store. These are the fields that the region total's control run fills
    // from row 15 of section 2 and row 44 of section 3.
    s.app.sss153 = s.app.sss443 = xbase::Decimal();
    // The next sheet is opened before this one is released, and the refresh waits until after the
    // release. A null next, as Escape passes, just releases the form.
    if (next) s.open_window(next);
    f.release();
    if (next) s.windows.refresh_active();
}

// The handlers hold the sheet through the shared pointer, so the bound record lives as long as a
// button can still use it.
platform::FormSpec describe(Session& s, std::shared_ptr<const Sheet> sheet) {
    const Geometry g;
    platform::FormSpec f;
    f.name = "form_f14-f_lpu";
    f.caption = "РАЗДЕЛ 1.  МЕДИЦИНСКИЕ ОРГАНИЗАЦИИ, УЧАСТВУЮЩИЕ В РЕАЛИЗАЦИИ ТЕРРИТОРИАЛЬНОЙ ПРОГРАММЫ ОМС(на конец "
                "отчетного периода)";
    // Without a close box the ways out are the buttons and Escape, and those store the record
    // first.
    f.options.close_box = platform::CloseBox::absent;
    f.options.minimise_button = f.options.maximise_button = false;
    const std::pair<const char*, int> keys[] = {{"lpu_cod", 40}, {"kvart", 40}, {"mes_0", 40}, {"god_0", 60}};
    // The boxes run from left to right with 20 between them: they start at 10, 70, 130 and 190.
    int x = g.left;
    for (const auto& [field, width] : keys) {
        f.boxes.push_back({field, {x, g.keys_y, width, 22}, platform::FieldBinding{"rr_1_0", field}, true});
        x += width + 20;
    }
    const char* headings[] = {
        "",
        "№  стр",
        " Число медицинских организаций, юридических лиц и индивидуальных предпринимателей, подавших уведомление о "
        "намерении осуществлять деятельность в сфере ОМС в 20____году, включенных в реестр медицинских организаций*",
        "Юридические лица, индивидуальные предприниматели",
        " Обособленные структурные подразделения, входящие в состав юридического лица"};
    // One heading spans columns 4 and 5; its width is theirs plus the 10 between them, 120 + 110 +
    // 10 = 240.
    f.labels.push_back({" Число медицинских организаций, участвующих в реализации территориальной программы ОМС",
                        {g.x[3], g.table_y, g.w[3] + g.w[4] + 10, 46}});
    for (int c = 0; c < 5; ++c) {
        // Columns 4 and 5 begin 48 lower, at 98, under that common heading, and are 112 high
        // instead of 160, so the five headings end on the same line at 210.
        const int top = c >= 3 ? g.table_y + 48 : g.table_y;
        f.labels.push_back({headings[c], {g.x[c], top, g.w[c], g.table_y + g.heading - top}});
        f.labels.push_back({std::to_string(c + 1), {g.x[c], g.table_y + g.heading, g.w[c], g.numbers}});
    }
    // The first row starts at 50 + 160 + 18 + 2 = 230 and each further one 60 lower, so row 6
    // stands at 530 and y is 1070 after row 14.
    int y = g.table_y + g.heading + g.numbers + g.gap;
    for (int r = 1; r <= 14; ++r) {
        f.labels.push_back({row_names[r - 1], {g.x[0], y, g.w[0], g.line}});
        // Row numbers are printed with two digits: 3 becomes "03", 12 stays "12".
        f.labels.push_back({db::fixed(std::string(r < 10 ? "0" : "") + std::to_string(r), 2), {g.x[1], y, g.w[1], g.line}});
        // Rows and columns in crossed count from 1 and the geometry from 0: {6, 4} puts its mark
        // at x[3] = 790 on row 6.
        for (const auto& [row, column] : crossed)
            if (row == r) f.labels.push_back({"Х", {g.x[column - 1], y, g.w[column - 1], g.line}});
        y += g.line + g.gap;
    }
    f.labels.push_back({" *) заполняют только территориальные фонды обязательного медицинского страхования", {g.left, y, 800, 22}});
    y += 30;
    const char* print_tip = "Печать полисов в режиме потока для экст.случая";
    auto at = [y](int i) { return QRect(10 + 200 * i, y, 190, 30); };
    f.buttons = {
        {"next", next_caption, at(0),
         [&s, sheet](platform::Form& form) { leave(s, form, *sheet, "form_smo_02", next_caption); },
         "Выход на следующий лист"},
        {"errors", "ПРОСМОТР ОШИБОК", at(1),
         [&s](platform::Form&) {
             // The error window opens over the current area, so the error table is selected for it
             // and the sheet's own area is selected again afterwards.
             s.areas.select(db::area::control_errors);
             s.open_window("form_oms_ohib");
             s.areas.select(db::area::working[1]);
             s.windows.refresh_active();
         }},
        {"inert", " № 1", at(2), [](platform::Form&) {}, "Формирование 2-го раздела формы"},
        {"print", "Печать ч. №1", at(3),
         [&s](platform::Form&) {
             for (const char* layout : {"forma_cmo_01", "forma_cmo_02", "forma_cmo_03"}) s.preview_report(layout);
         },
         print_tip},
        {"emergency", emergency_caption, at(4),
         [&s, sheet](platform::Form& form) {
             // This way out does not go through leave: ohib_razd1, sss153 and sss443 keep their
             // values and no other sheet is opened.
             store(s, *sheet, true, emergency_caption);
             s.ui.message_box({sections::texts::emergency_exit, sections::texts::attention_title, platform::Icon::stop,
                               platform::Buttons::ok, false, 3000});
             form.release();
         },
         "Аварийный выход с сохранением с ошибками "},
    };
    // The height follows the rows: with y at 1100 for the buttons the form is 1145 high.
    f.size = {1040, y + 45};
    // Escape is no cancel: it stores the record as the next button does, but opens no further
    // sheet.
    f.keys[Qt::Key_Escape] = [&s, sheet](platform::Form& form) {
        leave(s, form, *sheet, nullptr, sections::texts::sheet_escape_legend);
    };
    return f;
}

// The balance of the organisation shown, and its record current under its key.
void opening(Session& s) {
    // Set to zero first, so that an empty working table or an organisation missing from the
    // register does not show the balance of the one before.
    s.app.ostkon = xbase::Decimal();
    xbase::Table* work = s.areas.table(db::area::working[1]);
    if (!work || work->eof()) return;
    if (xbase::Table* reg = s.areas.table(db::area::lpu_register))
        if (const auto row = db::look_up(*reg, db::Register::lpu, work->text("lpu_cod"))) s.app.ostkon = row->balance;
    // The seek searches the order chosen here, and its key is made from the fields of the record
    // current at that moment, before the seek moves.
    work->select_order(1);
    work->seek(db::lpu_period_key(work->text("lpu_cod"), work->text("god_0"), work->text("kvart"), work->text("mes_0")));
}

}  // namespace

// Used both to bind the record at opening and to store it on leaving, so the two cannot come to
// name different areas.
storing::StoreUse participants_store() {
    return storing::form2_store(1, db::area::working[1], db::area::stores[1]);
}

void register_participants_sheet(Session& s) {
    s.windows.add("form_f14-f_lpu", [&s] {
        // Has to come before bound_record, which binds the record that opening makes current.
        opening(s);
        auto sheet = std::make_shared<Sheet>();
        sheet->bound = storing::bound_record(s, participants_store(), "rr_1_0");
        return new platform::Form(describe(s, sheet), s);
    });
}

}  // namespace form14
