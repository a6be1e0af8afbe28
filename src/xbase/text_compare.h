#pragma once
#include <string_view>

namespace xbase {

// The system's text comparison: equal when the right text is a prefix of the
// left one. An empty right text equals anything; a shorter left text never
// equals a longer right one.
inline bool prefix_equal(std::string_view left, std::string_view right) { return left.starts_with(right); }

// Same length, same characters.
inline bool exact_equal(std::string_view left, std::string_view right) { return left == right; }

}  // namespace xbase
