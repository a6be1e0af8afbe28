/*
 * Builds the fund's main window from the common frame, adjusts that frame by label text and box
 * name, and connects the buttons to the region total, the exchange, the archive and the writing of
 * a received report. Handlers that depend on the period get the boxes as they stand at the press.
 * Reviewing the region total sets kod0 to the region's code, since the shared section 1 steps find
 * their report through the session.
 */
#include "oms_smo_foms.h"

#include "archive_f14.h"
#include "main_window_steps.h"
#include "oms_smo_0.h"
#include "received_report.h"
#include "region_total_f14.h"
#include "texts.h"

#include "db/work_area_map.h"
#include "exchange/texts.h"
#include "startup/main_window_frame.h"
#include "totals/total_steps.h"

#include <algorithm>

namespace form14 {
namespace {

using platform::Form;
using startup::PeriodBoxes;
using startup::Session;

platform::FormSpec window(Session& s) {
    platform::FormSpec f = startup::main_window_frame(s, "oms_smo_foms", texts::main_caption, "Название Организации", true,
                                                      "ВЫХОД");
    // The code box has no label of its own here; the name's label takes two lines.
    std::erase_if(f.labels, [](const platform::LabelSpec& l) { return l.text == "Код"; });
    // The label is found by the very caption given to main_window_frame above; if the two texts
    // differ, the label silently keeps its old place and size.
    for (platform::LabelSpec& l : f.labels)
        if (l.text == "Название Организации") l.geometry = {10, 2, 145, 36};
    // The fund's whole name, which is longer than the frame's box takes.
    for (platform::BoxSpec& b : f.boxes)
        if (b.name == "naim0") b.geometry.setWidth(640);
    f.size = {820, 400};
    f.labels.push_back({texts::fund_heading, {10, 135, 800, 22}});
    f.labels.push_back({"V-1.0 от 25.12.2011.", {620, 370, 190, 22}});
    f.labels.push_back({" Модернизация 2012", {640, 40, 170, 22}});
    f.labels.push_back({"Модернизация 2011", {640, 70, 170, 22}});
    f.labels.push_back({"ESC - Выход", {10, 370, 120, 22}});
    startup::name_the_month(s, f, 2009);
    // The month box was made by the frame, so its Enter handler is attached afterwards, by name.
    for (platform::BoxSpec& b : f.boxes)
        if (b.name == "mes0")
            b.on_enter = [&s](Form& form) {
                month_entered(s, startup::period_boxes(form));
                // Refreshed whether or not the period passed, so that a new quarter caption in kvr
                // can show.
                form.refresh();
            };
    auto on = [&s](void (*handler)(Session&, const PeriodBoxes&)) {
        return [&s, handler](Form& form) { handler(s, startup::period_boxes(form)); };
    };
    const startup::ButtonGrid grid;
    f.buttons = first_row(s, grid, {{"Command1", texts::region_total_button, grid.at(0, 0), on(form_region_total)}, "Command2",
                                    "Command3", "Command4", "forma_f14_05_foms"});
    // The list of organisations needs no period and gets the session alone. The writing of a
    // received report gets the form itself, because it releases the window when it is done.
    f.buttons.insert(f.buttons.end(), {
        {"Command5", "Просмотр", grid.at(0, 1), on(review_region_total)},
        {"Command6", exchange::texts::load_button, grid.at(1, 1), on(load_received), "Копирование данных с диска"},
        {"unload", "ВЫГРУЗКА ЛПУ на ДИСК ", grid.at(2, 1), on(unload), "Копирование данных на диск(вначале сделайте установку*"},
        {"Command9", " СПИСОК ЛПУ", grid.at(3, 1), [&s](Form&) { list_organisations(s); }},
        {"Command29", texts::to_archive_button, grid.at(0, 2), on(to_archive)},
        {"Command30", texts::from_archive_button, grid.at(1, 2), on(from_archive)},
        {"Command31", "ПРОСМ.АРХ.", grid.at(2, 2), [&s](Form&) { s.windows.refresh_active(); }},
        {"Command7", texts::write_button, grid.at(3, 2), [&s](Form& form) { write_received_report(s, form); },
         "Запись в БД ТФОМС"},
    });
    return f;
}

}  // namespace

void review_region_total(Session& s, const PeriodBoxes& boxes) {
    // The checks below take no boxes, only the session, so the boxes have to be copied and kod0
    // set before them.
    startup::copy_period_boxes(s, boxes);
    s.app.kod0 = totals::region_code;
    // The working report is compared only once the period has passed. The refresh that follows
    // runs in either case, unlike in review of the organisation's window, which returns early on a
    // refused period.
    if (startup::typed_period_checks(s, first_year) && working_report_matches(s)) open_section1(s);
    s.windows.refresh_active();
}

void load_received(Session& s, const PeriodBoxes& boxes) { load_through(s, boxes, "zagr_00_tfoms"); }

void list_organisations(Session& s) {
    // The register is made the current area first, because the window opened next works over it.
    s.areas.select(db::area::lpu_register);
    s.open_window("form_lpu_pr");
    s.windows.refresh_active();
}

void month_entered(Session& s, const PeriodBoxes& boxes) {
    if (!startup::warn_period(s, boxes, 2009)) return;
    // Quarters count from 1 and the captions from 0, so kvart0 "3" takes element 2. A refused
    // period has returned above, and kvr then keeps its earlier caption.
    s.app.kvr = texts::quarter_captions[std::stoi(s.app.kvart0) - 1];
}

platform::Window* fund_window(Session& s) { return new Form(window(s), s); }

void register_oms_smo_foms(Session& s) { s.windows.add("oms_smo_foms", [&s] { return fund_window(s); }); }

}  // namespace form14
