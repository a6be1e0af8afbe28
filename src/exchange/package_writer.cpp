/*
 * Serves the sending side: it settles the destination folder, writes the package and builds the
 * one-record tables that go into one. write_package trusts no write until it has read the file
 * back and compared it, and uses read_bytes for that. Failures of the destination or the write are
 * shown in a box and returned as an empty result or false, while one_record_table throws.
 */
#include "package_writer.h"

#include "paths.h"
#include "texts.h"

#include "platform/file_error.h"
#include "startup/settings_record.h"
#include "xbase/error.h"
#include "xbase/field_value.h"
#include "xbase/text.h"

#include <fstream>
#include <sstream>

namespace exchange {
namespace fs = std::filesystem;

std::optional<std::string> read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::optional<fs::path> chosen_destination(startup::Session& s) {
    const std::string destination = startup::chosen_path(s);
    if (destination.empty()) {
        box(s, texts::no_destination, texts::refused_title);
        return std::nullopt;
    }
    const fs::path folder = resolved_path(s, destination);
    // A folder inside the database is refused, so that packages do not land among the stores.
    if (inside(folder, s.folders.database)) {
        box(s, texts::output_forbidden + folder.string() + texts::output_forbidden_tail, texts::other_folder_title);
        return std::nullopt;
    }
    box(s, texts::output_into + folder.string(), texts::choose_folder_title, platform::Icon::question);
    return folder;
}

bool write_package(startup::Session& s, const fs::path& file, const std::vector<Member>& members, Encryption encryption,
                   const std::string& password) {
    try {
        write_zip(file, members, encryption, password);
    } catch (const platform::FileError&) {
        box(s, texts::not_written + file.string(), texts::refused_title);
        return false;
    }
    std::vector<std::string> names;
    for (const Member& m : members) names.push_back(m.name);
    const auto bytes = read_bytes(file);
    // The read back takes the largest possible member limit and accepts unencrypted members, so
    // neither rule for received packages can fail a package just written. A file that cannot be
    // opened counts as damaged.
    const ZipRead back =
        bytes ? read_zip(*bytes, names, password, ~std::uint64_t(0), Plain::accepted) : ZipRead{{}, ZipFault::damaged};
    bool same = !back.fault && back.members.size() == members.size();
    // Members are compared byte by byte in the order they were given; the first difference ends
    // the loop.
    for (std::size_t i = 0; same && i < members.size(); ++i) same = back.members[i].bytes == members[i].bytes;
    if (!same) box(s, texts::package_not_verified + file.string(), texts::refused_title);
    return same;
}

std::string one_record_table(const db::RecordLayout& layout, const xbase::Table& source, const std::string& version,
                             const xbase::Date& today) {
    xbase::DbfHeader header = xbase::DbfHeader::make(0x03, 0xC9, layout.fields());
    // The record count of 1 must agree with the single record appended below.
    header.stamp(1, today.year, today.month, today.day);
    std::string out(header.raw.begin(), header.raw.end());
    // A space before the fields marks a DBF record as not deleted.
    out += ' ';
    for (const xbase::FieldDescriptor& f : header.fields) {
        xbase::FieldValue v;
        // The version comes from the caller even when the source has a ver field of its own. A
        // field that the source lacks keeps the default value of v.
        if (xbase::equal_ignoring_case(f.name, "ver")) {
            v.kind = xbase::FieldValue::Kind::text;
            v.blank = false;
            v.text = version;
        } else if (const auto i = source.field_index(f.name)) {
            v = source.record().value(*i);
        }
        const auto bytes = xbase::field_bytes(f, v, xbase::CodePage::cp1251);
        // The fields follow one another without separators, so a value that does not fit must stop
        // the table: a cut or longer one would corrupt the data or shift the fields after it.
        if (!bytes) throw xbase::Error(source.name() + texts::cell_too_wide + f.name);
        out += *bytes;
    }
    // The end-of-file mark of a DBF table.
    out += '\x1A';
    return out;
}

}  // namespace exchange
