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
    EXPECT_GT(counts.start_cuts, 30u);
}

namespace {

// The shapes of press whose second put-back once undid the first: a plain
// file removed and put again under its name, a table packed and then
// written after it was opened again, and a table made and then written
// after it was opened again, each at a write point of its own.
struct Shape {
    const char* what;
    void (*fixture)(const fs::path& dir, const Environment& env);
    void (*press)(Environment& env, const fs::path& dir);
};

void notes_fixture(const fs::path& dir, const Environment&) { write_file(dir / "notes.txt", "the notes before"); }

void removed_and_put_again(Environment& env, const fs::path& dir) {
    Change change(env, dir, test_press);
    change.remove_file(dir / "notes.txt");
    change.write_point();
    change.put_new_file(dir / "notes.txt", "the notes after");
    change.commit();
}

void packed_fixture(const fs::path& dir, const Environment& env) {
    auto t = make_section_table(dir / "c_1.dbf", env);
    for (int r = 10; r <= 13; ++r) add_section_record(*t, "WW", std::to_string(r), "20201 1 ", r);
    t->go_to(1);
    t->delete_record();
    t->close();
}

void packed_and_opened_again(Environment& env, const fs::path& dir) {
    Change change(env, dir, test_press);
    {
        auto t = Table::open(dir / "c_1.dbf", env, {OpenMode::exclusive});
        t->pack();
        t->close();  // a write point: the new file renamed
    }
    auto t = Table::open(dir / "c_1.dbf", env, {OpenMode::exclusive});
    t->go_to(1);
    t->replace("str_01_3", money(1111));
    add_section_record(*t, "WW", "14", "20201 1 ", 14);
    t->commit();
    change.commit();
    t->close();
}

void made_and_opened_again(Environment& env, const fs::path& dir) {
    Change change(env, dir, test_press);
    {
        auto t = make_section_table(dir / "new.dbf", env);
        add_section_record(*t, "WW", "01", "20201 1 ", 1);
        t->close();
    }
    auto t = Table::open(dir / "new.dbf", env, {OpenMode::exclusive});
    t->go_to(1);
    t->replace("str_01_3", money(2));
    add_section_record(*t, "WW", "02", "20201 1 ", 3);
    t->commit();
    change.commit();
    t->close();
}

}  // namespace

TEST(PowerCut, EachShapeOfPressIsPutBackOnceHoweverOftenItsPutBackRuns) {
    const Shape shapes[] = {{"removed and put again", notes_fixture, removed_and_put_again},
                            {"packed and opened again", packed_fixture, packed_and_opened_again},
                            {"made and opened again", [](const fs::path&, const Environment&) {}, made_and_opened_again}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        Scratch s;
        shape.fixture(s.dir, test_environment());
        const auto press = shape.press;
        const CutCounts counts = expect_power_cuts_leave_before_or_after(
            s.dir, {.open = [](const fs::path&) { return std::make_shared<Environment>(test_environment()); },
                    .run =
                        [&](void* env) {
                            try {
                                press(*static_cast<Environment*>(env), s.dir);
                            } catch (const std::exception&) {
                            }
                        },
                    .start = [](const fs::path& root) { put_back_interrupted_change(root); },
                    .files = [](const fs::path& root) { return files_below(root); }});
        EXPECT_GT(counts.start_cuts, 5u);
    }
}
