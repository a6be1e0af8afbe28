/*
 * Writes and reads password-protected zip packages whose members are held in memory, on top of
 * libzip and zlib. write_zip builds the archive in a neighbouring file and renames it into place
 * once it is closed. read_zip checks an entry's name, stated sizes and encryption before it
 * touches the data, then hands AES entries to read_aes_member and the others to read_other_member;
 * both finish in expand. The first fault ends the reading and is returned as a value, while a
 * failed write is thrown.
 */
#include "zip_package.h"

#include "platform/file_error.h"
#include "xbase/file_io.h"
#include "xbase/text.h"

#include "aes_member.h"
#include "decompress.h"

#include <zip.h>
#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace exchange {
namespace {

namespace fs = std::filesystem;

std::string zip_error_text(zip_error_t* e) { return zip_error_strerror(e); }

// Pushes the closed archive to the disk before the rename makes it the package. This is best
// effort: a file that does not open is passed over.
void sync_file(const fs::path& p) {
    const int fd = ::open(p.c_str(), O_RDONLY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// An empty name counts as one with a folder, and so do the backslash and colon of Windows paths:
// "a\b.dbf", "C:b.dbf" and ".." are refused, "b.dbf" passes.
bool has_folder(const std::string& name) {
    return name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
           name.find(':') != std::string::npos || name == "." || name == "..";
}

}  // namespace

void write_zip(const fs::path& file, const std::vector<Member>& members, Encryption encryption,
               const std::string& password) {
    // The new file lies in the target's own folder, so the rename stays within one file system;
    // "a.zip" is built as ".a.zip.part".
    const fs::path temp = file.parent_path() / ("." + file.filename().string() + ".part");
    int code = 0;
    zip_t* za = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        const std::string why = zip_error_text(&e);
        zip_error_fini(&e);
        throw platform::FileError(file, false, why);
    }
    // Throws, so nothing after a call of it runs. The reason is copied into a string before the
    // archive is discarded, since the text of zip_strerror belongs to the archive.
    auto fail = [&](const std::string& why) {
        zip_discard(za);
        std::error_code ec;
        fs::remove(temp, ec);
        throw platform::FileError(file, false, why);
    };
    const zip_uint16_t method = encryption == Encryption::aes256 ? ZIP_EM_AES_256 : ZIP_EM_TRAD_PKWARE;
    for (const Member& m : members) {
        // The last argument, 0, leaves the buffer with the caller: libzip neither copies nor frees
        // it and reads it only in zip_close, so the members must stay unchanged until then.
        zip_source_t* src = zip_source_buffer(za, m.bytes.data(), m.bytes.size(), 0);
        if (!src) fail(zip_strerror(za));
        const zip_int64_t index = zip_file_add(za, m.name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // The archive owns a source only after a successful add, so here it is still ours to
            // free.
            zip_source_free(src);
            fail(zip_strerror(za));
        }
        if (encryption != Encryption::none &&
            zip_file_set_encryption(za, zip_uint64_t(index), method, password.c_str()) != 0)
            fail(zip_strerror(za));
    }
    // The members are compressed, encrypted and written only here, so most write errors show at
    // this call. After a failed close the archive is still open, which is why fail can discard it.
    if (zip_close(za) != 0) fail(zip_strerror(za));
    sync_file(temp);
    std::error_code ec;
    xbase::remove_case_variants(file);
    fs::rename(temp, file, ec);
    if (ec) {
        fs::remove(temp, ec);
        throw platform::FileError(file, false, "НЕ ПЕРЕИМЕНОВЫВАЕТСЯ НА СВОЕ МЕСТО");
    }
}

namespace {

// The key length of an AES method, or 0 for any other; read_zip takes 0 as the sign to use
// read_other_member.
int aes_key_bits(zip_uint16_t method) {
    switch (method) {
        case ZIP_EM_AES_128: return 128;
        case ZIP_EM_AES_192: return 192;
        case ZIP_EM_AES_256: return 256;
    }
    return 0;
}

// Reads what an open member gives, up to `want` bytes; nothing on an error.
std::optional<std::string> read_all(zip_file_t* f, std::size_t want) {
    std::string data(want, '\0');
    std::size_t got = 0;
    // Starts at 0 so that a member of no bytes, for which the loop never runs, gives an empty
    // string and not an error.
    zip_int64_t n = 0;
    while (got < data.size() && (n = zip_fread(f, data.data() + got, data.size() - got)) > 0) got += std::size_t(n);
    // Closed here on success and on error alike, so a caller must not use the handle again.
    zip_fclose(f);
    if (n < 0) return std::nullopt;
    data.resize(got);
    return data;
}

// A member's compressed bytes, once decrypted, expanded by our own methods and
// checked against its CRC where it keeps one (`crc_kept`).
std::optional<ZipFault> expand(std::string_view compressed, const zip_stat_t& st, bool crc_kept, std::string& out) {
    // Tested before expanding, so that a method we do not expand is told apart from damaged data.
    if (!(st.valid & ZIP_STAT_COMP_METHOD) || !expanded_method(st.comp_method)) return ZipFault::unsupported_method;
    auto data = decompress(compressed, st.comp_method, st.size);
    if (!data) return ZipFault::damaged;
    if (crc_kept && (!(st.valid & ZIP_STAT_CRC) ||
                     crc32(0L, reinterpret_cast<const Bytef*>(data->data()), uInt(data->size())) != st.crc))
        return ZipFault::damaged;
    out = std::move(*data);
    return std::nullopt;
}

// An AES member: its raw bytes are authenticated before they are decrypted
// and expanded, whatever the library would let through.
std::optional<ZipFault> read_aes_member(zip_t* za, zip_uint64_t index, const zip_stat_t& st, int key_bits,
                                        const std::string& password, std::string& out) {
    // Asks for the stored bytes untouched, still encrypted and compressed. They must come to
    // exactly the stated size, as an AES member ends with its authentication code and a short read
    // would cut it off.
    zip_file_t* f = zip_fopen_index(za, index, ZIP_FL_ENCRYPTED);
    if (!f) return ZipFault::damaged;
    const auto raw = read_all(f, std::size_t(st.comp_size));
    if (!raw || raw->size() != st.comp_size) return ZipFault::damaged;
    const AesOpened opened = open_aes_member(*raw, key_bits, password);
    if (opened.outcome == AesOutcome::wrong_password) return ZipFault::wrong_password;
    if (opened.outcome != AesOutcome::opened) return ZipFault::damaged;
    // The first form of the scheme keeps a CRC as well, the second states
    // zero or none; the library does not say which form a member has.
    return expand(opened.data, st, (st.valid & ZIP_STAT_CRC) && st.crc != 0, out);
}

// A member under the traditional encryption or none: the library takes the
// encryption off, checking the password's one check byte; the data that
// follow are expanded and checked here, so a change to them says damaged,
// as does a wrong password that passes that byte.
std::optional<ZipFault> read_other_member(zip_t* za, zip_uint64_t index, const zip_stat_t& st, std::string& out) {
    // Asks for the bytes decrypted but still compressed. The stated compressed size also counts
    // the 12-byte header of the traditional encryption, so a sound member gives 12 bytes fewer;
    // the length is therefore not compared, and expand judges the data.
    zip_file_t* f = zip_fopen_index(za, index, ZIP_FL_COMPRESSED);
    if (!f) {
        const int code = zip_error_code_zip(zip_get_error(za));
        return code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_NOPASSWD ? ZipFault::wrong_password : ZipFault::damaged;
    }
    const auto compressed = read_all(f, std::size_t(st.comp_size));
    if (!compressed) return ZipFault::damaged;
    return expand(*compressed, st, true, out);
}

}  // namespace

ZipRead read_zip(const std::string& bytes, const std::vector<std::string>& expected, const std::string& password,
                 std::uint64_t limit, Plain plain) {
    ZipRead out;
    // One slot for each expected name, so the members come out in the caller's order whatever
    // their order in the archive.
    out.members.resize(expected.size());
    // The library takes an empty file for an empty archive.
    if (bytes.empty()) {
        out.fault = ZipFault::not_a_zip;
        return out;
    }
    zip_error_t e;
    zip_error_init(&e);
    // The archive reads straight from the caller's bytes, which are neither copied nor freed.
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &e);
    zip_t* za = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &e) : nullptr;
    zip_error_fini(&e);
    if (!za) {
        // A successful open hands the source to the archive; after a failed one it must be freed
        // here.
        if (src) zip_source_free(src);
        out.fault = ZipFault::not_a_zip;
        return out;
    }
    std::unique_ptr<zip_t, void (*)(zip_t*)> archive(za, [](zip_t* z) { zip_discard(z); });
    zip_set_default_password(za, password.c_str());
    std::vector<bool> seen(expected.size(), false);
    // Drops the members read so far, so a fault in a late entry does not hand back the earlier
    // ones.
    auto stop = [&](ZipFault f, std::string detail) {
        out.fault = f;
        out.detail = std::move(detail);
        out.members.clear();
        return out;
    };
    const zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const zip_uint64_t index = zip_uint64_t(i);
        // Takes the name's bytes as stored, without the library's conversion. A missing name
        // becomes an empty one, which has_folder refuses.
        const char* raw = zip_get_name(za, index, ZIP_FL_ENC_RAW);
        const std::string name = raw ? raw : "";
        if (has_folder(name)) return stop(ZipFault::member_with_folder, name);
        auto it = std::find_if(expected.begin(), expected.end(),
                               [&](const std::string& x) { return xbase::equal_ignoring_case(x, name); });
        const std::size_t slot = std::size_t(it - expected.begin());
        // A repeated member is refused too: with "a.dbf" expected, an archive holding "A.DBF" and
        // "a.dbf" stops at the second, as both match the same slot.
        if (it == expected.end() || seen[slot]) return stop(ZipFault::unexpected_member, name);
        seen[slot] = true;
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return stop(ZipFault::damaged, name);
        // Judged by the stated size before anything is read or expanded. The limit holds for each
        // member by itself, not for their sum, and a size equal to it passes.
        if (st.size > limit) return stop(ZipFault::too_large, name);
        // Keeps the casts of this size to size_t in the readers lossless.
        if (!(st.valid & ZIP_STAT_COMP_SIZE) || st.comp_size > std::numeric_limits<std::size_t>::max() / 2)
            return stop(ZipFault::damaged, name);
        const bool encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        if (!encrypted && plain == Plain::refused) return stop(ZipFault::not_encrypted, name);
        std::string data;
        const int key_bits = encrypted ? aes_key_bits(st.encryption_method) : 0;
        const auto fault = key_bits ? read_aes_member(za, index, st, key_bits, password, data)
                                    : read_other_member(za, index, st, data);
        if (fault) return stop(*fault, name);
        // Kept under the caller's spelling of the name, not the archive's.
        out.members[slot] = {expected[slot], std::move(data)};
    }
    for (std::size_t k = 0; k < expected.size(); ++k)
        if (!seen[k]) return stop(ZipFault::missing_member, expected[k]);
    return out;
}

}  // namespace exchange
