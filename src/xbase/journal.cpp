// The journal of a change: what puts every file of a press back as it was.
//
// The format (little-endian; a text or a byte string is a 32-bit length and
// its bytes):
//
//   The head, at offset 0: "XBJ2", the block size B (4 096, or the file
//   system's block size where that is larger), a random 64-bit number that
//   marks every record of this journal, the press's name, and a CRC-32 of
//   everything before it.
//
//   Then records, each at a multiple of B, so that an append never rewrites
//   a block that was synced. A record's header (36 bytes): "XBWP" (a write
//   point) or "XBMK" (a mark of a put-back), the journal's number, the
//   record's number (1, 2, ... in the file), the length of what follows,
//   its number of entries, for a mark the write point it marks (counted
//   from 0), and a CRC-32 over what follows and then the header's first 32
//   bytes. A write point holds the entries of everything its change writes
//   next; a mark, nothing.
//
//   An entry: a 32-bit length of its body, a CRC-32 of those four bytes and
//   the body, and the body: a byte of kind, the file's path (relative to
//   the journal's folder, never empty, never leaving it), then
//     kind 1, bytes written in place (records): the 64-bit offset and the
//       old bytes;
//     kind 2, a file appended to or cut: its old length, the offset of the
//       first byte the write point writes at or beyond the old records, the
//       old 32 bytes of the header, and the old bytes from that offset to
//       the end of what is written (to the old end when records were taken
//       back);
//     kind 3, a file written anew: the spelling it replaces (empty when
//       there was none), the name of the link that keeps it, and the new
//       file's name before its rename (empty for a file the change
//       removes).
//
// A journal is read whole before anything of it is used. Its last record
// may fail its checks (torn by a power cut during its write): it is ignored,
// since nothing it covers is written before it is synced. Any other record
// that fails while a whole one follows it, a head that fails while a whole
// record follows it, an entry that fails inside a whole write point, or a
// path that is absolute, empty or leaves the folder: the journal is damaged,
// and nothing of it is used. A head cut short with nothing whole after it
// covers nothing that was written. The earlier format ("XBJ1": the head, then
// the entries one after another, one cut short or failing its checksum
// ending them) is still read and put back in one pass.
//
// A put-back takes the write points last first, and each one's entries last
// first: kind 1 writes the old bytes back, kind 2 writes the old bytes back,
// cuts the file to its old length and writes the old header; kind 3 removes
// the new file under its journal's name, renames the kept link over the old
// name (and removes the new name when it differs from it), or, when nothing
// was replaced, removes the new file. An entry whose file already holds what
// it would write writes nothing. The files and folders a write point's
// put-back changed are synced, and then a mark of that write point is
// appended to the journal and synced: a second put-back of the journal
// (after a power cut, a failure, or a kill during the first) starts at the
// first write point that no mark covers, and one that finds every write
// point marked does nothing. Inside one write point every entry names a
// file no other entry of it touches, so running a write point's entries
// again on what its first run left gives the same files: that is what makes
// a put-back repeatable without knowing any file's identity.
//
// An entry of bytes written in place or of a file's end (kinds 1 and 2)
// whose file an earlier write point wrote anew (kind 3) is not applied: that
// earlier entry brings the whole file back, and after a power cut that kept
// the journal but lost the earlier rename, the name may hold another file
// than the one the entry was written against.
//
// Which name each check reads: the kept link and the old file it keeps are
// one file under two names. A kind 3 put-back asks whether the link's name
// (`kept`) is there; renaming it over the old name is a no-op when the old
// name still is that same file (the rename never happened), so the link is
// then removed by its own name. Whether a new name is to be removed is asked
// of the old name (`old`), never of the link.
#include "journal.h"

#include "error.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <stdexcept>

#include <sys/stat.h>

