/*
 * Passes one session by reference through nine registration calls, from identification to form14,
 * so that what they register gathers in the same object. Nothing is returned; edition_main makes
 * this call before run_edition, which works on that session.
 */
#include "registration.h"

#include "exchange/programs.h"
#include "fund/main_window.h"
#include "identification/windows.h"
#include "form14/registration.h"
#include "lpu/main_windows.h"
#include "sections/error_list.h"
#include "sections/section1_screen.h"
#include "sections/section_sheet.h"
#include "smo/main_window.h"

void register_everything(startup::Session& session) {
    identification::register_windows(session);
    lpu::register_main_windows(session);
    sections::register_section1_screens(session);
    sections::register_error_list(session);
    sections::register_section_sheets(session);
    exchange::register_exchange(session);
    smo::register_main_window(session);
    fund::register_main_window(session);
    form14::register_form14_application(session);
}
