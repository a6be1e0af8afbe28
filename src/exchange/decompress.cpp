/*
 * Expands one zip member in memory and accepts the result only at exactly its declared size.
 * decompress picks the method and allocates the output, which the zlib or bzip2 helper fills,
 * checks and trims.
 */
#include "decompress.h"

#include <bzlib.h>
#include <zlib.h>

#include <climits>

namespace exchange {
namespace {

constexpr int stored = 0, deflated = 8, bzip2 = 12;

std::optional<std::string> inflate_raw(std::string_view data, std::string out, std::uint64_t size) {
    z_stream z{};
    // Negative window bits select raw deflate, since zip members carry no zlib header or checksum.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int rc = inflate(&z, Z_FINISH);
    const uLong produced = z.total_out;
    inflateEnd(&z);
    // Z_STREAM_END shows the stream finished within the buffer; the size test also catches one
    // that ended early or used the spare byte.
    if (rc != Z_STREAM_END || produced != size) return std::nullopt;
    out.resize(std::size_t(produced));
    return out;
}

std::optional<std::string> expand_bzip2(std::string_view data, std::string out, std::uint64_t size) {
    unsigned produced = unsigned(out.size());
    const int rc = BZ2_bzBuffToBuffDecompress(out.data(), &produced, const_cast<char*>(data.data()),
                                              unsigned(data.size()), 0, 0);
    if (rc != BZ_OK || produced != size) return std::nullopt;
    out.resize(produced);
    return out;
}

}  // namespace

bool expanded_method(int method) { return method == stored || method == deflated || method == bzip2; }

std::optional<std::string> decompress(std::string_view data, int method, std::uint64_t size) {
    // Both libraries count in 32 bits; no package member comes near that.
    if (data.size() >= UINT_MAX || size >= UINT_MAX) return std::nullopt;
    switch (method) {
        case stored:
            if (data.size() != size) return std::nullopt;
            return std::string(data);
        // The spare byte exposes an understated size: declared 100, a member of 101 bytes fills
        // the buffer and fails the size test, and a longer one never reaches its end.
        case deflated: return inflate_raw(data, std::string(std::size_t(size) + 1, '\0'), size);
        case bzip2: return expand_bzip2(data, std::string(std::size_t(size) + 1, '\0'), size);
    }
    return std::nullopt;
}

}  // namespace exchange