namespace xbase {
namespace {

constexpr std::string_view head_magic = "XBJ2", legacy_magic = "XBJ1";
constexpr std::string_view point_magic = "XBWP", mark_magic = "XBMK";
constexpr std::uint64_t least_block = 4096, most_block = 1 << 20;
constexpr std::size_t record_header = 36, record_crc_at = 32;
// The entries of a write point reach the file in writes of about this size.
constexpr std::size_t buffer_bound = 1 << 20;

constexpr std::array<std::uint32_t, 256> crc_table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}();

// A CRC-32 carried on over `bytes`; 0 starts one.
std::uint32_t crc32(std::string_view bytes, std::uint32_t crc = 0) {
    std::uint32_t c = ~crc;
    for (unsigned char b : bytes) c = crc_table[(c ^ b) & 0xFF] ^ (c >> 8);
    return ~c;
}

void put_u32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}
void put_u64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out += char((v >> (8 * i)) & 0xFF);
}
void put_text(std::string& out, std::string_view s) {
    put_u32(out, std::uint32_t(s.size()));
    out += s;
}
void set_u32(std::string& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = char((v >> (8 * i)) & 0xFF);
}
std::uint32_t get_u32(std::string_view s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(s[at + i])) << (8 * i);
    return v;
}
std::uint64_t get_u64(std::string_view s, std::size_t at) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= std::uint64_t(static_cast<unsigned char>(s[at + i])) << (8 * i);
    return v;
}

std::uint64_t aligned(std::uint64_t at, std::uint64_t block) { return (at + block - 1) / block * block; }

// Reads what `put_*` wrote; false once the bytes run out.
struct Reader {
    std::string_view rest;
    bool u32(std::uint32_t& v) {
        if (rest.size() < 4) return false;
        v = get_u32(rest, 0);
        rest.remove_prefix(4);
        return true;
    }
    bool u64(std::uint64_t& v) {
        if (rest.size() < 8) return false;
        v = get_u64(rest, 0);
        rest.remove_prefix(8);
        return true;
    }
    bool text(std::string& s) {
        std::uint32_t n;
        if (!u32(n) || rest.size() < n) return false;
        s.assign(rest.substr(0, n));
        rest.remove_prefix(n);
        return true;
    }
};

// A path of the journal: relative to its folder, inside it.
std::string stored(const fs::path& p, const fs::path& folder) {
    if (p.empty()) return {};
    auto inside = [](const fs::path& r) { return !r.empty() && r.is_relative() && *r.begin() != ".." && r != "."; };
    fs::path r = p.lexically_normal().lexically_relative(folder.lexically_normal());
    if (!inside(r)) {
        // The same folder reached another way (a link in its path).
        std::error_code ec;
        r = fs::weakly_canonical(p, ec).lexically_relative(fs::weakly_canonical(folder, ec));
    }
    if (!inside(r)) throw std::logic_error(p.string() + ": ФАЙЛ ВНЕ ПАПКИ ЖУРНАЛА " + folder.string());
    return r.string();
}

// A stored path as the put-back uses it; nothing when it is not one the
// writer makes, or is empty where `may_be_empty` does not allow it.
std::optional<fs::path> restored(const std::string& s, const fs::path& folder, bool may_be_empty) {
    if (s.empty()) return may_be_empty ? std::optional<fs::path>(fs::path()) : std::nullopt;
    const fs::path p = fs::path(s).lexically_normal();
    if (p.empty() || p.is_absolute() || p.has_root_name() || p == "." || !p.has_filename()) return std::nullopt;
    for (const fs::path& part : p)
        if (part == "..") return std::nullopt;
    return folder / p;
}

