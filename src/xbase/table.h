#pragma once
// How a table's changes reach its file:
//  1. A record's changes are held in memory until it is committed: moving
//     off it, appending another, flush, close, attaching orders, a copy.
//  2. A commit is one write of the record (an append: the records with the
//     end mark, then the header) and only then are its index entries moved.
//  3. A commit that fails leaves memory, orders and file as before the
//     record's first change (an append is cut back to the old length and end
//     mark), and throws the error, which names the table's file.
//  4. The destructor writes nothing: what was not committed is lost. `close`
//     commits and writes the index files, which are derived data rebuilt at
//     every open and never synced.
//  5. Pack, emptying and added fields write a new file and rename it over the
//     old one once it is complete and synced.
//  6. Inside a change a commit writes nothing and flush neither writes nor
//     syncs: the change writes what the table holds at its write points.
//     Its rules stand at the head of change.cpp, the journal's at the head
//     of journal.cpp.
#include "code_page.h"
#include "date.h"
#include "dbf_header.h"
#include "decimal.h"
#include "environment.h"
#include "field_names.h"
#include "field_value.h"
#include "file_io.h"
#include "journal.h"
#include "key_expression.h"
#include "ordered_index.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace xbase {

enum class OpenMode { shared, exclusive };

// Tests only: told of every table file a write reaches outside a change (a
// commit, a rewrite, a new table, a copy), so that a test can see a handler
// that writes several tables outside one. An empty one removes it.
using WriteWatch = std::function<void(const fs::path& table)>;
void set_write_watch(WriteWatch watch);

struct OpenOptions {
    OpenMode mode = OpenMode::shared;
    // Opened for reading only; with `lock` false no lock is taken at all.
    bool read_only = false;
    bool lock = true;
    // Reads the text in this code page whatever the header's mark says.
    std::optional<CodePage> code_page;
};

class Change;
class Table;

// An index file to open a table with: where it is written and its key.
struct IndexSpec {
    fs::path file;
    std::string expression;
};

// One record of a table: the current one, or one a copy or a condition looks
// at. Fields are named without regard to letter case.
class Record {
public:
    Record(const Table& table, const char* bytes, std::uint32_t number) : table_(&table), bytes_(bytes), number_(number) {}

    std::uint32_t record_number() const { return number_; }
    bool deleted() const { return bytes_[0] == '*'; }
    // A character field's text, full width; for other types the stored text.
    std::string text(std::string_view field) const;
    // A numeric field's value; throws Error when it holds no number or one
    // beyond exact arithmetic.
    Decimal number(std::string_view field) const;
    // The same by field number (the order of `fields()`), for a walk that
    // finds its fields once.
    std::string text(int field) const;
    Decimal number(int field) const;
    std::optional<Date> date(std::string_view field) const;
    std::optional<bool> logical(std::string_view field) const;
    // The stored bytes of any field.
    std::string_view raw(std::string_view field) const;
    FieldValue value(int field) const;
    const char* bytes() const { return bytes_; }

private:
    const FieldDescriptor& descriptor(std::string_view field, const char* want) const;
    const FieldDescriptor& descriptor(int field, const char* want) const;
    std::string text_of(const FieldDescriptor& f) const;
    Decimal number_of(const FieldDescriptor& f) const;
    const Table* table_;
    const char* bytes_;
    std::uint32_t number_;
};

