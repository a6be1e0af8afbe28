#pragma once
// Journals written byte by byte, as no change would write them: with paths
// that leave the folder, damaged write points, or in the earlier format.
// An encoder of its own, so that a test also checks the engine's reading
// against the format as its head comment gives it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace journal_bytes {

inline std::uint32_t crc32(std::string_view bytes, std::uint32_t crc = 0) {
    std::uint32_t c = ~crc;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

inline void u32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}
inline void u64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out += char((v >> (8 * i)) & 0xFF);
}
inline void text(std::string& out, std::string_view s) {
    u32(out, std::uint32_t(s.size()));
    out += s;
}

// An entry's body of bytes written in place, and of a file written anew.
inline std::string bytes_body(std::string_view path, std::uint64_t offset, std::string_view old) {
    std::string b(1, char(1));
    text(b, path);
    u64(b, offset);
    text(b, old);
    return b;
}
inline std::string file_body(std::string_view path, std::string_view old, std::string_view kept, std::string_view staged) {
    std::string b(1, char(3));
    text(b, path);
    text(b, old);
    text(b, kept);
    text(b, staged);
    return b;
}

// An entry as a journal holds it: its length, its checksum, its body.
inline std::string entry(const std::string& body) {
    std::string length;
    u32(length, std::uint32_t(body.size()));
    std::string out = length;
    u32(out, crc32(body, crc32(length)));
    return out + body;
}

// The earlier format: the head, then the entries one after another.
inline std::string legacy(std::string_view press, const std::vector<std::string>& bodies) {
    std::string out = "XBJ1";
    text(out, press);
    u32(out, crc32(out));
    for (const std::string& b : bodies) out += entry(b);
    return out;
}

inline constexpr std::uint64_t block = 4096, nonce = 0x0123456789ABCDEFull;

// A journal of write points, each at its block; `damaged` (counted from 0,
// -1 for none) gets one byte of its entries changed after its checksum.
inline std::string journal(std::string_view press, const std::vector<std::vector<std::string>>& points, int damaged = -1) {
    std::string out = "XBJ2";
    u32(out, std::uint32_t(block));
    u64(out, nonce);
    text(out, press);
    u32(out, crc32(out));
    std::uint32_t sequence = 0;
    for (std::size_t k = 0; k < points.size(); ++k) {
        out.resize((out.size() + block - 1) / block * block, '\0');
        std::string body;
        for (const std::string& b : points[k]) body += entry(b);
        std::string h = "XBWP";
        u64(h, nonce);
        u32(h, ++sequence);
        u64(h, body.size());
        u32(h, std::uint32_t(points[k].size()));
        u32(h, 0);
        u32(h, crc32(h, crc32(body)));
        if (int(k) == damaged) body[body.size() / 2] ^= 0x55;
        out += h + body;
    }
    return out;
}

}  // namespace journal_bytes