std::optional<JournalEntry> parse_entry(std::string_view body, const fs::path& folder) {
    if (body.empty()) return std::nullopt;
    JournalEntry e;
    e.kind = JournalEntry::Kind(static_cast<unsigned char>(body[0]));
    Reader r{body.substr(1)};
    std::string path, old, kept, staged;
    bool ok = r.text(path);
    switch (e.kind) {
        case JournalEntry::Kind::bytes: ok = ok && r.u64(e.offset) && r.text(e.bytes); break;
        case JournalEntry::Kind::end:
            ok = ok && r.u64(e.length) && r.u64(e.offset) && r.text(e.header) && r.text(e.bytes);
            break;
        case JournalEntry::Kind::file: ok = ok && r.text(old) && r.text(kept) && r.text(staged); break;
        default: return std::nullopt;
    }
    if (!ok || !r.rest.empty()) return std::nullopt;
    // A replaced file has its link; a new one has none.
    const bool replaced = e.kind == JournalEntry::Kind::file && !old.empty();
    const auto p = restored(path, folder, false);
    const auto o = restored(old, folder, true);
    const auto k = restored(kept, folder, !replaced);
    const auto st = restored(staged, folder, true);
    if (!p || !o || !k || !st || (!replaced && !kept.empty())) return std::nullopt;
    e.path = *p;
    e.old = *o;
    e.kept = *k;
    e.staged = *st;
    return e;
}

// An entry with its length and checksum in front of the body that `out`
// holds from `at` + 8 on.
void close_entry(std::string& out, std::size_t at) {
    const std::uint32_t length = std::uint32_t(out.size() - at - 8);
    set_u32(out, at, length);
    set_u32(out, at + 4, crc32(std::string_view(out).substr(at + 8), crc32(std::string_view(out).substr(at, 4))));
}

std::string entry_body_start(JournalEntry::Kind kind, const fs::path& path, const fs::path& folder) {
    std::string body(8, '\0');
    body += char(kind);
    put_text(body, stored(path, folder));
    return body;
}

std::uint64_t block_size_of(const File& f) {
    struct stat st;
    if (::fstat(f.fd(), &st) != 0) return least_block;
    const std::uint64_t b = std::uint64_t(st.st_blksize);
    const bool power_of_two = b && !(b & (b - 1));
    return power_of_two && b > least_block && b <= most_block ? b : least_block;
}

std::uint64_t random_nonce() {
    std::random_device rd;
    return (std::uint64_t(rd()) << 32) ^ rd();
}

std::string record_header_bytes(std::string_view magic, std::uint64_t nonce, std::uint32_t sequence, std::uint64_t length,
                                 std::uint32_t count, std::uint32_t marked, std::uint32_t crc_of_body) {
    std::string h(magic);
    put_u64(h, nonce);
    put_u32(h, sequence);
    put_u64(h, length);
    put_u32(h, count);
    put_u32(h, marked);
    put_u32(h, crc32(h, crc_of_body));
    return h;
}

std::string read_bytes(const File& f, std::uint64_t at, std::size_t n) {
    std::string b(n, '\0');
    if (n) f.read_at(at, b.data(), n);
    return b;
}

// The bytes the file holds at `offset`, as far as it reaches.
std::string held_at(const File& f, std::uint64_t size, std::uint64_t offset, std::size_t n) {
    if (offset >= size) return {};
    return read_bytes(f, offset, std::size_t(std::min<std::uint64_t>(n, size - offset)));
}

// The put-back of one write point's entries: the files it writes are kept
// open, and synced with the folders it renamed in once it is done.
class PutBack {
public:
    void apply(const JournalEntry& e) {
        switch (e.kind) {
            case JournalEntry::Kind::bytes: {
                File& f = file(e.path);
                if (held_at(f, f.size(), e.offset, e.bytes.size()) != e.bytes)
                    f.write_at(e.offset, e.bytes.data(), e.bytes.size());
                break;
            }
            case JournalEntry::Kind::end: {
                File& f = file(e.path);
                const std::uint64_t size = f.size();
                if (held_at(f, size, e.offset, e.bytes.size()) != e.bytes)
                    f.write_at(e.offset, e.bytes.data(), e.bytes.size());
                if (f.size() != e.length) f.truncate(e.length);
                if (held_at(f, e.length, 0, e.header.size()) != e.header) f.write_at(0, e.header.data(), e.header.size());
                break;
            }
            case JournalEntry::Kind::file: {
                // Handles open on the names that change refer to the files
                // they named before.
                open_.erase(e.path);
                open_.erase(e.old);
                if (!e.staged.empty()) remove_file(e.staged);
                const bool renamed = !e.old.empty() && is_there(e.kept);
                if (renamed) {
                    rename_file(e.kept, e.old, e.path);
                    remove_file(e.kept);  // still there when it named the same file
                }
                if (e.old.empty() || (e.old != e.path && (renamed || is_there(e.old)))) remove_file(e.path);
                folders_.insert(e.path.parent_path());
                break;
            }
        }
    }
    void sync() {
        open_.clear();
        std::vector<fs::path> files;
        for (const fs::path& p : written_)
            if (is_there(p)) files.push_back(p);
        sync_files(files, std::vector<fs::path>(folders_.begin(), folders_.end()));
    }

private:
    File& file(const fs::path& p) {
        auto it = open_.find(p);
        if (it == open_.end()) it = open_.emplace(p, File::open(p, true, File::Lock::none)).first;
        written_.insert(p);
        return it->second;
    }
    std::map<fs::path, File> open_;
    std::set<fs::path> written_, folders_;
};

}  // namespace

