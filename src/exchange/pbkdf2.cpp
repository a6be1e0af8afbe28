#include "pbkdf2.h"

// The block function of OpenSSL's SHA-1 is the fast one (SHA extensions
// where the processor has them); OpenSSL 3 keeps it as a deprecated call.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace exchange {
namespace {

constexpr std::size_t block_size = 64, digest_size = 20;

using Block = std::array<unsigned char, block_size>;

// A 20-byte message after a pad block, as one padded block: the message,
// the end mark and the length of pad and message in bits.
Block padded_block() {
    Block b{};
    b[digest_size] = 0x80;
    constexpr std::uint64_t bits = (block_size + digest_size) * 8;
    for (int i = 0; i < 8; ++i) b[block_size - 1 - std::size_t(i)] = static_cast<unsigned char>(bits >> (8 * i));
    return b;
}

// The SHA-1 state after one block of the key masked with `mask`.
SHA_CTX pad_state(const Block& key, unsigned char mask) {
    Block pad;
    for (std::size_t i = 0; i < block_size; ++i) pad[i] = key[i] ^ mask;
    SHA_CTX c;
    SHA1_Init(&c);
    SHA1_Update(&c, pad.data(), pad.size());
    OPENSSL_cleanse(pad.data(), pad.size());
    return c;
}

// The digest of the 20-byte message at the start of `block` after a pad
// state, written over the message.
void hash_after(const SHA_CTX& pad, Block& block) {
    SHA_CTX c = pad;
    SHA1_Transform(&c, block.data());
    const SHA_LONG words[5] = {c.h0, c.h1, c.h2, c.h3, c.h4};
    for (std::size_t i = 0; i < 5; ++i) {
        block[4 * i] = static_cast<unsigned char>(words[i] >> 24);
        block[4 * i + 1] = static_cast<unsigned char>(words[i] >> 16);
        block[4 * i + 2] = static_cast<unsigned char>(words[i] >> 8);
        block[4 * i + 3] = static_cast<unsigned char>(words[i]);
    }
}

// The key as HMAC pads it: hashed when longer than a block.
Block padded_key(std::span<const unsigned char> key) {
    Block k{};
    if (key.size() > block_size) SHA1(key.data(), key.size(), k.data());
    else std::copy(key.begin(), key.end(), k.begin());
    return k;
}

}  // namespace

void pbkdf2_hmac_sha1(std::string_view password, std::span<const unsigned char> salt, int rounds,
                      std::span<unsigned char> out) {
    Block key = padded_key({reinterpret_cast<const unsigned char*>(password.data()), password.size()});
    SHA_CTX inner = pad_state(key, 0x36), outer = pad_state(key, 0x5c);
    OPENSSL_cleanse(key.data(), key.size());
    Block block = padded_block();
    std::array<unsigned char, digest_size> sum;
    for (std::uint32_t index = 1, done = 0; done < out.size(); ++index) {
        // The first round hashes the salt and the index of the output block.
        const unsigned char counter[4] = {static_cast<unsigned char>(index >> 24), static_cast<unsigned char>(index >> 16),
                                          static_cast<unsigned char>(index >> 8), static_cast<unsigned char>(index)};
        SHA_CTX c = inner;
        SHA1_Update(&c, salt.data(), salt.size());
        SHA1_Update(&c, counter, sizeof counter);
        SHA1_Final(block.data(), &c);
        hash_after(outer, block);
        std::copy_n(block.begin(), digest_size, sum.begin());
        for (int r = 1; r < rounds; ++r) {
            hash_after(inner, block);
            hash_after(outer, block);
            for (std::size_t i = 0; i < digest_size; ++i) sum[i] ^= block[i];
        }
        const std::size_t n = std::min<std::size_t>(digest_size, out.size() - done);
        std::copy_n(sum.begin(), n, out.begin() + std::ptrdiff_t(done));
        done += std::uint32_t(n);
    }
    OPENSSL_cleanse(block.data(), block.size());
    OPENSSL_cleanse(sum.data(), sum.size());
    OPENSSL_cleanse(&inner, sizeof inner);
    OPENSSL_cleanse(&outer, sizeof outer);
}

std::array<unsigned char, 20> hmac_sha1(std::span<const unsigned char> key, std::string_view data) {
    Block k = padded_key(key);
    SHA_CTX inner = pad_state(k, 0x36), outer = pad_state(k, 0x5c);
    OPENSSL_cleanse(k.data(), k.size());
    std::array<unsigned char, digest_size> code;
    SHA1_Update(&inner, data.data(), data.size());
    SHA1_Final(code.data(), &inner);
    SHA1_Update(&outer, code.data(), code.size());
    SHA1_Final(code.data(), &outer);
    OPENSSL_cleanse(&inner, sizeof inner);
    OPENSSL_cleanse(&outer, sizeof outer);
    return code;
}

}  // namespace exchange
