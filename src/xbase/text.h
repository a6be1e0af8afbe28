#pragma once
#include <cctype>
#include <string>
#include <string_view>

namespace xbase {

// Texts as tables hold them, without the blanks that pad them.
inline std::string trim_right(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

inline std::string trim(std::string s) {
    s = trim_right(std::move(s));
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

// Capitals of the Latin letters alone, every other byte as it stands: the
// fixed parts of file names, which are tested as the file system lists them.
inline std::string ascii_capitals(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

// Capitals of a UTF-8 text character by character: Latin, Cyrillic (Ё and
// the letters of the other Cyrillic alphabets) and the Western letters the
// tables' code pages hold; a byte that starts no character stays as it is.
std::string capitals(std::string_view utf8);

// Codes and names cut by characters, not bytes: at most `count` characters
// of a UTF-8 text from the character `first`, counted from 0; "" beyond its
// end.
std::string utf8_substr(std::string_view utf8, std::size_t first, std::size_t count = std::string_view::npos);

// Names of fields, aliases and files, which letter case does not tell apart.
inline bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace xbase
