#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace xbase {

enum class CodePage { cp1251, cp866, cp1252, cp437 };

// The code page that a DBF header's language mark names; an unmarked table,
// or one with a mark this program does not know, takes `fallback`.
CodePage code_page_for_mark(std::uint8_t mark, CodePage fallback);

// The mark written into tables this program creates.
constexpr std::uint8_t cp1251_mark = 0xC9;

const char* code_page_name(CodePage page);
std::optional<CodePage> code_page_by_name(std::string_view name);

// Table bytes to UTF-8; undefined bytes become U+FFFD.
std::string decode(CodePage page, std::string_view bytes);
// UTF-8 to table bytes; nullopt when a character has no byte in the page or
// the text is no valid UTF-8.
std::optional<std::string> encode(CodePage page, std::string_view utf8);

// The character that a byte stands for.
char32_t character(CodePage page, std::uint8_t byte);

// Position of every byte in index order (see collation.cpp).
const std::array<std::uint8_t, 256>& collation_weights(CodePage page);

// UTF-8 helpers shared by the engine.
// The character that begins at `at`, which then moves past it; nullopt, `at`
// unmoved, when no whole character begins there.
std::optional<char32_t> utf8_character(std::string_view utf8, std::size_t& at);
std::optional<std::u32string> utf8_to_u32(std::string_view utf8);
void append_utf8(std::string& out, char32_t c);
// Number of characters in a UTF-8 text.
std::size_t utf8_length(std::string_view utf8);

}  // namespace xbase
