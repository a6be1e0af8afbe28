#include "journal.h"

#include "error.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <map>
#include <set>

namespace xbase {
namespace {

constexpr std::string_view magic = "XBJ1";

constexpr std::array<std::uint32_t, 256> crc_table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}();

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = crc_table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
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

// Paths inside the journal's folder are kept relative to it.
std::string stored(const fs::path& p, const fs::path& folder) {
    if (p.empty()) return {};
    const fs::path r = p.lexically_relative(folder);
    if (!r.empty() && *r.begin() != ".." && r.is_relative()) return r.string();
    return p.string();
}
fs::path restored(const std::string& s, const fs::path& folder) {
    if (s.empty()) return {};
    const fs::path p(s);
    return p.is_absolute() ? p : folder / p;
}

// Reads what `put_*` wrote; false once the bytes run out.
struct Reader {
    std::string_view rest;
    bool u32(std::uint32_t& v) {
        if (rest.size() < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(rest[i])) << (8 * i);
        rest.remove_prefix(4);
        return true;
    }
    bool u64(std::uint64_t& v) {
        if (rest.size() < 8) return false;
        v = 0;
        for (int i = 0; i < 8; ++i) v |= std::uint64_t(static_cast<unsigned char>(rest[i])) << (8 * i);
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
    e.path = restored(path, folder);
    e.old = restored(old, folder);
    e.kept = restored(kept, folder);
    e.staged = restored(staged, folder);
    return e;
}

// The bytes the file holds at `offset`, as far as it reaches.
std::string held_at(const File& f, std::uint64_t size, std::uint64_t offset, std::size_t n) {
    if (offset >= size) return {};
    std::string b(std::size_t(std::min<std::uint64_t>(n, size - offset)), '\0');
    f.read_at(offset, b.data(), b.size());
    return b;
}

std::optional<std::string> read_journal(const fs::path& file) {
    if (!is_there(file)) return std::nullopt;
    File f = File::open(file, false, File::Lock::none);
    std::string bytes(std::size_t(f.size()), '\0');
    if (!bytes.empty()) f.read_at(0, bytes.data(), bytes.size());
    return bytes;
}

}  // namespace

std::string journal_head(const std::string& press) {
    std::string out(magic);
    put_text(out, press);
    put_u32(out, crc32(out));
    return out;
}

void append_entry(std::string& out, const JournalEntry& e, const fs::path& folder) {
    std::string body(1, char(e.kind));
    put_text(body, stored(e.path, folder));
    switch (e.kind) {
        case JournalEntry::Kind::bytes:
            put_u64(body, e.offset);
            put_text(body, e.bytes);
            break;
        case JournalEntry::Kind::end:
            put_u64(body, e.length);
            put_u64(body, e.offset);
            put_text(body, e.header);
            put_text(body, e.bytes);
            break;
        case JournalEntry::Kind::file:
            put_text(body, stored(e.old, folder));
            put_text(body, stored(e.kept, folder));
            put_text(body, stored(e.staged, folder));
            break;
    }
    std::string length;
    put_u32(length, std::uint32_t(body.size()));
    out += length;
    put_u32(out, crc32(length + body));
    out += body;
}

std::optional<JournalContents> parse_journal(std::string_view bytes, const fs::path& folder) {
    Reader r{bytes};
    JournalContents c;
    if (!r.rest.starts_with(magic)) return std::nullopt;
    r.rest.remove_prefix(magic.size());
    std::uint32_t sum;
    if (!r.text(c.press)) return std::nullopt;
    const std::size_t head = bytes.size() - r.rest.size();
    if (!r.u32(sum) || sum != crc32(bytes.substr(0, head))) return std::nullopt;
    for (;;) {
        std::uint32_t length;
        const std::string_view at = r.rest;
        if (!r.u32(length) || !r.u32(sum) || r.rest.size() < length) break;
        const std::string_view body = r.rest.substr(0, length);
        if (sum != crc32(std::string(at.substr(0, 4)) + std::string(body))) break;
        auto e = parse_entry(body, folder);
        if (!e) break;
        c.entries.push_back(std::move(*e));
        r.rest.remove_prefix(length);
    }
    return c;
}

void put_back(const std::vector<JournalEntry>& entries) {
    std::map<fs::path, File> open;  // the files being written back
    std::set<fs::path> written, folders;
    auto file = [&](const fs::path& p) -> File& {
        auto it = open.find(p);
        if (it == open.end()) it = open.emplace(p, File::open(p, true, File::Lock::none)).first;
        written.insert(p);
        return it->second;
    };
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
        switch (e->kind) {
            case JournalEntry::Kind::bytes: {
                File& f = file(e->path);
                if (held_at(f, f.size(), e->offset, e->bytes.size()) != e->bytes)
                    f.write_at(e->offset, e->bytes.data(), e->bytes.size());
                break;
            }
            case JournalEntry::Kind::end: {
                File& f = file(e->path);
                const std::uint64_t size = f.size();
                if (held_at(f, size, e->offset, e->bytes.size()) != e->bytes)
                    f.write_at(e->offset, e->bytes.data(), e->bytes.size());
                if (f.size() != e->length) f.truncate(e->length);
                if (held_at(f, e->length, 0, e->header.size()) != e->header) f.write_at(0, e->header.data(), e->header.size());
                break;
            }
            case JournalEntry::Kind::file: {
                // Handles open on the names that change refer to the files
                // they named before.
                open.erase(e->path);
                open.erase(e->old);
                if (!e->staged.empty()) remove_file(e->staged);
                const bool renamed = !e->old.empty() && is_there(e->kept);
                if (renamed) {
                    rename_file(e->kept, e->old, e->path);
                    remove_file(e->kept);  // still there when it named the same file
                }
                if (e->old.empty() || (e->old != e->path && (renamed || is_there(e->old)))) remove_file(e->path);
                folders.insert(e->path.parent_path());
                break;
            }
        }
    }
    open.clear();
    std::vector<fs::path> sync;
    for (const fs::path& p : written)
        if (is_there(p)) sync.push_back(p);
    sync_files(sync);
    for (const fs::path& d : folders) sync_directory(d);
}

std::optional<InterruptedChange> put_back_interrupted_change(const fs::path& folder) {
    const fs::path file = folder / journal_name;
    InterruptedChange r;
    try {
        const auto bytes = read_journal(file);
        if (!bytes) return std::nullopt;
        const auto contents = parse_journal(*bytes, folder);
        if (contents) {
            r.press = contents->press;
            put_back(contents->entries);
        }
        remove_file(file);
        sync_directory(folder);
        // A head cut short: nothing of the change was written.
        if (!contents) return std::nullopt;
    } catch (const Error& e) {
        r.failure = e.what();
    }
    return r;
}

std::vector<fs::path> files_named_by_journal(const fs::path& folder) {
    std::vector<fs::path> out;
    try {
        const auto bytes = read_journal(folder / journal_name);
        if (!bytes) return out;
        if (const auto contents = parse_journal(*bytes, folder))
            for (const JournalEntry& e : contents->entries)
                if (e.kind == JournalEntry::Kind::file) {
                    if (!e.staged.empty()) out.push_back(e.staged);
                    out.push_back(e.kept);
                }
    } catch (const Error&) {
        // An unreadable journal names nothing; the start says why.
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
