/*
 * Checks that the names by which windows and programs are opened agree with what the sessions
 * register. The Edition fixture builds a session for one edition, register_everything fills its
 * windows and programs, and unregistered compares these with the list from
 * startup::opened_names(). Other tests follow the names held in the screens' descriptors and in
 * the editions themselves, and try names that are not listed.
 */
#include "registration.h"

#include "form14/section1_f14.h"
#include "platform/test_ui.h"
#include "sections/section1_uses.h"
#include "sections/sheet_uses.h"
#include "startup/window_names.h"
#include "xbase/scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace {

// The names of the one list that a session cannot open or run.
std::vector<std::string> unregistered(startup::Session& s) {
    // A name passes if it is known either as a window or as a program, and entries marked to_come
    // are skipped. The result keeps the list's order.
    std::vector<std::string> missing;
    for (const startup::OpenedName& n : startup::opened_names())
        if (!n.to_come && !s.windows.knows(n.name) && !s.programs.contains(n.name)) missing.push_back(n.name);
    return missing;
}

// The session is built from the scratch folder, the test UI and the clock, so it must stay
// declared after them; it is also destroyed before them.
struct Edition {
    Scratch scratch;
    platform::TestUi ui;
    platform::FixedClock clock{{{2020, 2, 10}, 9, 0, 0}};
    std::unique_ptr<startup::Session> session;
    explicit Edition(const startup::Edition& e)
        : session(std::make_unique<startup::Session>(ui, clock, startup::Folders::under(scratch.dir), e)) {}
};

TEST(Names, EveryEditionRegistersEveryNameItOpens) {
    for (const startup::Edition& e : startup::editions()) {
        Edition r(e);
        register_everything(*r.session);
        EXPECT_EQ(unregistered(*r.session), std::vector<std::string>{}) << e.program;
        EXPECT_TRUE(startup::opened_by_name(e.identification_window)) << e.program;
        EXPECT_TRUE(startup::opened_by_name(e.main_window)) << e.program;
    }
}

// The form 14-Ф edition reaches its login, its main window and every window
// and program that its windows open: none of them lies outside the system.
TEST(Names, TheFormFourteenEditionReachesEveryWindowItsWindowsOpen) {
    const startup::Edition& f14 = *startup::find_edition("pr_oms_smo_foms");
    Edition r(f14);
    register_everything(*r.session);
    EXPECT_EQ(f14.identification_window, "PassIn_f14_tfoms");
    EXPECT_EQ(f14.main_window, "fdxv2_n14_foms");
    for (const char* name : {"PassIn_f14_tfoms", "fdxv2_n14_foms", "oms_smo_0", "oms_smo_foms", "form_n14_01", "form_n14_02",
                             "form_n14_03", "form_f14_ohib", "form_lpu_pr"})
        EXPECT_TRUE(r.session->windows.knows(name)) << name;
    for (const char* name : {"zagr_00_tfoms", "zagr_01_tfoms", "vgr_00", "vgr_00_oms"})
        EXPECT_TRUE(r.session->programs.contains(name)) << name;
}

TEST(Names, ANameThatNoLayerRegistersIsFound) {
    Edition r(startup::editions().front());
    register_everything(*r.session);
    // Taking away one registered program shows that unregistered really reports a gap, so the
    // empty results expected elsewhere mean something.
    r.session->programs.erase("zagr_03_tfoms");
    EXPECT_EQ(unregistered(*r.session), std::vector<std::string>{"zagr_03_tfoms"});
}

TEST(Names, ANameOutsideTheListIsAFaultOfTheProgram) {
    Edition r(startup::editions().front());
    register_everything(*r.session);
    // The lookup accepts a name written with a folder and in capitals.
    EXPECT_TRUE(startup::opened_by_name("C:\\DXV\\PR_OMS\\FORM_LPU_OHIB"));
    EXPECT_THROW(r.session->open_window("form_lpu_01-1_146x"), std::logic_error);
    EXPECT_THROW(r.session->run_program("zagr_03_tfom"), std::logic_error);
}

// The windows the screens' descriptors lead to are on the list too.
TEST(Names, TheScreensLeadOnlyToListedWindows) {
    std::vector<std::string> led;
    for (const sections::Section1Use& u : sections::section1_uses()) {
        led.push_back(u.name);
        led.push_back(u.next_sheet);
        for (const sections::Section1Button& b : u.buttons) led.push_back(b.window);
    }
    // The form 14 descriptor comes from its own function, so its names are added separately.
    const sections::Section1Use& f14 = form14::form14_section1_use();
    led.insert(led.end(), {f14.name, f14.next_sheet});
    for (const sections::Section1Button& b : f14.buttons) led.push_back(b.window);
    for (const sections::SheetUse& u : sections::sheet_uses())
        for (const std::string& n : {u.name, u.archive_screen, u.previous, u.region_previous, u.next}) led.push_back(n);
    // Descriptors may leave a link empty where no window follows; such names are skipped, not
    // looked up.
    for (const std::string& n : led)
        if (!n.empty()) {
            EXPECT_TRUE(startup::opened_by_name(n)) << n;
        }
}

}  // namespace
