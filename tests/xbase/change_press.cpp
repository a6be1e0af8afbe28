#include "change_press.h"

#include "scratch.h"
#include "xbase/error.h"
#include "xbase/journal.h"

#include <algorithm>
#include <array>
#include <stdexcept>

using namespace xbase;

void make_change_fixture(const fs::path& dir, const Environment& env) {
    const char* const lpu[] = {"01", "02", "03"};
    for (int n = 1; n <= 3; ++n) {
        auto t = make_section_table(dir / ("c_" + std::to_string(n) + ".dbf"), env);
        for (int r = 0; r < (n == 1 ? 3 : 2); ++r) add_section_record(*t, "WW", lpu[r], "20201 1 ", 100 * n + r);
        if (n == 2) {
            t->go_to(1);
            t->delete_record();
        }
        t->close();
    }
    fs::create_directories(dir / "INP" / "ARX");
    fs::create_directories(dir / "ARX");
    write_file(dir / "INP" / "notes.txt", "the notes before");
    write_file(dir / "INP" / "extract.txt", "the extract before");
}

void open_press_tables(WorkAreas& areas, const fs::path& dir) {
    areas.open(1, dir / "c_1.dbf", "c_1", OpenMode::exclusive, {{dir / "c_1_1.idx", "lpu_cod"}});
    areas.open(2, dir / "c_2.dbf", "c_2", OpenMode::exclusive);
    areas.open(3, dir / "c_3.dbf", "c_3", OpenMode::exclusive);
}

void run_press(WorkAreas& areas, const fs::path& dir, int refuse_after) {
    int points = 0;
    auto point = [&] {
        if (++points == refuse_after) throw std::runtime_error("ОТКАЗ");
    };
    Change change(areas.environment(), dir, test_press);
    Table& s1 = *areas.table(1);
    Table& s2 = *areas.table(2);
    Table& s3 = *areas.table(3);
    // In place: a cell, and a key field; then an append.
    s1.go_to(1);
    s1.replace("str_01_3", money(555));
    s1.go_to(3);
    s1.replace("lpu_cod", "09");
    std::array<std::uint8_t, 32> header;
    std::copy_n(s1.header().raw.begin(), header.size(), header.begin());
    add_section_record(s1, "WW", "04", "20201 1 ", 404);
    change.put_new_file(dir / "INP" / "ARX" / "OMS_088_01.ZIP", "the package");
    add_section_record(s3, "WW", "05", "20201 2 ", 505);
    add_section_record(s3, "WW", "06", "20201 2 ", 606);
    areas.close(3);  // write point 1
    point();
    // A pack, an append to the new file and a column added: a second new
    // file before the write point.
    s2.pack();
    add_section_record(s2, "WW", "07", "20201 3 ", 707);
    s2.add_fields({{"str_03_3", 'N', 16, 2}});
    change.put_file(dir / "INP" / "notes.txt", "the notes after");
    change.remove_file(dir / "INP" / "extract.txt");
    areas.commit_all();  // write point 2
    point();
    // A new file again, after its first was renamed.
    s2.add_fields({{"str_04_3", 'N', 16, 2}});
    // The append written at the first write point taken back, another in
    // its place.
    s1.remove_last_record(4, header);
    add_section_record(s1, "WW", "05", "20201 1 ", 405);
    s1.go_to(2);
    s1.replace("str_02_3", money(-22));
    s1.commit();
    change.commit();  // write point 3
}