// An open DBF table: its descriptors, its records (held in memory), its
// index orders and the current record. Changes of the current record are
// held until the record is committed: moving off it, appending another,
// flushing or closing the table. A commit writes the record in one write (an
// appended one with the header in a second) and moves its index entries
// once; a commit that fails leaves memory, orders and file as they were.
class Table {
public:
    static std::unique_ptr<Table> open(const fs::path& path, const Environment& env, OpenOptions options = {});
    // A new empty table of `fields`, with code-page mark 0xC9; replaces every
    // case variant of its name.
    static std::unique_ptr<Table> create(const fs::path& path, const std::vector<FieldSpec>& fields,
                                         const Environment& env, OpenMode mode = OpenMode::exclusive,
                                         std::uint8_t version = 0x03);
    // Writes nothing: what was not committed, or not yet written by its
    // change, is lost. Close it first.
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const fs::path& path() const { return path_; }
    std::string name() const;  // the file name without folder and extension
    OpenMode mode() const { return mode_; }
    bool read_only() const { return read_only_; }
    std::uint8_t version() const { return header_.version; }
    std::uint8_t code_page_mark() const { return header_.code_page_mark; }
    CodePage code_page() const { return page_; }
    const DbfHeader& header() const { return header_; }
    // Unique in the run to this opening of the file and its contents since
    // the last rewrite (pack, emptying, added fields): a window that keeps a
    // record number tells by it that the records are no longer those it saw.
    std::uint64_t contents_id() const { return contents_id_; }

    const std::vector<FieldDescriptor>& fields() const { return header_.fields; }
    std::optional<int> field_index(std::string_view name) const;  // the first of that name
    bool has_field(std::string_view name) const { return field_index(name).has_value(); }
    const FieldDescriptor& field(std::string_view name) const;  // throws Error naming table and field
    int field_number(std::string_view name) const;              // the same, its place in fields()
    std::uint32_t record_count() const { return header_.record_count; }  // deleted records included

    // Navigation, in the controlling order (record order when it is 0).
    void go_top();
    void go_bottom();
    void go_to(std::uint32_t record);
    void skip(std::int64_t n = 1);
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    std::uint32_t recno() const { return recno_; }

    // The current record; at end of file a blank phantom record.
    Record record() const { return record(recno_); }
    Record record(std::uint32_t number) const;
    bool deleted() const { return record().deleted(); }
    std::string text(std::string_view f) const { return record().text(f); }
    Decimal number(std::string_view f) const { return record().number(f); }
    std::optional<Date> date(std::string_view f) const { return record().date(f); }
    std::optional<bool> logical(std::string_view f) const { return record().logical(f); }

    // Changes of the current record, held until it is committed. An appended
    // record is held as well: the file gets it, complete, at its commit.
    void append_blank();
    void replace(std::string_view field, std::string_view text);
    void replace(std::string_view field, const char* text) { replace(field, std::string_view(text)); }
    void replace(std::string_view field, Decimal value);
    void replace(std::string_view field, std::optional<Date> value);
    void replace(std::string_view field, bool value);
    void replace_value(int field, const FieldValue& value);
    // By field number, for a walk that finds its fields once.
    void replace(int field, std::string_view text);
    // False, and the field as it was, when the value does not fit its width.
    bool replace_if_fits(int field, Decimal value);
    void delete_record();
    void recall();
    // The whole record, its deletion flag included, as `bytes` (a record of
    // this table's length), e.g. to put back what it held before.
    void replace_record(std::string_view bytes);

    // Writes the current record's changes; on failure everything is as before
    // the first of them and the Error is thrown.
    void commit();
    // With appends held, an append does not commit the record appended
    // before it: the appended records wait in memory and the next commit
    // writes them all in one write (and the header once), or on failure
    // takes them all back, so the file holds every one of them or none.
    // For derived tables that are made afresh, not for stores.
    void hold_appends(bool hold) { hold_appends_ = hold; }
    // Drops the current record's changes (an appended record goes again,
    // every held one with it).
    void discard();
    bool uncommitted() const { return pending_.has_value(); }
    // Takes back the last record, which `record` must be: an append that is
    // to be undone. The file gets its old length and end mark again, and the
    // header the first 32 bytes it had before the append.
    void remove_last_record(std::uint32_t record, const std::array<std::uint8_t, 32>& header_before);

    // Rewrites through a new file renamed over the old one.
    void pack();
    void zap();  // every record deleted, then packed
    void add_fields(const std::vector<FieldSpec>& fields);

    // The records committed and on the disk; index files follow when the
    // table closes. Inside a change it commits and writes nothing.
    void flush();
    // Commits and writes the index files that changed; the table is to be
    // destroyed afterwards. Throws Error when a write failed. Inside a change
    // that holds this table it is a write point of the change. After writes
    // were stopped it writes nothing.
    void close();
    // The write point of the change that holds this table, if one does.
    void reach_write_point();

