#include "leftovers.h"

#include "xbase/file_io.h"
#include "xbase/journal.h"
#include "xbase/text.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace startup {
namespace {

namespace fs = std::filesystem;

bool ends_with_ignoring_case(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && xbase::equal_ignoring_case(s.substr(s.size() - tail.size()), tail);
}

// "s_1_0.dbf.tmp123456": a table, index file or package with ".tmp" and 1
// to 6 digits behind its name.
bool engine_temporary(const std::string& name) {
    std::size_t digits = 0;
    while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[name.size() - 1 - digits]))) ++digits;
    if (digits < 1 || digits > 6) return false;
    const std::string stem = name.substr(0, name.size() - digits);
    if (!ends_with_ignoring_case(stem, ".tmp")) return false;
    const std::string file = stem.substr(0, stem.size() - 4);
    for (const char* ext : {".dbf", ".idx", ".zip"})
        if (file.size() > 4 && ends_with_ignoring_case(file, ext)) return true;
    return false;
}

bool package_part(const std::string& name) { return name.size() > 6 && name[0] == '.' && name.ends_with(".part"); }

fs::path resolved(const fs::path& p) {
    std::error_code ec;
    const fs::path c = fs::weakly_canonical(p, ec);
    return ec ? p : c;
}

// `spared` is nothing when a journal is there that cannot be read: then no
// file of a change is taken for a leftover.
void clean(const fs::path& folder, const std::optional<std::vector<fs::path>>& spared) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        const bool of_a_change = xbase::change_file_name(name);
        if (!(engine_temporary(name) || package_part(name) || of_a_change) || !entry.is_regular_file(ec)) continue;
        if (of_a_change && (!spared || std::find(spared->begin(), spared->end(), resolved(entry.path())) != spared->end()))
            continue;
        xbase::remove_quietly(entry.path());
    }
}

}  // namespace

void remove_leftovers(const fs::path& database) {
    auto spared = xbase::files_named_by_journal(database);
    if (spared)
        for (fs::path& p : *spared) p = resolved(p);
    clean(database, spared);
    // The folders a change writes in: the extract, the kept packages, the
    // archive copies and the import folder whose packages an intake removes.
    for (const fs::path& sub : {fs::path("INP"), fs::path("INP") / "ARX", fs::path("ARX"), fs::path("import")})
        if (const auto found = xbase::find_ignoring_case(database / sub)) clean(*found, spared);
}

}  // namespace startup
