#pragma once
#include <filesystem>

namespace startup {

// Removes what an interrupted rewrite left in the database folder and its
// INP, INP\ARX and ARX folders: the engine's temporary copies of tables,
// index files and kept packages ("name.dbf.tmp123456") and the package
// writer's ".name.part" files. Run once the folder's lock is held, so that
// no other program is writing them.
void remove_leftovers(const std::filesystem::path& database);

}  // namespace startup
