#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace exchange {

// Whether a member compressed by zip's method `method` is expanded: stored,
// deflate and bzip2, the methods the sites' archivers write, and no other,
// whatever a library could expand.
bool expanded_method(int method);

// A member's bytes from its compressed form (one of the expanded methods).
// Nothing when the data are damaged, of another method, or not exactly
// `size` bytes long once expanded; never more than `size` + 1 bytes are
// produced, so a member that lies about its size cannot grow.
std::optional<std::string> decompress(std::string_view data, int method, std::uint64_t size);

}  // namespace exchange
