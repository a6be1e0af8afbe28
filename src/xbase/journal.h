#pragma once
#include "file_io.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {

// The journal of an open change, in its folder (the database folder). Its
// format and the rules of a put-back stand at the head of journal.cpp.
inline constexpr const char* journal_name = "oms.jrn";
// The names a change gives a new file before its rename and the link that
// keeps an old one: the file's name with the tag and six digits behind it.
inline constexpr const char* staged_tag = ".new";
inline constexpr const char* kept_tag = ".old";

// What a start says of a journal it will not put back: the journal's path
// follows, then `keep_the_folder`.
inline constexpr const char* journal_damaged = "ЖУРНАЛ НЕЗАВЕРШЕННОЙ ОПЕРАЦИИ ПОВРЕЖДЕН: ";
inline constexpr const char* keep_the_folder =
    "СОХРАНИТЕ ПАПКУ БАЗЫ ДАННЫХ КАК ЕСТЬ, НИЧЕГО В НЕЙ НЕ УДАЛЯЯ, И ОБРАТИТЕСЬ К АДМИНИСТРАТОРУ";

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

// One entry as a journal holds it: its length, its checksum and its body,
// every path relative to `folder` (which must hold it).
void append_entry(std::string& out, const JournalEntry& e, const fs::path& folder);

// A change's journal as the change writes it, one write point at a time:
// the entries of a write point go through a bounded buffer to the file,
// which the first write point makes; its end writes the write point's
// header and syncs the journal (and, the first time, its folder).
class JournalWriter {
public:
    JournalWriter(fs::path folder, std::string press);
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    void add(const JournalEntry& e);
    // The old bytes of a record run, written in place (no copy into an entry).
    void add_bytes(const fs::path& path, std::uint64_t offset, std::string_view old);
    // Entries added since the last write point ended.
    std::uint32_t pending() const { return count_; }
    // Nothing when no entry was added.
    void end_write_point();
    // Whether the file was made (it stays made once closed).
    bool made() const { return made_; }
    const fs::path& path() const { return path_; }
    // The handle goes; the file stays.
    void close() { file_.close(); }

private:
    void reserve(std::size_t n);
    void flush();
    void make();

    fs::path folder_, path_;
    std::string press_;
    File file_;
    bool made_ = false;
    std::uint64_t block_ = 0, nonce_ = 0;
    std::uint32_t sequence_ = 0;
    std::uint64_t record_at_ = 0;   // where the write point being built begins
    std::uint64_t written_ = 0;     // its entries' bytes on the file so far
    std::uint32_t count_ = 0;
    std::uint32_t crc_ = 0;         // over its entries so far
    std::string buffer_;
};

// A journal on the disk, read and checked whole before anything of it is
// used; its entries are read one at a time as they are needed.
class JournalFile {
public:
    enum class State {
        whole,     // its head and every write point but a torn last one
        cut_head,  // its head cut short, nothing whole after it: nothing was written
        damaged,   // anything else: a put-back would not be sound
    };
    // Nothing when the folder holds no journal. Throws Error when it cannot
    // be read.
    static std::optional<JournalFile> open(const fs::path& folder);

    State state() const { return state_; }
    const std::string& press() const { return press_; }
    // Write points in order; those from `put_back_from()` on (counted from
    // 0) are put back already (a put-back's marks say so).
    std::size_t write_points() const { return points_.size(); }
    std::size_t put_back_from() const { return put_back_from_; }
    std::vector<JournalEntry> entries(std::size_t write_point) const;
    // Puts every write point back that no mark says is, last first, each
    // synced and then marked in the journal. The journal stays. Throws Error
    // naming a file that could not be put back.
    void put_back();

private:
    struct Point {
        std::uint64_t at = 0;      // its header
        std::uint64_t length = 0;  // of what follows the header
        std::vector<std::uint64_t> entries;  // where each entry begins
        std::vector<fs::path> anew;          // the files it writes anew (or removes)
    };
    JournalFile(fs::path path, File file) : path_(std::move(path)), file_(std::move(file)) {}
    void scan();
    void scan_legacy(const std::string& bytes);
    bool whole_point_from(std::uint64_t at, std::uint64_t step, bool known_nonce) const;
    std::optional<Point> read_point(std::uint64_t at, std::uint32_t sequence, bool& sound, bool& mark,
                                    std::uint32_t& marked) const;
    JournalEntry read_entry(std::uint64_t at) const;
    void mark(std::size_t point);

    fs::path path_;
    File file_;
    State state_ = State::damaged;
    bool legacy_ = false;
    std::string press_;
    std::uint64_t block_ = 0, nonce_ = 0, end_ = 0;  // end_: after the last whole record
    std::uint32_t records_ = 0;
    std::vector<Point> points_;
    std::vector<std::vector<JournalEntry>> legacy_entries_;
    std::size_t put_back_from_ = 0;
};

// A change killed in the middle, found at the start.
struct InterruptedChange {
    std::string press;
    std::string failure;  // empty when it was put back and its journal removed
    bool damaged = false;   // not put back: the journal is not one a change writes
    bool put_back = false;  // put back and said so, but its journal could not go: the next start meets it again
};
// Puts back the change whose journal is in `folder`: `put_back` is told the
// press once everything is put back and synced, before the journal goes;
// a journal that could not be put back, or that is damaged, stays.
std::optional<InterruptedChange> put_back_interrupted_change(const fs::path& folder,
                                                             const std::function<void(const std::string& press)>& put_back = {});
// The new and kept files that the journal in `folder` names; nothing when
// a journal is there that cannot be read whole, so that no file of a change
// may be taken for a leftover.
std::optional<std::vector<fs::path>> files_named_by_journal(const fs::path& folder);
// A name that a change gives a new or a kept file.
bool change_file_name(const std::string& name);

}  // namespace xbase
