#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace exchange {

// A member's bytes from its compressed form (zip's stored, deflate or bzip2
// method). Nothing when the data are damaged, of another method, or not
// exactly `size` bytes long once expanded; never more than `size` + 1 bytes
// are produced, so a member that lies about its size cannot grow.
std::optional<std::string> decompress(std::string_view data, int method, std::uint64_t size);

}  // namespace exchange
