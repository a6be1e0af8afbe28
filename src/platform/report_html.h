#pragma once
// The tags of a layout's rendered HTML, found by name whatever their
// letter case, for the places of its tables, rows and bands.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The text with its ASCII letters in lower case.
std::string lower(std::string_view s);

// Where the tags <name (or </name) stand in [from, to) of a lower-case text.
std::vector<std::size_t> tags_in(const std::string& html, std::string_view name, std::size_t from = 0,
                                 std::size_t to = std::string::npos);

}  // namespace platform
