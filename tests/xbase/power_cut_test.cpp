// The power cut of the tests' press: at each of its file operations and
// after its last, and then at each operation of the start's put-back of
// every journal so left, each way the disk may come back leaves, after a
// start, every file as before the press or as after it.
#include "change_press.h"
#include "power_cut.h"
#include "scratch.h"
#include "xbase/error.h"
#include "xbase/journal.h"

#include <gtest/gtest.h>

using namespace xbase;

namespace {

struct Run {
    Environment env = test_environment();
    WorkAreas areas{env};
};

CutPress engine_press() {
    return {.open =
                [](const fs::path& root) {
                    auto r = std::make_shared<Run>();
                    open_press_tables(r->areas, root);
                    return std::shared_ptr<void>(r, r.get());
                },
            .run =
                [](void* run) {
                    auto& r = *static_cast<Run*>(run);
                    try {
                        run_press(r.areas, r.areas.table(1)->path().parent_path());
                        r.areas.close_all();
                    } catch (const std::exception&) {
                    }
                },
            .start = [](const fs::path& root) { put_back_interrupted_change(root); },
            .files = [](const fs::path& root) { return files_below(root); }};
}

}  // namespace

TEST(PowerCut, EveryCutOfThePressAndOfItsStartLeavesEveryFileAsBeforeOrAfterIt) {
    Scratch s;
    {
        Environment env = test_environment();
        make_change_fixture(s.dir, env);
    }
    const CutCounts counts = expect_power_cuts_leave_before_or_after(s.dir, engine_press());
    EXPECT_GT(counts.cuts, 40u);
    EXPECT_GT(counts.states, 20u);
    EXPECT_GT(counts.start_cuts, 100u);
}
