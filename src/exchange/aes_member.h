#pragma once
#include <string>
#include <string_view>

namespace exchange {

enum class AesOutcome { opened, wrong_password, damaged };

struct AesOpened {
    AesOutcome outcome = AesOutcome::damaged;
    std::string data;  // the member's compressed bytes, once authenticated
};

// Opens the raw bytes of a member in the AES scheme of zip (salt, password
// verifier, ciphertext, 10-byte authentication code) with a key of
// `key_bits` (128, 192 or 256). The authentication code is compared before
// anything is decrypted, so a changed byte never reaches a table.
AesOpened open_aes_member(std::string_view raw, int key_bits, const std::string& password);

}  // namespace exchange
