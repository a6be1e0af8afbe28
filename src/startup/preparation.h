#pragma once
#include "session.h"

#include "db/index_families.h"
#include "db/work_area_map.h"

namespace startup {

// The presence check of the edition's files, in their order; the first
// missing one is named and the start refused (false). A missing extracted
// copy at the fund only warns.
bool check_presence(Session& s);

// Opens every table of the edition into its work area, with its layout
// test and fresh index files. False when the run is to end (a refused
// layout, a table the engine cannot read), after the messages.
bool prepare_tables(Session& s);

// The alias of section n of a copy: "v_1_0", "u_3_0".
std::string copy_alias(const std::string& alias_prefix, int n);

// The three section tables of a package copy (INP: db::area::package as
// v_1_0 .. v_3_0) or of the archive extract (ARX: db::area::archive_extract
// as u_1_0 .. u_3_0), each with its first index file rebuilt in that folder,
// `progress` said through msg as each is indexed where it is given.
// Throws xbase::Error.
void open_section_copies(Session& s, const std::filesystem::path& folder, db::Family family,
                         const db::SectionAreas& areas, const std::string& alias_prefix,
                         const std::string& progress = "");

}  // namespace startup