    // Index orders: builds one from `expression` over every record, writes
    // it to `file` (replacing every spelling of its name) and gives it the
    // next order number.
    int attach_index(const fs::path& file, std::string_view expression);
    // Several at once, built side by side; the first of them controls when
    // the table had no order.
    void attach_indexes(const std::vector<IndexSpec>& indexes);
    // The orders of several tables, built side by side: a large table's on
    // threads that only read the records, while this thread builds the small
    // tables' and gives each table in turn its files and its orders, as
    // above. A failure leaves the tables after the one it met without their
    // new orders.
    static void attach_indexes(const std::vector<std::pair<Table*, std::vector<IndexSpec>>>& tables);
    void reindex();
    int index_count() const { return int(indexes_.size()); }
    const KeyExpression& index_expression(int order) const;
    const fs::path& index_file(int order) const;
    void select_order(int order);  // 0 is record order
    int order() const { return order_; }

    // Seeks in the controlling order the first key that begins with `text`
    // (UTF-8). Found: the record is current. Not found: end of file, or in
    // near mode the next key.
    bool seek(std::string_view text);
    bool seek(Decimal value);  // numeric orders

    // Appends the records of `source` that satisfy `condition`, in record
    // order, fields matched by name and converted by value. Nothing is
    // appended when one value does not fit.
    void append_from(const Table& source, const std::function<bool(const Record&)>& condition = {});
    // Writes the chosen fields of the records, in the controlling order, to a
    // new table at `target`, synced unless it is `derived` (made afresh
    // whenever it is needed, as an index file is).
    enum class Copy { durable, derived };
    void copy_to(const fs::path& target, const std::vector<std::string>& field_names, Copy kind = Copy::durable);

private:
    struct Index {
        fs::path file;
        KeyExpression expression;
        OrderedIndex entries;
        std::uint64_t version = 0;
        bool dirty = false;
    };
    // The current record's changes not yet in the file, and what to return to.
    struct Pending {
        std::uint32_t record = 0;
        bool appended = false;
        std::uint32_t first = 0;  // an append's first record held with it
        std::string old_bytes;  // the record before its first change (an update)
        std::array<std::uint8_t, 32> old_header;  // its first 32 bytes
        bool was_touched = false;
        bool in_change = false;  // begun while a change was open: its commit is part of it
    };

    // What a change holds of this table since its last write point.
    struct Held {
        // Records the file holds that were changed, each with where its
        // bytes as the file holds them begin in `old` (nothing there when a
        // new file covers them): one copy of the old bytes, in the order the
        // records were first changed, in blocks that are never moved, so
        // that no growth holds the bytes twice.
        static constexpr std::size_t block = 1 << 20;
        std::vector<std::pair<std::uint32_t, std::size_t>> records;
        std::vector<std::string> old;
        std::vector<bool> seen;  // by record number
        bool header = false;     // appended to or cut: the header is written
        bool cut = false;        // a record taken back: the file ends after the last
        void keep(std::uint32_t record, std::string_view bytes);
        std::string_view old_bytes(std::size_t at, std::size_t length) const {
            return std::string_view(old[at / block]).substr(at % block, length);
        }
    };

    static constexpr char end_of_file = 0x1A;
    static std::uint64_t next_contents_id();