void append_entry(std::string& out, const JournalEntry& e, const fs::path& folder) {
    const std::size_t at = out.size();
    out += entry_body_start(e.kind, e.path, folder);
    switch (e.kind) {
        case JournalEntry::Kind::bytes:
            put_u64(out, e.offset);
            put_text(out, e.bytes);
            break;
        case JournalEntry::Kind::end:
            put_u64(out, e.length);
            put_u64(out, e.offset);
            put_text(out, e.header);
            put_text(out, e.bytes);
            break;
        case JournalEntry::Kind::file:
            put_text(out, stored(e.old, folder));
            put_text(out, stored(e.kept, folder));
            put_text(out, stored(e.staged, folder));
            break;
    }
    close_entry(out, at);
}

// ---- the writer

JournalWriter::JournalWriter(fs::path folder, std::string press)
    : folder_(std::move(folder)), path_(folder_ / journal_name), press_(std::move(press)) {}

void JournalWriter::reserve(std::size_t n) {
    if (!buffer_.empty() && buffer_.size() + n > buffer_bound) flush();
}

void JournalWriter::add(const JournalEntry& e) {
    reserve(e.bytes.size() + e.header.size() + 256);
    append_entry(buffer_, e, folder_);
    ++count_;
}

void JournalWriter::add_bytes(const fs::path& path, std::uint64_t offset, std::string_view old) {
    reserve(old.size() + 256);
    const std::size_t at = buffer_.size();
    buffer_ += entry_body_start(JournalEntry::Kind::bytes, path, folder_);
    put_u64(buffer_, offset);
    put_text(buffer_, old);
    close_entry(buffer_, at);
    ++count_;
}

void JournalWriter::make() {
    file_ = File::create(path_);
    made_ = true;
    block_ = block_size_of(file_);
    nonce_ = random_nonce();
    std::string head(head_magic);
    put_u32(head, std::uint32_t(block_));
    put_u64(head, nonce_);
    put_text(head, press_);
    put_u32(head, crc32(head));
    if (head.size() > block_) throw std::logic_error(path_.string() + ": ИМЯ ОПЕРАЦИИ НЕ ПОМЕЩАЕТСЯ В ЖУРНАЛ");
    file_.write_at(0, head.data(), head.size());
    record_at_ = block_;
}

void JournalWriter::flush() {
    if (!made_) make();
    crc_ = crc32(buffer_, crc_);
    file_.write_at(record_at_ + record_header + written_, buffer_.data(), buffer_.size());
    written_ += buffer_.size();
    buffer_.clear();
}

void JournalWriter::end_write_point() {
    if (count_ == 0) return;
    const bool first = !made_;
    if (!buffer_.empty() || first) flush();
    const std::string h = record_header_bytes(point_magic, nonce_, ++sequence_, written_, count_, 0, crc_);
    file_.write_at(record_at_, h.data(), h.size());
    file_.sync();
    if (first) sync_directory(folder_);
    record_at_ = aligned(record_at_ + record_header + written_, block_);
    written_ = 0;
    count_ = 0;
    crc_ = 0;
}

