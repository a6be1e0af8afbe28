// A program the tests of changes start as a process of its own:
//
//   change_crash_child press DIR N   runs the tests' press over DIR and ends
//                                    itself with _exit at its N-th file
//                                    operation; 0 when the press completed
//   change_crash_child hold FILE MS  holds an exclusive lock on FILE, says
//                                    so by creating FILE.held, and ends after
//                                    MS milliseconds without letting it go
#include "change_press.h"
#include "file_faults.h"
#include "scratch.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const std::string what = argv[1];
    if (what == "press") {
        xbase::Environment env = test_environment();
        xbase::WorkAreas areas(env);
        open_press_tables(areas, argv[2]);
        FileFaults faults;
        faults.exit_at(std::atoi(argv[3]));
        run_press(areas, argv[2]);
        return 0;
    }
    if (what == "hold") {
        const fs::path file = argv[2];
        xbase::File held = xbase::File::open(file, true, xbase::File::Lock::exclusive);
        write_file(file.string() + ".held", "");
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[3])));
        std::_Exit(0);
    }
    return 2;
}
