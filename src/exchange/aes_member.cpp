/*
 * Opens one AES-encrypted zip member held in memory. open_aes_member derives the keys from the
 * password and the leading salt, compares the password verifier, then the authentication code, and
 * only then hands a copy of the ciphertext to decrypt_in_place, which turns it into the member's
 * still compressed bytes. The derived keys are wiped before each return that follows the
 * derivation.
 */
#include "aes_member.h"

#include "pbkdf2.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <memory>
#include <vector>

namespace exchange {
namespace {

constexpr std::size_t verifier_length = 2;
constexpr std::size_t code_length = 10;
constexpr int rounds = 1000;
constexpr std::size_t block = 16;

// Fetched once: a fetch at every use takes the library's locks, which the
// readers of many packages would wait for.
const EVP_CIPHER* ecb_cipher(int key_bits) {
    // A cipher the library cannot supply stays null for the life of the process, and
    // open_aes_member then answers as for an unsupported key size.
    static EVP_CIPHER* const ciphers[] = {EVP_CIPHER_fetch(nullptr, "AES-128-ECB", nullptr),
                                          EVP_CIPHER_fetch(nullptr, "AES-192-ECB", nullptr),
                                          EVP_CIPHER_fetch(nullptr, "AES-256-ECB", nullptr)};
    switch (key_bits) {
        case 128: return ciphers[0];
        case 192: return ciphers[1];
        case 256: return ciphers[2];
    }
    return nullptr;
}

// The scheme counts its blocks little-endian from 1, which OpenSSL's CTR
// mode (big-endian) does not; the key stream is the counters under ECB.
bool decrypt_in_place(std::string& data, const unsigned char* key, const EVP_CIPHER* cipher) {
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), cipher, nullptr, key, nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1)
        return false;
    constexpr std::size_t chunk_blocks = 4096;
    std::vector<unsigned char> counters(chunk_blocks * block), stream(chunk_blocks * block);
    std::array<unsigned char, block> counter{};
    for (std::size_t at = 0; at < data.size();) {
        // Rounded up so that a short tail still gets key stream: 20 bytes left give (20 + 15) / 16
        // = 2 blocks, of which the XOR uses 20 bytes.
        const std::size_t blocks = std::min(chunk_blocks, (data.size() - at + block - 1) / block);
        for (std::size_t b = 0; b < blocks; ++b) {
            // The carry runs from the first byte upwards: 255, 0 becomes 0, 1. Stepping before the
            // copy gives the first block counter 1, and the count continues across chunks.
            for (unsigned char& byte : counter)
                if (++byte != 0) break;
            std::copy(counter.begin(), counter.end(), counters.begin() + std::ptrdiff_t(b * block));
        }
        int out = 0;
        if (EVP_EncryptUpdate(ctx.get(), stream.data(), &out, counters.data(), int(blocks * block)) != 1) return false;
        const std::size_t n = std::min(blocks * block, data.size() - at);
        for (std::size_t i = 0; i < n; ++i) data[at + i] = char(static_cast<unsigned char>(data[at + i]) ^ stream[i]);
        at += n;
    }
    return true;
}

}  // namespace

AesOpened open_aes_member(std::string_view raw, int key_bits, const std::string& password) {
    const EVP_CIPHER* cipher = ecb_cipher(key_bits);
    const std::size_t key_length = std::size_t(key_bits) / 8;
    const std::size_t salt_length = key_length / 2;
    // The lengths below are subtracted unsigned, so this test must come first. With a 256-bit key
    // the least is 16 + 2 + 10 = 28 bytes, which means an empty ciphertext.
    if (!cipher || raw.size() < salt_length + verifier_length + code_length) return {};
    // Key, authentication key and password verifier from one derivation.
    std::vector<unsigned char> keys(2 * key_length + verifier_length);
    // For 256 bits the 66 derived bytes are the cipher key (0-31), the authentication key (32-63)
    // and the verifier (64-65).
    pbkdf2_hmac_sha1(password, {reinterpret_cast<const unsigned char*>(raw.data()), salt_length}, rounds, keys);
    const unsigned char* verifier = reinterpret_cast<const unsigned char*>(raw.data()) + salt_length;
    // Two bytes let about one wrong password in 65536 through; the authentication code then fails
    // and the outcome is damaged, not wrong_password.
    const bool password_right = CRYPTO_memcmp(verifier, keys.data() + 2 * key_length, verifier_length) == 0;
    if (!password_right) {
        OPENSSL_cleanse(keys.data(), keys.size());
        return {AesOutcome::wrong_password, {}};
    }
    const std::string_view ciphertext =
        raw.substr(salt_length + verifier_length, raw.size() - salt_length - verifier_length - code_length);
    const unsigned char* stored_code = reinterpret_cast<const unsigned char*>(raw.data()) + raw.size() - code_length;
    const auto code = hmac_sha1({keys.data() + key_length, key_length}, ciphertext);
    if (CRYPTO_memcmp(code.data(), stored_code, code_length) != 0) {
        OPENSSL_cleanse(keys.data(), keys.size());
        return {};
    }
    AesOpened out{AesOutcome::opened, std::string(ciphertext)};
    const bool decrypted = decrypt_in_place(out.data, keys.data(), cipher);
    OPENSSL_cleanse(keys.data(), keys.size());
    if (!decrypted) return {};
    return out;
}

}  // namespace exchange