// ---- the journal on the disk

std::optional<JournalFile> JournalFile::open(const fs::path& folder) {
    const fs::path path = folder / journal_name;
    if (!is_there(path)) return std::nullopt;
    JournalFile j(path, File::open(path, true, File::Lock::none));
    j.scan();
    return j;
}

void JournalFile::scan() {
    const std::uint64_t size = file_.size();
    const std::string start = read_bytes(file_, 0, std::size_t(std::min<std::uint64_t>(size, least_block)));
    if (std::string_view(start).starts_with(legacy_magic)) return scan_legacy(read_bytes(file_, 0, std::size_t(size)));
    // The head: its magic, block size, number, press and checksum.
    Reader r{start};
    std::uint32_t block = 0, sum = 0;
    bool head = r.rest.starts_with(head_magic);
    if (head) {
        r.rest.remove_prefix(head_magic.size());
        head = r.u32(block) && r.u64(nonce_) && r.text(press_);
        const std::size_t used = start.size() - r.rest.size();
        head = head && r.u32(sum) && sum == crc32(std::string_view(start).substr(0, used)) && block >= least_block &&
               block <= most_block && !(block & (block - 1));
    }
    if (!head) {
        press_.clear();
        state_ = whole_point_from(least_block, least_block, false) ? State::damaged : State::cut_head;
        return;
    }
    block_ = block;
    end_ = start.size() - r.rest.size();
    bool marked = false;
    put_back_from_ = std::size_t(-1);
    for (std::uint64_t at = block_; at < size;) {
        bool sound = false, mark = false;
        std::uint32_t marks = 0;
        auto point = read_point(at, records_ + 1, sound, mark, marks);
        if (!point) {
            // Torn at the end, or damaged with something whole after it.
            state_ = sound || whole_point_from(at + block_, block_, true) ? State::damaged : State::whole;
            if (state_ == State::damaged) return;
            break;
        }
        ++records_;
        if (mark) {
            if (marks >= points_.size()) return;  // a mark of no write point: damaged
            marked = true;
            put_back_from_ = std::min<std::size_t>(put_back_from_, marks);
        } else {
            if (marked) return;  // a write point after a put-back's mark: damaged
            points_.push_back(std::move(*point));
        }
        end_ = at + record_header + point->length;
        at = aligned(end_, block_);
    }
    if (!marked) put_back_from_ = points_.size();
    state_ = State::whole;
}

void JournalFile::scan_legacy(const std::string& bytes) {
    legacy_ = true;
    const fs::path folder = path_.parent_path();
    Reader r{bytes};
    r.rest.remove_prefix(legacy_magic.size());
    std::uint32_t sum;
    const bool head = r.text(press_) && r.u32(sum) &&
                      sum == crc32(std::string_view(bytes).substr(0, bytes.size() - r.rest.size() - 4));
    if (!head) {
        press_.clear();
        state_ = State::cut_head;
        return;
    }
    std::vector<JournalEntry>& entries = legacy_entries_.emplace_back();
    for (;;) {
        std::uint32_t length;
        const std::string_view at = r.rest;
        if (!r.u32(length) || !r.u32(sum) || r.rest.size() < length) break;
        const std::string_view body = r.rest.substr(0, length);
        if (sum != crc32(body, crc32(at.substr(0, 4)))) break;
        // Whole and not of this format's shape: nothing of it is used.
        auto e = parse_entry(body, folder);
        if (!e) return;
        entries.push_back(std::move(*e));
        r.rest.remove_prefix(length);
    }
    put_back_from_ = 1;
    state_ = State::whole;
}

