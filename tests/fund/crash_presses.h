#pragma once
// The fund's presses that the crash test ends at each of their file
// operations, in a program of their own (press_crash_child), and the run
// that program prepares for them: the same for the test that counts their
// operations in its own process.
#include "fund/archives.h"
#include "fund/batch_intake.h"
#include "fund/region_totals.h"
#include "fund/texts.h"

#include "sections/error_list.h"
#include "sections/section1_screen.h"
#include "sections/section_sheet.h"
#include "startup/config.h"
#include "startup/period.h"
#include "startup/preparation.h"

#include <string>
#include <string_view>
#include <vector>

struct CrashPress {
    const char* name;                        // the button, as the start's notice names it
    std::vector<platform::Answer> answers;   // to its boxes, in their order
    void (*run)(startup::Session&);          // once its period is typed
};

// Each with the notices of the three sections and Yes to every question.
inline const std::vector<CrashPress>& crash_presses() {
    using platform::Answer;
    static const std::vector<CrashPress> presses = {
        {fund::texts::n1_to_archive_button, {Answer::ok, Answer::ok, Answer::ok, Answer::yes, Answer::yes, Answer::yes},
         [](startup::Session& s) { totals::move_into_archive(s, fund::lpu_archive_move()); }},
        {fund::texts::n1_from_archive_button, {Answer::ok, Answer::ok, Answer::ok, Answer::yes, Answer::yes, Answer::yes},
         [](startup::Session& s) { totals::return_from_archive(s, fund::lpu_archive_return()); }},
        {fund::texts::n1_total_button, {Answer::ok, Answer::ok, Answer::ok}, [](startup::Session& s) { fund::build_n1_region_total(s); }},
    };
    return presses;
}

// The batch intake of February 2020, over a site of its own.
inline const CrashPress& intake_press() {
    static const CrashPress press = {fund::texts::intake_button, {}, [](startup::Session& s) {
                                         fund::batch_intake(s, {"2020", "1 ", "2 "}, 1);
                                     }};
    return press;
}

inline const CrashPress* crash_press(std::string_view name) {
    for (const CrashPress& p : crash_presses())
        if (name == p.name) return &p;
    if (name == intake_press().name) return &intake_press();
    return nullptr;
}

// The fund's run as its start prepares it, the section screens registered,
// the fund logged in and `period` typed; false when a table could not be
// prepared.
inline bool prepare_fund(startup::Session& s, const std::string& period) {
    sections::register_section1_screens(s);
    sections::register_error_list(s);
    sections::register_section_sheets(s);
    if (!startup::load_configuration(s)) return false;
    startup::AppState& a = s.app;
    a = startup::start_values(s.edition, s.config.reporting_year);
    a.kod0 = a.kod_fil = startup::fund_code;
    a.naim0 = startup::fund_name;
    a.own = {a.kod0, a.naim0, ""};
    a.god0 = a.god00 = period.substr(0, 4);
    a.kvart0 = a.kvart00 = period.substr(4, 2);
    a.mes0 = a.mes00 = period.substr(6, 2);
    s.current_folder = s.folders.database;
    return startup::prepare_tables(s);
}
