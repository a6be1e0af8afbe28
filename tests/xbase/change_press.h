#pragma once
// A press of the tests of changes: over three tables of the section kind
// and two plain files, with updates in place, appends, an append taken
// back, a pack, a table closed in the middle and a read by path, so that it
// has three write points. The crash test's program runs the same press.
#include "xbase/change.h"
#include "xbase/work_areas.h"

#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

inline constexpr const char* test_press = "в АРХИВ ЛПУ";

// The tables c_1 .. c_3 in `dir` with a few records (one of c_2
// deleted), `INP/notes.txt`, `INP/extract.txt`, and the folders `INP/ARX`
// and `ARX`.
void make_change_fixture(const fs::path& dir, const xbase::Environment& env);

// The press's tables open in areas 1-3, c_1 with an order on lpu_cod.
void open_press_tables(xbase::WorkAreas& areas, const fs::path& dir);

// The press, from its change's opening to its commit: the tables stay open
// in their areas. The plain files: `INP/ARX/OMS_088_01.ZIP` created,
// `INP/notes.txt` replaced, `INP/extract.txt` removed. `refuse_after` > 0 throws a refusal that is no
// write failure after that many write points.
void run_press(xbase::WorkAreas& areas, const fs::path& dir, int refuse_after = 0);
