#include "text.h"

#include "code_page.h"

namespace xbase {
namespace {

char32_t capital(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;  // а .. я
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;  // ѐ .. џ, ё among them
    if (c == 0x491) return 0x490;                   // ґ
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
    if (c == 0xFF) return 0x178;
    return c;
}

// Bytes that start a character: all but the continuation bytes.
bool starts_character(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

}  // namespace

std::string utf8_substr(std::string_view utf8, std::size_t first, std::size_t count) {
    // The byte after `characters` more characters from `at`.
    auto after = [&](std::size_t at, std::size_t characters) {
        for (std::size_t k = 0; at < utf8.size() && k < characters; ++k)
            for (++at; at < utf8.size() && !starts_character(utf8[at]);) ++at;
        return at;
    };
    const std::size_t from = after(0, first);
    return std::string(utf8.substr(from, after(from, count) - from));
}

std::string capitals(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        if (const auto c = utf8_character(utf8, i)) append_utf8(out, capital(*c));
        else out += utf8[i++];
    }
    return out;
}

}  // namespace xbase
