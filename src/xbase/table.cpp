/*
 * Keeps a table's records in memory beside its file: those found at opening lie in a private
 * mapping (or in the append buffer if mapping fails), later ones in the append buffer. An edit
 * changes memory first and leaves one pending change with the old bytes; commit writes it to the
 * file, or hands it to an open Change, and outside a Change then moves the index entries.
 * Navigation, seeks and copies commit first, so that the orders agree with the records. Operations
 * that change the record layout or drop records build the whole data anew and replace the file
 * through rewrite.
 */
#include "table.h"

#include "change.h"
#include "error.h"
#include "text.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>
#include <sys/mman.h>

namespace xbase {
namespace {

// The first name that a later field repeats.
std::optional<std::string> named_twice(const std::vector<FieldSpec>& fields) {
    // Each name is compared with those before it, so for A, B, b, a the answer is b, the earliest
    // field that repeats one.
    for (std::size_t i = 0; i < fields.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (equal_ignoring_case(fields[i].name, fields[j].name)) return fields[i].name;
    return std::nullopt;
}
// Bytes that rewrite hands to the file in one write: 1 MiB.
constexpr std::size_t chunk = 1 << 20;

}  // namespace

// ---- Record

const FieldDescriptor& Record::descriptor(std::string_view field, const char* want) const {
    return descriptor(table_->field_number(field), want);
}

// `want` lists the accepted type letters, so "NF" takes either numeric type, and null takes every
// type. A negative number becomes a huge index in the cast, so at() throws for it as it does for
// one past the end.
const FieldDescriptor& Record::descriptor(int field, const char* want) const {
    const FieldDescriptor& f = table_->fields().at(std::size_t(field));
    if (want && !std::strchr(want, f.type))
        throw Error(table_->error_text("ПОЛЕ " + f.name + " ИМЕЕТ ТИП " + std::string(1, f.type)));
    return f;
}

std::string Record::text(std::string_view field) const { return text_of(descriptor(field, nullptr)); }
std::string Record::text(int field) const { return text_of(descriptor(field, nullptr)); }

// The field's whole width goes to the decoder, padding included.
std::string Record::text_of(const FieldDescriptor& f) const {
    return decode(table_->page_, std::string_view(bytes_ + f.offset, f.width));
}

// The view points into the table's own memory. An append can move the buffer of added records and
// a rewrite replaces all of them, so the view must not be kept across either.
std::string_view Record::raw(std::string_view field) const {
    const FieldDescriptor& f = descriptor(field, nullptr);
    return std::string_view(bytes_ + f.offset, f.width);
}

Decimal Record::number(std::string_view field) const { return number_of(descriptor(field, "NF")); }
Decimal Record::number(int field) const { return number_of(descriptor(field, "NF")); }

// Two failures are told apart: a parser error is passed on with the record and field named, while
// a field that yields no value is reported as not being a number.
Decimal Record::number_of(const FieldDescriptor& f) const {
    std::string_view s(bytes_ + f.offset, f.width);
    std::optional<Decimal> v;
    try {
        v = parse_stored_number(s);
    } catch (const Error& e) {
        throw Error(table_->error_text("ЗАПИСЬ " + std::to_string(number_) + ", ПОЛЕ " + f.name + ": " + e.what()));
    }
    if (!v) throw Error(table_->error_text("ЗАПИСЬ " + std::to_string(number_) + ", В ПОЛЕ " + f.name + " НЕ ЧИСЛО"));
    return *v;
}

std::optional<Date> Record::date(std::string_view field) const {
    const FieldDescriptor& f = descriptor(field, "D");
    return Date::from_dbf(std::string_view(bytes_ + f.offset, f.width));
}

std::optional<bool> Record::logical(std::string_view field) const {
    const FieldDescriptor& f = descriptor(field, "L");
    return logical_of(bytes_[f.offset]);
}

// The caller passes an index within the field list; unlike descriptor(int), this does not check
// it.
FieldValue Record::value(int field) const {
    const FieldDescriptor& f = table_->fields()[field];
    try {
        return read_value(f, std::string_view(bytes_ + f.offset, f.width), table_->page_);
    } catch (const Error& e) {
        throw Error(table_->error_text("ЗАПИСЬ " + std::to_string(number_) + ": " + e.what()));
    }
}

// ---- opening and creating

std::uint64_t Table::next_contents_id() {
    // Numbers start at 1 and are unique within the process, even when tables are opened on several
    // threads. The constructor takes one, and rewrite takes a new one because the contents are
    // then different.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

// The order of the steps matters: read_tail needs the file size, and go_top needs the records
// loaded. The copy in file_header_ follows what the file holds, while header_ may run ahead of it
// with changes not yet written.
Table::Table(File file, fs::path path, DbfHeader header, const Environment& env, OpenMode mode, bool read_only,
             File::Lock lock, CodePage page)
    : file_(std::move(file)), path_(std::move(path)), lock_(lock), header_(std::move(header)), env_(&env), mode_(mode),
      read_only_(read_only), page_(page) {
    contents_id_ = next_contents_id();
    load_records();
    file_size_ = file_.size();
    file_count_ = header_.record_count;
    std::copy_n(header_.raw.begin(), file_header_.size(), file_header_.begin());
    if (!read_only_) read_tail();
    rebuild_names();
    go_top();
}

// Records count from 1. With a header of 97 bytes and records of 20, record 3 starts at 97 + 2 *
// 20 = 137. Passing the record count plus one gives the end of the data. The product is taken in
// 64 bits so that a large table does not overflow it.
std::uint64_t Table::offset_of(std::uint32_t n) const {
    return header_.header_length + std::uint64_t(n - 1) * header_.record_length;
}

// Keeps what follows the last record, at most one record and one byte, which is what appending a
// single record with its end mark overwrites. write_appended puts it back when an append fails.
void Table::read_tail() {
    const std::uint64_t end = offset_of(header_.record_count + 1);
    tail_.clear();
    if (file_size_ <= end) return;
    tail_.resize(std::size_t(std::min<std::uint64_t>(file_size_ - end, header_.record_length + 1u)));
    file_.read_at(end, tail_.data(), tail_.size());
}

// The mapping starts at the beginning of the file, because a mapping offset must lie on a page
// boundary and the records seldom do. It is private, so edits in memory do not reach the file
// until they are written.
void Table::load_records() {
    const std::size_t bytes = std::size_t(header_.record_count) * header_.record_length;
    // With no records there is nothing to map, and the mapped count stays 0.
    if (bytes == 0) return;
    const std::size_t length = header_.header_length + bytes;
    // Not populated: a page is mapped when first read (sharing the cached
    // page; the index builders read it on their threads, not the opener) and
    // copied when first changed.
    void* m = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE, file_.fd(), 0);
    if (m != MAP_FAILED) {
        mapping_ = static_cast<char*>(m);
        mapping_length_ = length;
        mapped_records_ = mapping_ + header_.header_length;
        mapped_count_ = header_.record_count;
        return;
    }
    // When mapping fails, the records are read into the append buffer instead. The mapped count
    // stays 0, so every record is then looked for there.
    added_.resize(bytes);
    file_.read_at(header_.header_length, added_.data(), bytes);
}

// Clears the pointers and the count too, so that a second call does nothing. rewrite calls it once
// the records have been copied elsewhere, and the destructor calls it at the end.
void Table::drop_mapping() {
    if (mapping_) ::munmap(mapping_, mapping_length_);
    mapping_ = mapped_records_ = nullptr;
    mapping_length_ = 0;
    mapped_count_ = 0;
}

Table::~Table() {
    // The destructor commits nothing itself; close has to run first for a pending change to be
    // written.
    if (change_) {
        change_->leave(*this);
        // A new file that no write point renamed is lost with the rest.
        if (staged_) remove_quietly(file_.path());
    }
    drop_mapping();
}

void Table::close() {
    // Once writes are stopped, nothing more goes to the files. Otherwise commit comes first, since
    // it can mark indexes dirty, and the index files are written last from the final entries.
    if (!env_->writes_stopped.empty()) return;
    commit();
    reach_write_point();
    write_changed_index_files();
}

void Table::reach_write_point() {
    if (change_) change_->write_point();
}

namespace {
File::Lock lock_for(const OpenOptions& o) {
    return !o.lock ? File::Lock::none : o.mode == OpenMode::exclusive ? File::Lock::exclusive : File::Lock::shared;
}
}  // namespace

// Reads in two steps, because the header's length stands in its own bytes 8 and 9, low byte first:
// 0x61 and 0x01 give 0x161, or 353 bytes. A length that is not above 32 or exceeds the file leaves
// only the first part for the parser to judge.
DbfHeader Table::read_header(const File& file, const std::string& name) {
    std::uint64_t size = file.size();
    std::string head(std::min<std::uint64_t>(size, 32), '\0');
    file.read_at(0, head.data(), head.size());
    if (head.size() == 32) {
        std::size_t header_length = static_cast<unsigned char>(head[8]) | (static_cast<unsigned char>(head[9]) << 8);
        if (header_length > 32 && header_length <= size) {
            head.resize(header_length);
            file.read_at(32, head.data() + 32, header_length - 32);
        }
    }
    return DbfHeader::parse(head, size, name);
}

std::unique_ptr<Table> Table::open(const fs::path& path, const Environment& env, OpenOptions options) {
    // A file read by its path is a write point of the change that holds it.
    if (Change* c = Change::open_in(env)) c->before_reading(path);
    // The table keeps the path as spelled on disk, which may differ in case from the one asked
    // for.
    auto found = find_ignoring_case(path);
    if (!found || !fs::is_regular_file(*found)) throw Error(path.string() + ": НЕТ ТАКОЙ ТАБЛИЦЫ");
    const File::Lock lock = lock_for(options);
    File file = File::open(*found, !options.read_only, lock, env.lock_patience);
    DbfHeader header = read_header(file, found->string());
    // A code page given by the caller wins over the mark in the header; the environment's setting
    // is passed along for a header without a mark.
    CodePage page = options.code_page.value_or(code_page_for_mark(header.code_page_mark, env.unmarked_code_page));
    return std::unique_ptr<Table>(
        new Table(std::move(file), *found, std::move(header), env, options.mode, options.read_only, lock, page));
}

std::unique_ptr<Table> Table::create(const fs::path& path, const std::vector<FieldSpec>& fields, const Environment& env,
                                     OpenMode mode, std::uint8_t version) {
    // Both checks come before any file is made, so a refused call leaves nothing behind.
    if (auto twice = named_twice(fields)) throw Error(path.string() + ": ПОЛЕ " + *twice + " НАЗВАНО ДВАЖДЫ");
    if (!env.writes_stopped.empty()) throw Error(path.string() + ": " + writes_stopped_text);
    DbfHeader h = DbfHeader::make(version, cp1251_mark, fields);
    Date today = env.today ? env.today() : system_date();
    h.stamp(0, today.year, today.month, today.day);
    std::string bytes(h.raw.begin(), h.raw.end());
    bytes += end_of_file;
    OpenOptions o;
    o.mode = mode;
    Change* c = Change::open_in(env);
    // Outside a change the complete empty table, header and end mark, is written in one step and
    // then opened like any other.
    if (!c) {
        written_outside_change(env, path);
        write_file_atomically(path, bytes);
        return open(path, env, o);
    }
    // Inside a change the new table is a new file until the next write point.
    c->require_open(path);
    c->require_inside(path);
    // The existing file is looked up under any spelling of its name, so that the new table can
    // remember which one it replaces.
    const auto old = find_ignoring_case(path);
    File file = File::create_beside(path, staged_tag, lock_for(o));
    try {
        file.write_at(0, bytes.data(), bytes.size());
    } catch (const std::exception& e) {
        remove_quietly(file.path());
        c->fail(e, path);
    }
    DbfHeader header = read_header(file, path.string());
    const CodePage page = code_page_for_mark(header.code_page_mark, env.unmarked_code_page);
    std::unique_ptr<Table> t(new Table(std::move(file), path, std::move(header), env, mode, false, lock_for(o), page));
    // staged_ makes the destructor remove the file if the table is still staged when it goes while
    // belonging to a change.
    t->staged_ = t->covered_ = true;
    if (old) t->replaces_ = *old;
    c->join(*t);
    return t;
}

std::string Table::name() const { return path_.stem().string(); }

std::string Table::error_text(const std::string& what) const { return path_.string() + ": " + what; }

// Must run whenever the field list changes: the recent names hold indexes into the old list. The
// blank record is a space, the flag of a record not deleted, followed by the blank bytes of each
// field.
void Table::rebuild_names() {
    names_ = FieldNames(header_.fields);
    recent_names_ = {};
    blank_record_.assign(1, ' ');
    for (const FieldDescriptor& f : header_.fields) blank_record_ += blank_bytes(f);
}

// Found names go into a small ring in which the oldest entry is overwritten; names that are not
// found are not kept. The ring matches the exact spelling, so another spelling goes through the
// full lookup. Though const, the call changes the ring, so threads must not use it on one table at
// the same time.
std::optional<int> Table::field_index(std::string_view name) const {
    // Scans name the same few fields again and again.
    for (const auto& [spelling, index] : recent_names_)
        if (spelling == name) return index;
    const auto found = names_.find(name);
    if (found) {
        recent_names_[recent_next_] = {std::string(name), *found};
        recent_next_ = (recent_next_ + 1) % recent_names_.size();
    }
    return found;
}

const FieldDescriptor& Table::field(std::string_view name) const { return header_.fields[field_number(name)]; }

int Table::field_number(std::string_view name) const {
    auto i = field_index(name);
    if (!i) throw Error(error_text("НЕТ ПОЛЯ " + std::string(name)));
    return *i;
}

// A number outside the table yields the blank record, numbered one past the last, so that reading
// fields at the end gives blanks instead of an error.
Record Table::record(std::uint32_t n) const {
    if (n >= 1 && n <= header_.record_count) return Record(*this, record_bytes(n), n);
    return Record(*this, blank_record_.data(), header_.record_count + 1);
}

// ---- navigation

bool Table::visible(std::uint32_t n) const { return env_->deleted_visible || record_bytes(n)[0] != '*'; }

// All ones is a version no index reaches by counting up from 0, so it marks the index position as
// unknown and cursor() will search for it when it is needed.
void Table::place(std::uint32_t n) {
    recno_ = n;
    eof_ = bof_ = false;
    cursor_version_ = ~std::uint64_t(0);
}

// Used when the index position is already known, which spares cursor() a search. An order must be
// selected.
void Table::place_at(OrderedIndex::Position p) {
    const Index& idx = indexes_[order_ - 1];
    recno_ = idx.entries.at(p).record;
    eof_ = bof_ = false;
    cursor_ = p;
    cursor_version_ = idx.version;
}

// At the end the record number is one past the last. An empty table is at its beginning and its
// end at once.
void Table::at_end() {
    recno_ = header_.record_count + 1;
    eof_ = true;
    bof_ = header_.record_count == 0;
    cursor_version_ = ~std::uint64_t(0);
}

std::string Table::record_key(const Index& index, std::uint32_t n) const { return key_of(index, record_bytes(n)); }

std::string Table::key_of(const Index& index, const char* bytes) const {
    std::string k;
    index.expression.evaluate(bytes, k);
    return k;
}

// Finds the current record in the selected order. The saved position holds only while the index's
// version is unchanged; after that it is searched by key and record number, a pair that is unique
// even among equal keys. The key comes from the bytes in memory, so a pending edit must be
// committed first, or the search would look for a key the index does not hold yet.
OrderedIndex::Position Table::cursor() {
    Index& idx = indexes_[order_ - 1];
    if (cursor_version_ != idx.version) {
        cursor_ = idx.entries.lower_bound(record_key(idx, recno_), recno_);
        cursor_version_ = idx.version;
    }
    return cursor_;
}

// The first visible record in the selected order becomes current. When there is none, the table is
// at both its end and its beginning, even if it has hidden records.
void Table::go_top() {
    commit();
    if (order_ == 0) {
        for (std::uint32_t n = 1; n <= header_.record_count; ++n)
            if (visible(n)) return place(n);
    } else {
        const OrderedIndex& e = indexes_[order_ - 1].entries;
        for (auto p = e.begin(); p != e.end(); p = e.next(p))
            if (visible(e.at(p).record)) return place_at(p);
    }
    at_end();
    bof_ = true;
}

// Mirrors go_top from the other end, with the same result when no record is visible.
void Table::go_bottom() {
    commit();
    if (order_ == 0) {
        for (std::uint32_t n = header_.record_count; n >= 1; --n)
            if (visible(n)) return place(n);
    } else {
        const OrderedIndex& e = indexes_[order_ - 1].entries;
        for (auto p = e.last(); p != e.end(); p = e.prev(p))
            if (visible(e.at(p).record)) return place_at(p);
    }
    at_end();
    bof_ = true;
}

// Visibility is not checked, so a deleted record can be reached by its number even while deleted
// records are hidden.
void Table::go_to(std::uint32_t n) {
    commit();
    if (n < 1 || n > header_.record_count)
        throw Error(error_text("ЗАПИСИ " + std::to_string(n) + " НЕТ В ТАБЛИЦЕ"));
    place(n);
}

// Moves over visible records only, one per step. Going forward past the last leads to the end, and
// further steps do nothing. Going back past the first keeps the current record and sets bof: from
// record 2, skip(-3) stops on record 1 with bof set.
void Table::skip(std::int64_t n) {
    commit();
    // The plain forward scan in record order with nothing hidden needs no visibility test or
    // search.
    if (n == 1 && order_ == 0 && env_->deleted_visible && !eof_) {
        if (recno_ < header_.record_count) place(recno_ + 1);
        else at_end();
        return;
    }
    for (; n > 0 && !eof_; --n) {
        bool moved = false;
        if (order_ == 0) {
            for (std::uint32_t r = recno_ + 1; r <= header_.record_count; ++r)
                if (visible(r)) {
                    place(r);
                    moved = true;
                    break;
                }
        } else {
            const OrderedIndex& e = indexes_[order_ - 1].entries;
            for (auto p = e.next(cursor()); p != e.end(); p = e.next(p))
                if (visible(e.at(p).record)) {
                    place_at(p);
                    moved = true;
                    break;
                }
        }
        if (!moved) at_end();
    }
    // The first step back from the end lands on the last visible record: with five visible
    // records, skip(-2) from the end goes to 5 and then 4.
    for (; n < 0; ++n) {
        bool from_end = eof_;
        bool moved = false;
        if (order_ == 0) {
            // From record 1 the start value is 0, so the loop does not run and the step counts as
            // not moved.
            for (std::uint32_t r = from_end ? header_.record_count : recno_ - 1; r >= 1; --r)
                if (visible(r)) {
                    place(r);
                    moved = true;
                    break;
                }
        } else {
            const OrderedIndex& e = indexes_[order_ - 1].entries;
            for (auto p = from_end ? e.last() : e.prev(cursor()); p != e.end(); p = e.prev(p))
                if (visible(e.at(p).record)) {
                    place_at(p);
                    moved = true;
                    break;
                }
        }
        if (!moved) {
            // at_end sets bof from the record count alone, so bof is set again after it.
            if (from_end) at_end();
            bof_ = true;
            return;
        }
    }
}

// ---- changes

void Table::require_writable(const char* what) const {
    if (read_only_) throw Error(error_text(std::string("ОТКРЫТА ТОЛЬКО ДЛЯ ЧТЕНИЯ: НЕЛЬЗЯ ") + what));
}

void Table::require_current(const char* what) const {
    // After at_end the record number is one past the last, so edits are refused until a record is
    // made current.
    if (eof_ || recno_ < 1 || recno_ > header_.record_count)
        throw Error(error_text(std::string("НЕТ ТЕКУЩЕЙ ЗАПИСИ, НЕЛЬЗЯ ") + what));
}

namespace {
WriteWatch& write_watch() {
    // A static inside a function is ready on its first use, even during the start-up of other
    // sources.
    static WriteWatch watch;
    return watch;
}
}  // namespace

void set_write_watch(WriteWatch watch) { write_watch() = std::move(watch); }

void Table::written_outside_change(const Environment& env, const fs::path& path) {
    // The watch hears of a write only when one is set, changes are not switched off and no change
    // is open.
    if (write_watch() && !env.changes_off && !Change::open_in(env)) write_watch()(path);
}

// Refuses when writes are stopped and tells the watch before the bytes go out. The known size only
// grows here; code that shortens the file sets it itself. The paths that restore old bytes after a
// failure go to file_ directly, so that neither check can stand in their way.
void Table::write(std::uint64_t offset, const void* bytes, std::size_t n) {
    if (!env_->writes_stopped.empty()) throw Error(error_text(writes_stopped_text));
    written_outside_change(*env_, path_);
    file_.write_at(offset, bytes, n);
    file_size_ = std::max(file_size_, offset + n);
}

// Stamps the date once and then does nothing until touched_ is cleared. Undoing a change restores
// the flag along with the header, so the next change stamps again if need be.
void Table::touch() {
    if (touched_) return;
    touched_ = true;
    Date d = env_->today ? env_->today() : system_date();
    header_.stamp(header_.record_count, d.year, d.month, d.day);
}

void Table::write_header() {
    touch();
    write_header_as_held(header_.record_count);
}

void Table::write_header_as_held(std::uint32_t count) {
    // The file gets `count`; records appended since and not yet committed
    // stay counted in memory, so that their own commit writes them.
    const std::uint32_t in_memory = header_.record_count;
    // The year byte counts from 1900, so 124 stands for 2024. The date is taken out so that
    // stamping a different count keeps it as it was.
    const int year = header_.raw[1] + 1900, month = header_.raw[2], day = header_.raw[3];
    header_.stamp(count, year, month, day);
    try {
        // Only the first 32 bytes carry the count and date; the field descriptions after them do
        // not change here.
        write(0, header_.raw.data(), 32);
    } catch (...) {
        header_.stamp(in_memory, year, month, day);
        throw;
    }
    // Copied while the header still carries the count just written, before the one in memory
    // returns.
    std::copy_n(header_.raw.begin(), file_header_.size(), file_header_.begin());
    header_.stamp(in_memory, year, month, day);
}

// A snapshot for undoing, so it must be taken before the record, the count or the date is changed.
// An append has no old bytes; `first` stays at its first record while `record` moves up as held
// appends join it.
Table::Pending Table::pending_from_here(std::uint32_t record, bool appended) const {
    Pending p;
    p.record = record;
    p.appended = appended;
    p.first = record;
    if (!appended) p.old_bytes.assign(record_bytes(record), header_.record_length);
    std::copy_n(header_.raw.begin(), p.old_header.size(), p.old_header.begin());
    p.was_touched = touched_;
    return p;
}

void Table::start_pending(std::uint32_t record, bool appended) {
    pending_ = pending_from_here(record, appended);
    if (Change* c = Change::open_in(*env_)) {
        pending_->in_change = true;
        c->join(*this);
    }
}

// Further edits of the same record join the change already pending, and so go out in one write. An
// edit of another record commits the earlier one first. The snapshot comes before touch, so that
// undoing also brings back the old date.
void Table::begin_change() {
    if (pending_ && pending_->record == recno_) return;
    commit();
    start_pending(recno_, false);
    touch();
}

// `bytes` must be exactly as long as the field. Equal bytes start no change at all, so replacing a
// value with itself causes no write and no new date.
void Table::set_field(int field, std::string_view bytes) {
    const FieldDescriptor& f = header_.fields[field];
    if (std::string_view(record_bytes(recno_) + f.offset, f.width) == bytes) return;
    begin_change();
    std::memcpy(record_bytes(recno_) + f.offset, bytes.data(), f.width);
}

// The memory as it was before the change; the file is the caller's.
void Table::roll_back(const Pending& p) {
    // Appended records are cut off the end of the buffer: with first 8 and record 10, three
    // records go and the count returns to 7. An edited record gets its old bytes back in place.
    std::memcpy(header_.raw.data(), p.old_header.data(), p.old_header.size());
    touched_ = p.was_touched;
    if (p.appended) {
        added_.resize(added_.size() - std::size_t(p.record - p.first + 1) * header_.record_length);
        header_.record_count = p.first - 1;
        at_end();
    } else {
        std::memcpy(record_bytes(p.record), p.old_bytes.data(), p.old_bytes.size());
    }
}

// Inside an open change the pending edit is handed over to it. Otherwise the file is written first
// and the index entries move only after that succeeded, so a failed commit leaves the indexes
// matching the restored records.
void Table::commit() {
    if (!pending_) return;
    if (Change* c = Change::open_in(*env_)) return hold(*c);
    // Taken out of the member before writing, so that a failure leaves nothing pending and the
    // next call does not try the same edit again.
    const Pending p = std::move(*pending_);
    pending_.reset();
    if (!env_->writes_stopped.empty()) {
        roll_back(p);
        throw Error(error_text(writes_stopped_text));
    }
    const std::uint32_t n = p.record;
    if (p.appended) {
        try {
            write_appended(p.first, p.old_header);
        } catch (...) {
            roll_back(p);
            throw;
        }
    } else {
        try {
            write(offset_of(n), record_bytes(n), header_.record_length);
        } catch (...) {
            // A write that stopped half-way: the old bytes go back, as far as
            // the file takes them; the error is the one reported.
            try {
                // Straight to the file, past the checks in write, since this only puts back what
                // was there.
                file_.write_at(offset_of(n), p.old_bytes.data(), p.old_bytes.size());
            } catch (const Error&) {
            }
            roll_back(p);
            throw;
        }
    }
    move_index_entries(p);
}

// Needs the new bytes in the records and the old ones in `p`. Entries are ordered by key and
// record number, so an edited record's entry is found by its old key and put in again under the
// new one.
void Table::move_index_entries(const Pending& p) {
    const std::uint32_t n = p.record;
    for (Index& i : indexes_) {
        if (p.appended) {
            for (std::uint32_t a = p.first; a <= n; ++a) i.entries.insert(record_key(i, a), a);
        } else {
            std::string key = record_key(i, n);
            std::string old_key = key_of(i, p.old_bytes.data());
            // An unchanged key leaves version and dirty flag alone, so the saved cursor stays
            // valid and the index file is not written for it.
            if (old_key == key) continue;
            i.entries.erase(old_key, n);
            i.entries.insert(key, n);
        }
        ++i.version;
        i.dirty = true;
    }
}

// Drops the pending change from memory without writing to the file.
void Table::discard() {
    if (!pending_) return;
    const Pending p = std::move(*pending_);
    pending_.reset();
    roll_back(p);
}

// The records appended in memory from `first` on go to the file in one
// write with the end mark, then the header. When either fails the file gets
// its old length, end mark and header back; the memory is the caller's.
void Table::write_appended(std::uint32_t first, const std::array<std::uint8_t, 32>& old_header) {
    // The old size is kept because write raises file_size_ before a later step can fail.
    const std::uint64_t at = offset_of(first), old_size = file_size_;
    const std::size_t bytes = std::size_t(header_.record_count - first + 1) * header_.record_length;
    // One copy covers the whole run because appended records lie side by side in the append
    // buffer.
    write_scratch_.assign(record_bytes(first), bytes);
    write_scratch_ += end_of_file;
    try {
        write(at, write_scratch_.data(), write_scratch_.size());
        // The header follows the records, so the count in the file does not rise before the
        // records it covers have been written.
        write_header();
        file_count_ = header_.record_count;
    } catch (...) {
        try {
            // The steps undo the append: first the growth is cut off, then the bytes that followed
            // the last record return, then the old header.
            file_.truncate(old_size);
            if (!tail_.empty()) file_.write_at(at, tail_.data(), tail_.size());
            file_.write_at(0, old_header.data(), old_header.size());
        } catch (const Error&) {
        }
        file_size_ = old_size;
        throw;
    }
    // After a successful append just the end mark follows the last record.
    tail_.assign(1, end_of_file);
}

int Table::field_to_replace(std::string_view name) const {
    require_writable("ИЗМЕНИТЬ");
    require_current("ИЗМЕНИТЬ");
    auto i = field_index(name);
    if (!i) throw Error(error_text("НЕТ ПОЛЯ " + std::string(name)));
    return *i;
}

void Table::replace(std::string_view name, std::string_view text) { replace(field_to_replace(name), text); }

// The encoded text is fitted to the field's width: in a field of 5, three bytes gain two blanks
// and seven lose their last two. Text that the code page cannot express is refused before the
// record changes.
void Table::replace(int field, std::string_view text) {
    require_writable("ИЗМЕНИТЬ");
    require_current("ИЗМЕНИТЬ");
    const FieldDescriptor& f = header_.fields.at(std::size_t(field));
    if (f.type != 'C') throw Error(error_text("ПОЛЕ " + f.name + " НЕ СИМВОЛЬНОЕ"));
    auto bytes = encode(page_, text);
    if (!bytes) throw Error(error_text("ПОЛЕ " + f.name + ": ТЕКСТ НЕ ЗАПИСЫВАЕТСЯ В КОДИРОВКЕ " + code_page_name(page_)));
    bytes->resize(f.width, ' ');
    set_field(field, *bytes);
}

// The strict form of replace_if_fits: a value too wide for the field becomes an error that names
// the record, field and value.
void Table::replace(std::string_view name, Decimal value) {
    const int i = field_to_replace(name);
    if (!replace_if_fits(i, value)) {
        const FieldDescriptor& f = header_.fields[i];
        throw Error(error_text("ЗАПИСЬ " + std::to_string(recno_) + ", ПОЛЕ " + f.name + ": ЗНАЧЕНИЕ " +
                               value.to_string() + " НЕ ПОМЕЩАЕТСЯ"));
    }
}

// Returns false for a value that does not fit, and the record is then unchanged and no change is
// started. A number is not cut as text is, since losing digits would make it another number.
bool Table::replace_if_fits(int field, Decimal value) {
    require_writable("ИЗМЕНИТЬ");
    require_current("ИЗМЕНИТЬ");
    const FieldDescriptor& f = header_.fields.at(std::size_t(field));
    if (f.type != 'N' && f.type != 'F') throw Error(error_text("ПОЛЕ " + f.name + " НЕ ЧИСЛОВОЕ"));
    auto bytes = format_field_number(value, f.width, f.decimals);
    if (!bytes) return false;
    set_field(field, *bytes);
    return true;
}

// No date is stored as eight blanks; an invalid one is refused.
void Table::replace(std::string_view name, std::optional<Date> value) {
    int i = field_to_replace(name);
    const FieldDescriptor& f = header_.fields[i];
    if (f.type != 'D') throw Error(error_text("ПОЛЕ " + f.name + " НЕ ПОЛЕ ДАТЫ"));
    if (value && !value->valid()) throw Error(error_text("ПОЛЕ " + f.name + ": НЕВЕРНАЯ ДАТА"));
    set_field(i, value ? value->to_dbf() : std::string(8, ' '));
}

void Table::replace(std::string_view name, bool value) {
    int i = field_to_replace(name);
    if (header_.fields[i].type != 'L') throw Error(error_text("ПОЛЕ " + header_.fields[i].name + " НЕ ЛОГИЧЕСКОЕ"));
    set_field(i, value ? "T" : "F");
}

// Takes a value of whatever kind and leaves it to field_bytes to match it to the field's type; an
// empty result means it does not fit.
void Table::replace_value(int field, const FieldValue& value) {
    require_writable("ИЗМЕНИТЬ");
    require_current("ИЗМЕНИТЬ");
    const FieldDescriptor& f = header_.fields.at(field);
    std::optional<std::string> bytes;
    try {
        bytes = field_bytes(f, value, page_);
    } catch (const Error& e) {
        throw Error(error_text("ЗАПИСЬ " + std::to_string(recno_) + ": " + e.what()));
    }
    if (!bytes) throw Error(error_text("ЗАПИСЬ " + std::to_string(recno_) + ", ПОЛЕ " + f.name + ": ЗНАЧЕНИЕ НЕ ПОМЕЩАЕТСЯ"));
    set_field(field, *bytes);
}

// With appends held, a new record joins the pending run instead of committing it: in a table of 7,
// the first append is pending as 8 to 8 and the next makes it 8 to 9, all written together later.
// This holds only while the run ends at the last record. Otherwise the earlier change is committed
// and a new one starts, before the count and date change, so that its snapshot is the old state.
void Table::append_blank() {
    require_writable("ДОБАВИТЬ");
    if (hold_appends_ && pending_ && pending_->appended && pending_->record == header_.record_count)
        pending_->record = header_.record_count + 1;
    else {
        commit();
        start_pending(header_.record_count + 1, true);
    }
    touch();
    // Growing the buffer may move the added records, so pointers to them taken earlier no longer
    // hold.
    added_ += blank_record_;
    ++header_.record_count;
    place(header_.record_count);
}

// Only the flag byte changes, so recall can bring the record back until a pack drops it. A record
// already marked starts no change.
void Table::delete_record() {
    require_writable("УДАЛИТЬ");
    require_current("УДАЛИТЬ");
    if (record_bytes(recno_)[0] == '*') return;
    begin_change();
    record_bytes(recno_)[0] = '*';
}

void Table::recall() {
    require_writable("ВОССТАНОВИТЬ");
    require_current("ВОССТАНОВИТЬ");
    if (record_bytes(recno_)[0] == ' ') return;
    begin_change();
    record_bytes(recno_)[0] = ' ';
}

// The bytes are a whole record, flag byte included, and must match the record length exactly;
// equal bytes start no change.
void Table::replace_record(std::string_view bytes) {
    require_writable("ИЗМЕНИТЬ");
    require_current("ИЗМЕНИТЬ");
    if (bytes.size() != header_.record_length)
        throw Error(error_text("ЗАПИСЬ ДЛИНОЙ " + std::to_string(bytes.size()) + " НЕ ПОДХОДИТ К ЗАПИСЯМ ДЛИНОЙ " +
                               std::to_string(header_.record_length)));
    if (std::string_view(record_bytes(recno_), header_.record_length) == bytes) return;
    begin_change();
    std::memcpy(record_bytes(recno_), bytes.data(), bytes.size());
}

// Takes back the last record with the header as it was before the append. An append still pending
// is simply discarded. Otherwise the record must be the last one and lie in the append buffer,
// because mapped records cannot be cut off.
void Table::remove_last_record(std::uint32_t record, const std::array<std::uint8_t, 32>& header_before) {
    require_writable("УДАЛИТЬ ЗАПИСЬ");
    if (pending_ && pending_->appended && pending_->first == record && pending_->record == record) return discard();
    commit();
    if (record == 0 || record != header_.record_count || record <= mapped_count_)
        throw Error(error_text("ЗАПИСЬ " + std::to_string(record) + " НЕ ПОСЛЕДНЯЯ ДОБАВЛЕННАЯ"));
    Change* c = Change::open_in(*env_);
    if (c) c->require_open(path_);
    const std::uint64_t at = offset_of(record), old_size = file_size_;
    std::array<std::uint8_t, 32> old_header;
    std::copy_n(header_.raw.begin(), old_header.size(), old_header.begin());
    const std::string old_bytes(record_bytes(record), header_.record_length);
    const bool was_touched = touched_;
    // These bytes bring back the old date and stored count; the separate record_count member is
    // lowered by hand.
    std::copy(header_before.begin(), header_before.end(), header_.raw.begin());
    --header_.record_count;
    // The date it had: the next change stamps today's again.
    touched_ = false;
    // Runs only after the file is cut or the change holds the cut. The record leaves the buffer
    // first, so its index keys are computed from the saved bytes.
    auto taken_back = [&] {
        added_.resize(added_.size() - header_.record_length);
        for (Index& i : indexes_) {
            i.entries.erase(key_of(i, old_bytes.data()), record);
            ++i.version;
            i.dirty = true;
        }
        at_end();
    };
    if (c) {
        hold_cut(*c, record, old_bytes);
        return taken_back();
    }
    try {
        // The header goes first, so the file stops counting the record before the record is
        // overwritten. Then the end mark replaces the record's first byte and the rest is cut: a
        // record at 137 leaves a file of 138 bytes.
        write(0, header_.raw.data(), header_before.size());
        std::copy_n(header_.raw.begin(), file_header_.size(), file_header_.begin());
        write(at, &end_of_file, 1);
        file_.truncate(at + 1);
    } catch (...) {
        try {
            // Puts the record and header back in the file as far as it takes them, then restores
            // the memory, so that the table still has the record.
            file_.write_at(at, old_bytes.data(), old_bytes.size());
            file_.write_at(0, old_header.data(), old_header.size());
        } catch (const Error&) {
        }
        std::memcpy(header_.raw.data(), old_header.data(), old_header.size());
        std::copy_n(old_header.begin(), file_header_.size(), file_header_.begin());
        header_.record_count = record;
        touched_ = was_touched;
        file_size_ = old_size;
        throw;
    }
    file_size_ = at + 1;
    file_count_ = header_.record_count;
    tail_.assign(1, end_of_file);
    taken_back();
}

// Replaces the whole table with `data`, whole records laid out as `header` says. The new file is
// complete before any member changes, so a failure up to then leaves the table on its old file.
// Everything derived from the old contents is then rebuilt: names first, then indexes, then the
// position, since go_top may walk an index.
void Table::rewrite(DbfHeader header, std::string data) {
    require_writable("ПЕРЕЗАПИСАТЬ");
    // Another opener would stay on the old file after the rename, so none may have the table open.
    if (mode_ != OpenMode::exclusive) throw Error(error_text("НУЖЕН МОНОПОЛЬНЫЙ ДОСТУП"));
    std::uint32_t count = std::uint32_t(data.size() / header.record_length);
    Date d = env_->today ? env_->today() : system_date();
    header.stamp(count, d.year, d.month, d.day);
    if (!env_->writes_stopped.empty()) throw Error(error_text(writes_stopped_text));
    // Inside a change the new file keeps a name of the journal's own until
    // the change's next write point renames it.
    Change* c = Change::open_in(*env_);
    if (c) {
        c->require_open(path_);
        c->require_inside(path_);
    }
    if (!c) written_outside_change(*env_, path_);
    File temp = c ? File::create_beside(path_, staged_tag, File::Lock::exclusive)
                  : File::create_temporary(path_, File::Lock::exclusive);
    try {
        temp.write_at(0, header.raw.data(), header.raw.size());
        // Large data goes out in pieces: 2.5 MiB takes writes of 1, 1 and 0.5 MiB. Empty data
        // skips the loop.
        for (std::size_t at = 0; at < data.size(); at += chunk)
            temp.write_at(header.raw.size() + at, data.data() + at, std::min(chunk, data.size() - at));
        temp.write_at(header.raw.size() + data.size(), &end_of_file, 1);
        if (!c) {
            // Synced before the rename, so that after a crash the table's name does not lead to a
            // file whose data never reached the disk.
            temp.sync();
            temp.rename_over(path_, false);
        }
    } catch (const std::exception& e) {
        remove_quietly(temp.path());
        if (c) c->fail(e, path_);
        throw;
    }
    if (c) hold_new_file(*c);
    // All records now come from the append buffer, so the mapped count must drop to 0. Callers
    // have already copied what they keep out of the mapping.
    drop_mapping();
    file_ = std::move(temp);
    header_ = std::move(header);
    added_ = std::move(data);
    // Changes not committed were in memory and so are in the new file.
    pending_.reset();
    // Header, records and the one end mark.
    file_size_ = header_.raw.size() + added_.size() + 1;
    file_count_ = header_.record_count;
    std::copy_n(header_.raw.begin(), file_header_.size(), file_header_.begin());
    tail_.assign(1, end_of_file);
    touched_ = true;
    // A new id tells the new contents from the old, whose record numbers and layout may differ.
    contents_id_ = next_contents_id();
    rebuild_names();
    reindex();
    go_top();
    // Renamed: the table is the new file even when its folder is not synced.
    if (!c) sync_directory(path_.parent_path());
}

// Copies the records not marked deleted, with uncommitted edits as they stand in memory. Those
// kept are numbered afresh: with 2 and 4 of five deleted, records 1, 3 and 5 become 1, 2 and 3.
void Table::pack() {
    std::string kept;
    kept.reserve(std::size_t(header_.record_count) * header_.record_length);
    for (std::uint32_t n = 1; n <= header_.record_count; ++n)
        if (record_bytes(n)[0] != '*') kept.append(record_bytes(n), header_.record_length);
    rewrite(header_, std::move(kept));
}

void Table::zap() { rewrite(header_, std::string()); }

// The new fields go after the old ones, so the old fields keep their offsets and each record is
// its old bytes plus the same tail. Names are checked against the table and among themselves
// before anything is built.
void Table::add_fields(const std::vector<FieldSpec>& specs) {
    for (const FieldSpec& f : specs)
        if (has_field(f.name)) throw Error(error_text("ПОЛЕ " + f.name + " УЖЕ ЕСТЬ"));
    if (auto twice = named_twice(specs)) throw Error(error_text("ПОЛЕ " + *twice + " НАЗВАНО ДВАЖДЫ"));
    DbfHeader h = header_.with_added_fields(specs);
    std::string added;
    for (std::size_t k = header_.fields.size(); k < h.fields.size(); ++k) {
        const FieldDescriptor& f = h.fields[k];
        // A number column starts at zero in every kept record.
        added += (f.type == 'N' || f.type == 'F') ? *format_field_number(Decimal(), f.width, f.decimals) : blank_bytes(f);
    }
    std::string data;
    data.reserve(std::size_t(header_.record_count) * h.record_length);
    for (std::uint32_t n = 1; n <= header_.record_count; ++n) {
        data.append(record_bytes(n), header_.record_length);
        data += added;
    }
    rewrite(std::move(h), std::move(data));
}

// Index files are derived data that every open rebuilds, so they are written
// when the table closes, not at every flush.
void Table::flush() {
    // Inside a change the file is not synced here.
    commit();
    if (!read_only_ && !Change::open_in(*env_)) file_.sync();
}

// ---- indexes

void Table::build(Index& index) const {
    // Keys are evaluated once into one buffer, then sorted.
    const std::uint32_t n = header_.record_count;
    // All keys have one width, so record r + 1's key goes at r * w, the layout
    // OrderedIndex::assign expects, and threads building other indexes share none of this buffer.
    const std::size_t w = index.expression.width();
    std::string keys(std::size_t(n) * w, '\0');
    for (std::uint32_t r = 0; r < n; ++r) index.expression.evaluate_into(record_bytes(r + 1), keys.data() + std::size_t(r) * w);
    index.entries.assign(w, keys.data(), n);
    // A new version makes a cursor saved for the old entries invalid.
    ++index.version;
}

void Table::write_index_files(const std::vector<Index*>& indexes) {
    // Derived data, not journaled; one that fails inside a change fails the
    // change as any write of it does.
    Change* c = Change::open_in(*env_);
    // Names the file in hand for the error report; still empty while the old files are removed,
    // when the table's path is reported instead.
    fs::path writing;
    try {
        // The old files go first, each spelling of their names found in one
        // listing of the folder; the new ones then take free names.
        std::vector<fs::path> files;
        for (const Index* i : indexes) files.push_back(i->file);
        remove_case_variants(files);
        for (Index* i : indexes) {
            writing = i->file;
            // Four lines of text, the format, the key expression, the table's file name and the
            // entry count, are followed by the record numbers in key order, four bytes each.
            std::string out = "XBASE-IDX 1\n" + i->expression.text() + "\n" + path_.filename().string() + "\n" +
                              std::to_string(i->entries.size()) + "\n";
            i->entries.append_records(out);
            // Every open rebuilds it, so it need not reach the disk.
            write_derived_file(i->file, out);
            i->dirty = false;
        }
    } catch (const std::exception& e) {
        if (c) c->fail(e, writing.empty() ? path_ : writing);
        throw;
    }
}

// Only indexes whose entries changed since their file was last written.
void Table::write_changed_index_files() {
    std::vector<Index*> changed;
    for (Index& i : indexes_)
        if (i.dirty) changed.push_back(&i);
    if (!changed.empty()) write_index_files(changed);
}

// Orders count from 1 and a new index goes last, so the count after adding is its number.
int Table::attach_index(const fs::path& file, std::string_view expression) {
    attach_indexes(std::vector<IndexSpec>{{file, std::string(expression)}});
    return int(indexes_.size());
}

Table::Index Table::parse_index(const IndexSpec& wanted) const {
    return {wanted.file, KeyExpression::parse(wanted.expression, header_.fields, collation_weights(page_), path_.string()),
            {}, 0, false};
}

void Table::attach_indexes(const std::vector<IndexSpec>& specs) { attach_indexes({{this, specs}}); }

void Table::attach_indexes(const std::vector<std::pair<Table*, std::vector<IndexSpec>>>& tables) {
    // Every expression is checked before anything is built.
    std::vector<std::vector<Index>> built;
    for (const auto& [t, specs] : tables) {
        // Committed first, because the threads read the record bytes and no edit may be pending
        // under them.
        t->commit();
        std::vector<Index>& mine = built.emplace_back();
        for (const IndexSpec& wanted : specs) mine.push_back(t->parse_index(wanted));
    }
    // A large table's orders are built on threads of their own (which only
    // read the records, each into its own index), the largest first, so that
    // no thread is left with a large one at the end. This thread builds the
    // small tables' orders and writes each table's files once its orders are
    // built, while the threads go on with the later tables.
    constexpr std::uint32_t records_worth_a_thread = 4096;
    struct Job {
        const Table* table;
        Index* index;
        std::size_t of;  // in `tables`
        std::exception_ptr failure;
    };
    std::vector<Job> jobs;
    // How many orders of each table are still to be built; it reaching 0 is what lets that table's
    // files be written.
    std::vector<std::atomic<std::size_t>> unbuilt(tables.size());
    for (std::size_t k = 0; k < tables.size(); ++k)
        if (tables[k].first->record_count() >= records_worth_a_thread)
            for (Index& i : built[k]) {
                jobs.push_back({tables[k].first, &i, k, nullptr});
                ++unbuilt[k];
            }
    std::stable_sort(jobs.begin(), jobs.end(),
                     [](const Job& a, const Job& b) { return a.table->record_count() > b.table->record_count(); });
    std::atomic<std::size_t> next{0};
    auto build_next = [&] {
        // Raising the counter claims a job, so no two threads get the same one; a number past the
        // last means none are left.
        const std::size_t j = next++;
        if (j >= jobs.size()) return false;
        Job& job = jobs[j];
        try {
            job.table->build(*job.index);
        } catch (...) {
            // An exception that left a thread would end the program, so it is kept in the job and
            // thrown again on the calling thread.
            job.failure = std::current_exception();
        }
        // Counted down after a failure too, and only once it is stored, so whoever sees 0 also
        // sees the failure and nobody waits for ever.
        if (--unbuilt[job.of] == 0) unbuilt[job.of].notify_all();
        return true;
    };
    std::vector<std::thread> workers;
    // However this ends, no thread is left reading.
    struct Joined {
        // Declared after the jobs, the counters and the threads, so it is destroyed before them
        // and joins the threads while what they use still exists.
        std::vector<std::thread>& workers;
        std::atomic<std::size_t>& next;
        std::size_t all;
        ~Joined() {
            // Moves the counter past the last job, so each thread finishes the one it has and
            // takes no other.
            next = all;
            for (std::thread& w : workers) w.join();
        }
    } joined{workers, next, jobs.size()};
    try {
        // The system may report 0 processors when it cannot tell, hence at least 1. Six jobs on
        // four processors get four threads; no jobs get none.
        const std::size_t threads = std::min<std::size_t>(jobs.size(), std::max(1u, std::thread::hardware_concurrency()));
        while (workers.size() < threads) workers.emplace_back([&] {
            while (build_next()) {
            }
        });
    } catch (const std::system_error&) {
        // Fewer threads, or none: this one builds what they leave.
    }

    for (std::size_t k = 0; k < tables.size(); ++k) {
        Table& t = *tables[k].first;
        if (t.record_count() < records_worth_a_thread)
            for (Index& i : built[k]) t.build(i);
        // While this table has orders unbuilt, the calling thread takes jobs too, perhaps those of
        // a later table. With none left to take, it sleeps until the count differs from the one it
        // read, then looks again.
        for (std::size_t left; (left = unbuilt[k]) != 0;)
            if (!build_next()) unbuilt[k].wait(left);
        // Throws before this table gains any index; tables handled earlier in the loop keep
        // theirs.
        for (const Job& job : jobs)
            if (job.of == k && job.failure) std::rethrow_exception(job.failure);
        std::vector<Index*> files;
        for (Index& i : built[k]) files.push_back(&i);
        t.write_index_files(files);
        // Moved only after the files are written and all builders of this table are done, since
        // both work through pointers into `built`.
        for (Index& i : built[k]) t.indexes_.push_back(std::move(i));
        // A table in record order switches to its first index; the current record stays, and its
        // place in the index is searched when needed.
        if (t.order_ == 0 && !t.indexes_.empty()) {
            t.order_ = 1;
            t.cursor_version_ = ~std::uint64_t(0);
        }
    }
}

// Builds every index anew from the records and writes all their files, changed or not.
void Table::reindex() {
    commit();
    std::vector<Index*> all;
    for (Index& i : indexes_) {
        build(i);
        all.push_back(&i);
    }
    if (!all.empty()) write_index_files(all);
}

const KeyExpression& Table::index_expression(int order) const {
    if (order < 1 || order > index_count()) throw Error(error_text("НЕТ ИНДЕКСА " + std::to_string(order)));
    return indexes_[order - 1].expression;
}

const fs::path& Table::index_file(int order) const {
    if (order < 1 || order > index_count()) throw Error(error_text("НЕТ ИНДЕКСА " + std::to_string(order)));
    return indexes_[order - 1].file;
}

// 0 means record order, and indexes count from 1. The current record stays the same.
void Table::select_order(int order) {
    commit();
    if (order < 0 || order > index_count()) throw Error(error_text("НЕТ ИНДЕКСА " + std::to_string(order)));
    order_ = order;
    // Two indexes can have the same version number, so without this a position in the old order
    // could pass for one in the new.
    cursor_version_ = ~std::uint64_t(0);
}

// Needs a selected order. The key may be a prefix, and record number 0 comes before every real
// one, so the search starts at the first entry with that prefix. Hidden records are passed over,
// which can lead beyond the prefix, so the match is tested afterwards. With entries AB and AD,
// seeking AC returns false and stops on AD if `near` is set, else at the end.
bool Table::seek_key(const std::string& key) {
    commit();
    const OrderedIndex& e = indexes_[order_ - 1].entries;
    auto p = e.lower_bound(key, 0);
    while (p != e.end() && !visible(e.at(p).record)) p = e.next(p);
    bool found = p != e.end() && std::string_view(e.at(p).key).starts_with(key);
    if (found || (env_->near && p != e.end())) place_at(p);
    else at_end();
    return found;
}

bool Table::seek(std::string_view text) {
    if (order_ == 0) throw Error(error_text("ПОИСК ТРЕБУЕТ ИНДЕКС"));
    const KeyExpression& x = indexes_[order_ - 1].expression;
    if (x.numeric()) throw Error(error_text("ИНДЕКС " + std::to_string(order_) + " ИМЕЕТ ЧИСЛОВОЙ КЛЮЧ"));
    auto bytes = encode(page_, text);
    // Text the code page cannot express cannot occur in a key, so the table goes to its end, even
    // with `near` set.
    if (!bytes) {
        at_end();
        return false;
    }
    // Entries are kept as collation weights, so the sought text is turned into weights before it
    // is compared.
    return seek_key(x.weigh(*bytes));
}

bool Table::seek(Decimal value) {
    if (order_ == 0) throw Error(error_text("ПОИСК ТРЕБУЕТ ИНДЕКС"));
    const KeyExpression& x = indexes_[order_ - 1].expression;
    if (!x.numeric()) throw Error(error_text("ИНДЕКС " + std::to_string(order_) + " ИМЕЕТ ТЕКСТОВЫЙ КЛЮЧ"));
    auto key = x.number_key(value);
    // As with text, a value for which no key can be made is not found and leaves the table at its
    // end.
    if (!key) {
        at_end();
        return false;
    }
    return seek_key(*key);
}

// ---- copies

void Table::append_from(const Table& source, const std::function<bool(const Record&)>& condition) {
    require_writable("ДОБАВИТЬ");
    commit();
    struct Move {
        int source;  // -1: no such field, blank
        bool raw;
    };
    // One entry for each of this table's fields, worked out once rather than for each record.
    std::vector<Move> moves;
    for (const FieldDescriptor& t : header_.fields) {
        auto s = source.field_index(t.name);
        Move m{s ? *s : -1, false};
        if (s) {
            const FieldDescriptor& f = source.fields()[*s];
            bool text = field_type(f.type, f.width).kind == FieldValue::Kind::text;
            // Bytes are copied as they are only when type, width and decimals agree, and for text
            // also the code page; anything else is read as a value and written anew.
            m.raw = f.type == t.type && f.width == t.width && f.decimals == t.decimals && (!text || source.page_ == page_);
        }
        moves.push_back(m);
    }
    std::string added;
    const std::uint32_t count = source.record_count();
    for (std::uint32_t n = 1; n <= count; ++n) {
        if (!source.visible(n)) continue;
        Record rec = source.record(n);
        if (condition && !condition(rec)) continue;
        // The flag byte is copied, so a deleted record that is visible in the source arrives
        // deleted.
        added += rec.bytes()[0];
        for (std::size_t k = 0; k < moves.size(); ++k) {
            const FieldDescriptor& t = header_.fields[k];
            const Move& m = moves[k];
            if (m.source < 0) {
                added += blank_bytes(t);
            } else if (m.raw) {
                const FieldDescriptor& f = source.fields()[m.source];
                added.append(rec.bytes() + f.offset, f.width);
            } else {
                std::optional<std::string> b;
                try {
                    b = field_bytes(t, rec.value(m.source), page_);
                } catch (const Error& e) {
                    throw Error(error_text(std::string("НЕ ДОБАВЛЯЮТСЯ ЗАПИСИ ИЗ ") + source.path().string() + ": " + e.what()));
                }
                if (!b)
                    throw Error(error_text("НЕ ДОБАВЛЯЮТСЯ ЗАПИСИ ИЗ " + source.path().string() + ": ЗАПИСЬ " +
                                           std::to_string(n) + ", ПОЛЕ " + t.name + ": ЗНАЧЕНИЕ НЕ ПОМЕЩАЕТСЯ"));
                added += *b;
            }
        }
    }
    if (added.empty()) return;
    // The records are committed as held appends are: all in one write.
    start_pending(header_.record_count + 1, true);
    touch();
    added_ += added;
    // Three records added to 7 make the pending run 8 to 10, and the count 10.
    header_.record_count += std::uint32_t(added.size() / header_.record_length);
    pending_->record = header_.record_count;
    commit();
    place(header_.record_count);
}

void Table::copy_to(const fs::path& target, const std::vector<std::string>& field_names, Copy kind) {
    // Committed so that the selected order, which decides the order of the copy, has the latest
    // keys.
    commit();
    std::vector<FieldSpec> specs;
    std::vector<int> from;
    for (const std::string& n : field_names) {
        const FieldDescriptor& f = field(n);
        specs.push_back({f.name, f.type, f.width, f.decimals});  // written in capitals
        // field has already thrown for an unknown name, so the lookup has a value here.
        from.push_back(*field_index(n));
    }
    DbfHeader h = DbfHeader::make(header_.version, cp1251_mark, specs);
    std::vector<std::uint32_t> order;
    // The copy follows the selected order, so its records may be numbered differently from this
    // table's.
    if (order_ == 0)
        for (std::uint32_t n = 1; n <= header_.record_count; ++n) order.push_back(n);
    else
        order = indexes_[order_ - 1].entries.records();
    std::string data;
    for (std::uint32_t n : order) {
        if (!visible(n)) continue;
        const char* rec = record_bytes(n);
        data += rec[0];
        for (std::size_t k = 0; k < from.size(); ++k) {
            const FieldDescriptor& f = header_.fields[from[k]];
            std::string_view bytes(rec + f.offset, f.width);
            // The copy is marked as cp1251, so text from another code page is recoded and padded
            // to the field's width again; one that cannot be expressed stops the copy before any
            // file is written.
            if (f.type == 'C' && page_ != CodePage::cp1251) {
                auto b = encode(CodePage::cp1251, decode(page_, bytes));
                if (!b) throw Error(error_text("ЗАПИСЬ " + std::to_string(n) + ", ПОЛЕ " + f.name + " НЕ ЗАПИСЫВАЕТСЯ В КОДИРОВКЕ cp1251"));
                b->resize(f.width, ' ');
                data += *b;
            } else {
                data += bytes;
            }
        }
    }
    Date d = env_->today ? env_->today() : system_date();
    h.stamp(std::uint32_t(data.size() / h.record_length), d.year, d.month, d.day);
    std::string out(h.raw.begin(), h.raw.end());
    out += data;
    out += end_of_file;
    // A durable copy joins the open change, or is written atomically outside one. The other kind
    // skips the change, clears away files whose names differ only in case and is written as
    // derived data.
    if (kind == Copy::durable) {
        if (Change* c = Change::open_in(*env_)) return c->put_file(target, out);
        written_outside_change(*env_, target);
        return write_file_atomically(target, out);
    }
    remove_case_variants(target);
    write_derived_file(target, out);
}

}  // namespace xbase
