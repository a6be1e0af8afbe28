/*
 * Converts text between single-byte table bytes and UTF-8, with Unicode characters as the middle
 * step. Bytes below 0x80 are taken as ASCII in every page, so the tables cover just the upper 128
 * bytes. Decoding indexes a page's table directly, while encoding searches a reverse map built
 * from that same table. The two directions fail differently: decoding always yields text, encoding
 * gives up on the first character it cannot store.
 */
#include "code_page.h"

#include "code_page_tables.h"

#include <unordered_map>

namespace xbase {
namespace {

const char16_t* upper_half(CodePage page) {
    // cp1251 leaves the switch by `break` and shares the final return, so every path yields a
    // table; the other switches over the page follow the same pattern.
    switch (page) {
        case CodePage::cp866: return detail::cp866_upper;
        case CodePage::cp1252: return detail::cp1252_upper;
        case CodePage::cp437: return detail::cp437_upper;
        case CodePage::cp1251: break;
    }
    return detail::cp1251_upper;
}

struct Reverse {
    std::unordered_map<char32_t, std::uint8_t> map;
    explicit Reverse(CodePage page) {
        for (int b = 0x80; b < 0x100; ++b) {
            char32_t c = upper_half(page)[b - 0x80];
            // U+FFFD marks an undefined byte and stays out of the map, so encoding that character
            // fails instead of picking some byte. If two bytes shared a character, `emplace` would
            // keep the lower one.
            if (c != 0xFFFD) map.emplace(c, std::uint8_t(b));
        }
    }
};

const Reverse& reverse(CodePage page) {
    // All four maps are built on the first call and then live until the program ends, so the
    // returned reference stays valid.
    static const Reverse r1251(CodePage::cp1251), r866(CodePage::cp866), r1252(CodePage::cp1252),
        r437(CodePage::cp437);
    switch (page) {
        case CodePage::cp866: return r866;
        case CodePage::cp1252: return r1252;
        case CodePage::cp437: return r437;
        case CodePage::cp1251: break;
    }
    return r1251;
}

}  // namespace

CodePage code_page_for_mark(std::uint8_t mark, CodePage fallback) {
    switch (mark) {
        case 0xC9: return CodePage::cp1251;
        case 0x65:
        case 0x26: return CodePage::cp866;
        case 0x03:
        case 0x57: return CodePage::cp1252;
        case 0x01: return CodePage::cp437;
        default: return fallback;
    }
}

const char* code_page_name(CodePage page) {
    switch (page) {
        case CodePage::cp866: return "cp866";
        case CodePage::cp1252: return "cp1252";
        case CodePage::cp437: return "cp437";
        case CodePage::cp1251: break;
    }
    return "cp1251";
}

std::optional<CodePage> code_page_by_name(std::string_view name) {
    // The match is exact and case-sensitive: "cp866" is found, "CP866" is not. A new page must be
    // added to this list as well.
    for (CodePage p : {CodePage::cp1251, CodePage::cp866, CodePage::cp1252, CodePage::cp437})
        if (name == code_page_name(p)) return p;
    return std::nullopt;
}

char32_t character(CodePage page, std::uint8_t byte) {
    return byte < 0x80 ? char32_t(byte) : char32_t(upper_half(page)[byte - 0x80]);
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        // U+0401 gives 0xC0 | 0x10 = 0xD0, then 0x80 | 0x01 = 0x81.
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The lead byte tells how many continuation bytes follow (`n`) and gives the top bits. `at` must
// be inside the text, as `s[at]` is read before any length check.
std::optional<char32_t> utf8_character(std::string_view s, std::size_t& at) {
    const unsigned char c = s[at];
    int n;
    char32_t cp;
    if (c < 0x80) n = 0, cp = c;
    else if ((c >> 5) == 0x6) n = 1, cp = c & 0x1F;
    else if ((c >> 4) == 0xE) n = 2, cp = c & 0x0F;
    else if ((c >> 3) == 0x1E) n = 3, cp = c & 0x07;
    else return std::nullopt;
    if (at + n >= s.size()) return std::nullopt;
    for (int k = 1; k <= n; ++k) {
        const unsigned char cc = s[at + k];
        if ((cc & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (cc & 0x3F);
    }
    at += n + 1;
    return cp;
}

std::optional<std::u32string> utf8_to_u32(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto c = utf8_character(s, i);
        if (!c) return std::nullopt;
        out += *c;
    }
    return out;
}

std::size_t utf8_length(std::string_view s) {
    std::size_t n = 0;
    // Continuation bytes have the form 10xxxxxx; counting the others counts characters without
    // decoding or checking the text.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string decode(CodePage page, std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char b : bytes) {
        if (b < 0x80) out += char(b);
        else append_utf8(out, character(page, b));
    }
    return out;
}

std::optional<std::string> encode(CodePage page, std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    // The leading ASCII run is copied as it is, so plain ASCII text never needs the map. It stops
    // on a character boundary, which lets the rest be decoded on its own.
    for (; i < utf8.size() && static_cast<unsigned char>(utf8[i]) < 0x80; ++i) out += utf8[i];
    if (i == utf8.size()) return out;
    auto chars = utf8_to_u32(utf8.substr(i));
    if (!chars) return std::nullopt;
    const auto& map = reverse(page).map;
    for (char32_t c : *chars) {
        if (c < 0x80) {
            out += char(c);
            continue;
        }
        auto it = map.find(c);
        if (it == map.end()) return std::nullopt;
        out += char(it->second);
    }
    return out;
}

}  // namespace xbase