    Table(File file, fs::path path, DbfHeader header, const Environment& env, OpenMode mode, bool read_only,
          File::Lock lock, CodePage page);
    static DbfHeader read_header(const File& file, const std::string& name);
    char* record_bytes(std::uint32_t n) {
        return n <= mapped_count_ ? mapped_records_ + std::size_t(n - 1) * header_.record_length
                                  : added_.data() + std::size_t(n - 1 - mapped_count_) * header_.record_length;
    }
    const char* record_bytes(std::uint32_t n) const { return const_cast<Table*>(this)->record_bytes(n); }
    void load_records();
    void drop_mapping();
    bool visible(std::uint32_t n) const;
    void require_writable(const char* what) const;
    void require_current(const char* what) const;
    int field_to_replace(std::string_view name) const;
    void set_field(int field, std::string_view bytes);
    std::uint64_t offset_of(std::uint32_t record) const;
    void read_tail();
    Pending pending_from_here(std::uint32_t record, bool appended) const;
    // The current record's changes begin here; inside a change they are
    // part of it.
    void start_pending(std::uint32_t record, bool appended);
    void begin_change();
    void roll_back(const Pending& p);
    void write_appended(std::uint32_t first, const std::array<std::uint8_t, 32>& old_header);
    void write(std::uint64_t offset, const void* bytes, std::size_t n);
    // A write of `path` outside a change, as the write watch sees it.
    static void written_outside_change(const Environment& env, const fs::path& path);
    void write_header();
    void write_header_as_held(std::uint32_t count);
    // The records without an append not yet committed.
    std::uint32_t committed_count() const;
    void move_index_entries(const Pending& p);
    // A change's side of the write path: a commit held in memory, the
    // entries of what is held, the held bytes written, the file read again.
    void hold(Change& c);
    // The entries of what is held go to `journal`; a new file's entry is
    // also given back, for its link and rename.
    std::optional<JournalEntry> entries_for_write_point(Change& c, JournalWriter& journal);
    void write_held(Change& c, const JournalEntry* renamed);
    void reload();
    void leave_change();
    void hold_new_file(Change& c);
    void hold_cut(Change& c, std::uint32_t record, std::string_view old_bytes);
    void touch();
    void rebuild_names();
    Index parse_index(const IndexSpec& wanted) const;
    void build(Index& index) const;
    void write_index_files(const std::vector<Index*>& indexes);
    void write_changed_index_files();
    void rewrite(DbfHeader header, std::string data);
    std::string record_key(const Index& index, std::uint32_t n) const;
    std::string key_of(const Index& index, const char* bytes) const;
    OrderedIndex::Position cursor();
    void place(std::uint32_t n);
    void place_at(OrderedIndex::Position p);
    void at_end();
    bool seek_key(const std::string& key);
    std::string error_text(const std::string& what) const;

    File file_;
    fs::path path_;  // its own name: `file_` may be a new file waiting for its rename
    File::Lock lock_;
    DbfHeader header_;
    // The records: those the file held at open are mapped privately (our
    // changes stay in this process and go to the file by write); records
    // appended since, or all after a rewrite, are in `added_`.
    char* mapping_ = nullptr;
    std::size_t mapping_length_ = 0;
    char* mapped_records_ = nullptr;
    std::uint32_t mapped_count_ = 0;
    std::string added_;
    std::string blank_record_;
    const Environment* env_;
    OpenMode mode_;
    bool read_only_;
    CodePage page_;
    FieldNames names_;
    mutable std::array<std::pair<std::string, int>, 4> recent_names_;
    mutable std::size_t recent_next_ = 0;
    std::vector<Index> indexes_;
    int order_ = 0;
    std::uint32_t recno_ = 1;
    bool eof_ = true, bof_ = true;
    bool touched_ = false;
    bool hold_appends_ = false;
    std::optional<Pending> pending_;
    // What the file holds after its last record (its end mark), as far as an
    // append overwrites it, and its length: a failed append puts both back.
    std::string tail_;
    std::uint64_t file_size_ = 0;
    // The records and the header's first bytes as the file holds them.
    std::uint32_t file_count_ = 0;
    std::array<std::uint8_t, 32> file_header_{};
    // The change this table holds changes for, and what it holds.
    Change* change_ = nullptr;
    Held held_;
    bool covered_ = false;  // written anew in the change: its file entry puts all of it back
    bool staged_ = false;   // `file_` is that new file, not yet renamed over `path_`
    fs::path replaces_;     // the spelling the new file replaces; empty when none
    File replaced_;         // the old file, open (and locked) until the rename
    std::string write_scratch_;
    std::uint64_t contents_id_ = 0;
    OrderedIndex::Position cursor_;
    std::uint64_t cursor_version_ = ~std::uint64_t(0);
    std::string key_scratch_;

    friend class Record;
    friend class Change;
};

}  // namespace xbase
