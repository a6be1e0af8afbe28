#pragma once
#include <array>
#include <span>
#include <string_view>

namespace exchange {

// PBKDF2 with HMAC-SHA1 (the key derivation of zip's AES scheme): the HMAC
// pads are hashed once and every round is two SHA-1 blocks, where the
// general routine hashes four. Fills `out` whole.
void pbkdf2_hmac_sha1(std::string_view password, std::span<const unsigned char> salt, int rounds,
                      std::span<unsigned char> out);

// HMAC-SHA1 of `data` under `key`: the 20-byte code.
std::array<unsigned char, 20> hmac_sha1(std::span<const unsigned char> key, std::string_view data);

}  // namespace exchange
