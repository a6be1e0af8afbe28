// A program the crash test starts as a process of its own:
//
//   press_crash_child ROOT PRESS PERIOD N   the fund's run over the
//       installation ROOT, prepared as its start prepares it, runs the press
//       named PRESS (crash_presses.h) on PERIOD and ends itself with _exit
//       at the press's N-th file operation (never for 0); 0 when the press
//       completed, 4 when it ended with a stop box.
//   press_crash_child ROOT start BOXES N   the fund's edition started over
//       ROOT through the frame of a run and left at once, ended at its N-th
//       file operation (never for 0); the texts of the boxes it showed are in
//       the file BOXES, one a line, as they were before each operation.
#include "crash_presses.h"

#include "fund/main_window.h"
#include "startup/frame_start.h"

#include "platform/guard.h"
#include "platform/test_ui.h"
#include "xbase/file_faults.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);  // the screen a press opens
    if (std::string(argv[2]) == "start") {
        platform::TestUi ui;
        platform::FixedClock clock{{{2020, 2, 10}, 9, 0, 0}};
        startup::Session s(ui, clock, startup::Folders::under(argv[1]), *startup::find_edition("pr_oms_foms"));
        fund::register_main_window(s);
        FileFaults faults;
        faults.before = [&](const FileFaults::Op&) {
            std::ofstream boxes(argv[3], std::ios::trunc);
            for (const auto& b : ui.boxes()) boxes << b.text << "\n";
        };
        faults.exit_at(std::atoi(argv[4]));
        start_through_frame(s, ui, 2, "WW");
        faults.mend();
        std::_Exit(0);
    }
    const CrashPress* press = crash_press(argv[2]);
    if (!press) return 2;
    platform::TestUi ui;
    platform::FixedClock clock{{{2020, 2, 10}, 9, 0, 0}};
    const startup::Folders folders = startup::Folders::under(argv[1]);
    startup::Session s(ui, clock, folders, *startup::find_edition("pr_oms_foms"));
    if (!prepare_fund(s, argv[3])) return 3;
    ui.clear();
    for (platform::Answer a : press->answers) ui.answer_next(a);
    FileFaults faults;
    faults.exit_at(std::atoi(argv[4]));
    const bool passed = platform::guarded(ui, [&] { press->run(s); });
    faults.mend();
    if (!passed) std::fprintf(stderr, "%s\n", ui.boxes().back().text.c_str());
    // What the press wrote is on the disk; the screen it opened is left.
    std::fflush(stderr);
    std::_Exit(passed ? 0 : 4);
}
