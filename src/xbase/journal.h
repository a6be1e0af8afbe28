#pragma once
#include "file_io.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {

// The journal of an open change, in its folder (the database folder).
inline constexpr const char* journal_name = "oms.jrn";
// The names a change gives a new file before its rename and the link that
// keeps an old one: the file's name with the tag and six digits behind it.
inline constexpr const char* staged_tag = ".new";
inline constexpr const char* kept_tag = ".old";

// What puts one file back as it was before the change.
struct JournalEntry {
    enum class Kind : std::uint8_t {
        bytes = 1,  // bytes written in place (a record): the old ones
        end = 2,    // a file appended to or cut: its old length, the old bytes from `offset` to its old end, its header
        file = 3,   // a file written anew and renamed over the old one, which a link keeps;
                    // with no new file, the old one removed
    };
    Kind kind = Kind::bytes;
    fs::path path;             // the file put back; for `file` the name it has after the change
    std::uint64_t offset = 0;  // bytes, end: where `bytes` go back
    std::string bytes;         // bytes, end
    std::uint64_t length = 0;  // end: the old length
    std::string header;        // end: the old first 32 bytes
    fs::path old;              // file: the spelling it replaced, empty when there was none
    fs::path kept;             // file: the link that keeps the old file
    fs::path staged;           // file: the new file before its rename; empty for a removal
};

// The journal's first bytes: what it is and the name of the press.
std::string journal_head(const std::string& press);
// One entry with its length and checksum; paths inside `folder` relative
// to it.
void append_entry(std::string& out, const JournalEntry& e, const fs::path& folder);

struct JournalContents {
    std::string press;
    std::vector<JournalEntry> entries;  // the complete ones, in order
};
// The complete entries: one cut short or whose checksum fails ends them.
// Nothing when even the head is not complete.
std::optional<JournalContents> parse_journal(std::string_view bytes, const fs::path& folder);

// Puts every entry back, last first, and syncs the files and folders that
// changed; a file that already holds what an entry would write is not
// written. Throws Error naming the file that could not be put back.
void put_back(const std::vector<JournalEntry>& entries);

// A change killed in the middle, found at the start.
struct InterruptedChange {
    std::string press;
    std::string failure;  // empty when it was put back and its journal removed
};
// Puts back the change whose journal is in `folder` and removes the
// journal; a journal that failed to be put back stays.
std::optional<InterruptedChange> put_back_interrupted_change(const fs::path& folder);
// The new and kept files that the journal in `folder` names.
std::vector<fs::path> files_named_by_journal(const fs::path& folder);
// A name that a change gives a new or a kept file.
bool change_file_name(const std::string& name);

}  // namespace xbase
