#pragma once
#include <filesystem>

namespace startup {

// Removes what an interrupted rewrite left in the database folder and its
// INP, INP\ARX, ARX and import folders: the engine's temporary copies of tables,
// index files and kept packages ("name.dbf.tmp123456"), the package
// writer's ".name.part" files, and the new and kept files of a change
// ("name.dbf.new123456", "name.dbf.old123456") that no journal names. Run
// once the folder's lock is held, so that no other program is writing them.
void remove_leftovers(const std::filesystem::path& database);

}  // namespace startup
