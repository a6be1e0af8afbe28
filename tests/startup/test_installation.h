#pragma once
#include "startup/session.h"

#include "demo_install.h"
#include "xbase/scratch.h"

// A demo installation in a scratch folder whose date-derived editions
// report for 2020, the year of the tests' clocks; without the demo packages,
// which are made for the current year.
inline startup::Folders make_test_installation(const Scratch& s) {
    tools::make_demo_install(s.dir, tools::default_layouts_folder(), false);
    startup::Folders folders = startup::Folders::under(s.dir);
    for (const char* e : {"pr_zor_eve", "pr_oms_smo", "pr_oms_foms"})
        write_file(folders.program / (std::string(e) + ".conf"), "reporting_year = 2020\n");
    return folders;
}