// Whether a record that passes every check begins at `at` or at a later
// multiple of `step`; with `known_nonce`, one of this journal.
bool JournalFile::whole_point_from(std::uint64_t at, std::uint64_t step, bool known_nonce) const {
    const std::uint64_t size = file_.size();
    for (; at + record_header <= size; at += step) {
        const std::string h = read_bytes(file_, at, record_header);
        const std::string_view magic = std::string_view(h).substr(0, 4);
        if (magic != point_magic && magic != mark_magic) continue;
        if (known_nonce && get_u64(h, 4) != nonce_) continue;
        const std::uint64_t length = get_u64(h, 16);
        if (length > size - at - record_header) continue;
        std::uint32_t crc = 0;
        for (std::uint64_t done = 0; done < length;) {
            const std::size_t n = std::size_t(std::min<std::uint64_t>(length - done, buffer_bound));
            crc = crc32(read_bytes(file_, at + record_header + done, n), crc);
            done += n;
        }
        if (crc32(std::string_view(h).substr(0, record_crc_at), crc) == get_u32(h, record_crc_at)) return true;
    }
    return false;
}

// The record at `at`, which should be the `sequence`-th: nothing when it
// fails its checks, and then `sound` says whether it failed although its
// checksum held (a fault of the writer, or a path it would never write).
std::optional<JournalFile::Point> JournalFile::read_point(std::uint64_t at, std::uint32_t sequence, bool& sound,
                                                          bool& mark, std::uint32_t& marked) const {
    const std::uint64_t size = file_.size();
    if (at + record_header > size) return std::nullopt;
    const std::string h = read_bytes(file_, at, record_header);
    const std::string_view magic = std::string_view(h).substr(0, 4);
    if ((magic != point_magic && magic != mark_magic) || get_u64(h, 4) != nonce_) return std::nullopt;
    const std::uint64_t length = get_u64(h, 16);
    if (length > size - at - record_header) return std::nullopt;
    const std::uint32_t count = get_u32(h, 24);
    mark = magic == mark_magic;
    marked = get_u32(h, 28);
    // One pass: the checksum of the whole, each entry's own and its shape.
    Point p{at, length, {}, {}};
    bool entries_hold = !mark || (length == 0 && count == 0);
    std::uint32_t crc = 0;
    const std::uint64_t body = at + record_header, end = body + length;
    std::uint64_t next = body;
    while (next < end) {
        if (end - next < 8) {
            crc = crc32(read_bytes(file_, next, std::size_t(end - next)), crc);
            entries_hold = false;
            break;
        }
        const std::string e8 = read_bytes(file_, next, 8);
        const std::uint32_t n = get_u32(e8, 0);
        if (n > end - next - 8) {
            // No entry: what is left goes into the checksum alone.
            for (std::uint64_t from = next; from < end;) {
                const std::size_t k = std::size_t(std::min<std::uint64_t>(end - from, buffer_bound));
                crc = crc32(read_bytes(file_, from, k), crc);
                from += k;
            }
            entries_hold = false;
            break;
        }
        const std::string b = read_bytes(file_, next + 8, n);
        crc = crc32(b, crc32(e8, crc));
        const auto e = parse_entry(b, path_.parent_path());
        entries_hold = entries_hold && get_u32(e8, 4) == crc32(b, crc32(std::string_view(e8).substr(0, 4))) && e;
        if (e && e->kind == JournalEntry::Kind::file) p.anew.push_back(e->path);
        p.entries.push_back(next);
        next += 8 + n;
    }
    if (crc32(std::string_view(h).substr(0, record_crc_at), crc) != get_u32(h, record_crc_at)) return std::nullopt;
    // Whole by its checksum: anything wrong inside it is damage.
    sound = true;
    if (!entries_hold || get_u32(h, 12) != sequence || p.entries.size() != count) return std::nullopt;
    return p;
}

JournalEntry JournalFile::read_entry(std::uint64_t at) const {
    const std::uint32_t n = get_u32(read_bytes(file_, at, 4), 0);
    auto e = parse_entry(read_bytes(file_, at + 8, n), path_.parent_path());
    if (!e) throw Error(path_.string() + ": " + journal_damaged + path_.string());
    return std::move(*e);
}

