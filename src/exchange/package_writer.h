#pragma once
#include "zip_package.h"

#include "db/record_layouts.h"
#include "startup/session.h"
#include "xbase/date.h"
#include "xbase/table.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace exchange {

// A file's bytes; nullopt when it cannot be read.
std::optional<std::string> read_bytes(const std::filesystem::path& file);

// The folder named in per6 as the destination of a package: refused with a
// stop box when none is chosen or when it lies in the database folder, else
// said in its notice.
std::optional<std::filesystem::path> chosen_destination(startup::Session& s);

// Writes a package and reads it back: true only when every member comes back
// as it went; a package not written or not read back is said in a stop box
// naming the file.
bool write_package(startup::Session& s, const std::filesystem::path& file, const std::vector<Member>& members,
                   Encryption encryption, const std::string& password);

// The file of a table of `layout` holding one record: the fields of the
// current record of `source` that the layout has (blank where the source
// lacks one), ver holding `version`, in code page cp1251. Throws xbase::Error
// naming a field whose value does not fit.
std::string one_record_table(const db::RecordLayout& layout, const xbase::Table& source, const std::string& version,
                             const xbase::Date& today);

}  // namespace exchange
