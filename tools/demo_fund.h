#pragma once
#include <filesystem>

namespace tools {

// The fund of a demonstration installation at work on the day it is made:
// its archive of form N-1 holds the demo organisations' reports of the
// eleven months before its working set's month and the archive of form
// N-2 the demo insurers' of the twelve months before the start period; the
// working set holds the month before the start period alone, as the loads
// left it (the register marked, the last package's tables extracted in
// INP), so that "в АРХИВ ЛПУ" moves it and the archive then holds the
// twelve months; the import folder holds the demo organisations' packages
// of the start period and the statistics files, the packages folder
// (demo_packages_folder) the demo insurers' packages.
void make_fund_at_work(const std::filesystem::path& installation);

}  // namespace tools