std::vector<JournalEntry> JournalFile::entries(std::size_t write_point) const {
    if (legacy_) return legacy_entries_.at(write_point);
    std::vector<JournalEntry> out;
    for (std::uint64_t at : points_.at(write_point).entries) out.push_back(read_entry(at));
    return out;
}

void JournalFile::mark(std::size_t point) {
    // What a torn last record left goes before the first mark.
    if (file_.size() > end_) file_.truncate(end_);
    const std::uint64_t at = aligned(end_, block_);
    const std::string h = record_header_bytes(mark_magic, nonce_, ++records_, 0, 0, std::uint32_t(point), 0);
    file_.write_at(at, h.data(), h.size());
    file_.sync();
    end_ = at + record_header;
}

void JournalFile::put_back() {
    if (state_ != State::whole) throw Error(journal_damaged + path_.string());
    if (legacy_) {
        PutBack back;
        const auto& entries = legacy_entries_.front();
        for (auto e = entries.rbegin(); e != entries.rend(); ++e) back.apply(*e);
        back.sync();
        return;
    }
    while (put_back_from_ > 0) {
        const std::size_t k = put_back_from_ - 1;
        // The files an earlier write point wrote anew: its entry brings each
        // back whole.
        std::set<fs::path> anew;
        for (std::size_t j = 0; j < k; ++j) anew.insert(points_[j].anew.begin(), points_[j].anew.end());
        PutBack back;
        const auto& entries = points_[k].entries;
        for (auto at = entries.rbegin(); at != entries.rend(); ++at) {
            const JournalEntry e = read_entry(*at);
            if (e.kind == JournalEntry::Kind::file || !anew.contains(e.path)) back.apply(e);
        }
        back.sync();
        mark(k);
        put_back_from_ = k;
    }
}

// ---- at the start

std::optional<InterruptedChange> put_back_interrupted_change(const fs::path& folder,
                                                             const std::function<void(const std::string&)>& put_back) {
    const fs::path file = folder / journal_name;
    InterruptedChange r;
    try {
        auto journal = JournalFile::open(folder);
        if (!journal) return std::nullopt;
        r.press = journal->press();
        switch (journal->state()) {
            case JournalFile::State::damaged:
                r.damaged = true;
                r.failure = journal_damaged + file.string() + "\n" + keep_the_folder;
                return r;
            case JournalFile::State::cut_head:
                // Nothing of the change was written.
                journal.reset();
                remove_file(file);
                sync_directory(folder);
                return std::nullopt;
            case JournalFile::State::whole: break;
        }
        journal->put_back();
        journal.reset();
        if (put_back) put_back(r.press);
        r.put_back = true;
        remove_file(file);
        sync_directory(folder);
    } catch (const Error& e) {
        r.failure = e.what();
    }
    return r;
}

std::optional<std::vector<fs::path>> files_named_by_journal(const fs::path& folder) {
    std::vector<fs::path> out;
    try {
        const auto journal = JournalFile::open(folder);
        if (!journal || journal->state() == JournalFile::State::cut_head) return out;
        if (journal->state() == JournalFile::State::damaged) return std::nullopt;
        for (std::size_t k = 0; k < journal->write_points(); ++k)
            for (const JournalEntry& e : journal->entries(k))
                if (e.kind == JournalEntry::Kind::file) {
                    if (!e.staged.empty()) out.push_back(e.staged);
                    if (!e.kept.empty()) out.push_back(e.kept);
                }
    } catch (const Error&) {
        return std::nullopt;
    }
    return out;
}

bool change_file_name(const std::string& name) {
    constexpr std::size_t digits = 6;
    for (const char* tag : {staged_tag, kept_tag}) {
        const std::size_t t = std::strlen(tag);
        if (name.size() <= t + digits) continue;
        const std::size_t at = name.size() - digits - t;
        if (name.compare(at, t, tag) != 0) continue;
        if (std::all_of(name.end() - digits, name.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            return true;
    }
    return false;
}

}  // namespace xbase
