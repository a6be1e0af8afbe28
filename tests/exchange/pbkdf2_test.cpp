// The key derivation of AES members against OpenSSL's general routine.
#include "exchange/pbkdf2.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <random>
#include <string>
#include <vector>

namespace {

// A return of 1 is how OpenSSL reports success. A failed call is recorded and the test goes on
// with whatever the buffer holds.
std::vector<unsigned char> theirs(const std::string& password, const std::vector<unsigned char>& salt, int rounds,
                                  std::size_t length) {
    std::vector<unsigned char> out(length);
    EXPECT_EQ(PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), salt.data(), int(salt.size()), rounds, EVP_sha1(),
                                int(length), out.data()),
              1);
    return out;
}

// No length is passed on: the size given to the vector here is the number of bytes asked for, so
// it has to be set before the call.
std::vector<unsigned char> ours(const std::string& password, const std::vector<unsigned char>& salt, int rounds,
                                std::size_t length) {
    std::vector<unsigned char> out(length);
    exchange::pbkdf2_hmac_sha1(password, salt, rounds, out);
    return out;
}

}  // namespace

// Passwords shorter than a block, of a block and longer (hashed first),
// salts of every length the scheme uses and others, one round and many,
// outputs that end inside a digest and on its edge.
TEST(Pbkdf2, EqualsOpenSslsRoutineOnManyInputs) {
    // The seed is fixed, so a failing case comes back on the next run. Password and salt are drawn
    // in turn from this one generator, and a change to the lists shifts the inputs of all later
    // cases.
    std::mt19937 rng(20261227);
    auto bytes = [&](std::size_t n) {
        std::string s(n, '\0');
        for (char& c : s) c = char(rng());
        return s;
    };
    const std::size_t password_lengths[] = {0, 1, 4, 19, 20, 55, 63, 64, 65, 100, 200};
    // The derivation appends a 4-byte block number to the salt. With 51 bytes that makes 55, the
    // most that fits one 64-byte SHA-1 block beside the padding byte and the 8-byte length; 64
    // bytes spill into another.
    const std::size_t salt_lengths[] = {0, 8, 12, 16, 20, 51, 64};
    const int rounds[] = {1, 2, 3, 1000};
    const std::size_t out_lengths[] = {1, 19, 20, 21, 34, 40, 50, 66};
    int cases = 0;
    for (std::size_t p : password_lengths)
        for (std::size_t s : salt_lengths)
            for (int r : rounds) {
                // The lengths are taken in rotation instead of in a further loop. Four round
                // counts go into eight lengths twice, so a count meets two of them: 1 round gives
                // 1 and 34 bytes, 1000 rounds give 21 and 66.
                const std::size_t out = out_lengths[std::size_t(cases++) % std::size(out_lengths)];
                const std::string password = bytes(p);
                const std::string salt_text = bytes(s);
                const std::vector<unsigned char> salt(salt_text.begin(), salt_text.end());
                EXPECT_EQ(ours(password, salt, r, out), theirs(password, salt, r, out))
                    << "password " << p << ", salt " << s << ", rounds " << r << ", output " << out;
            }
}

// The published vectors of the derivation (RFC 6070).
TEST(Pbkdf2, GivesThePublishedVectors) {
    const std::vector<unsigned char> salt = {'s', 'a', 'l', 't'};
    const std::vector<unsigned char> one = {0x0c, 0x60, 0xc8, 0x0f, 0x96, 0x1f, 0x0e, 0x71, 0xf3, 0xa9,
                                            0xb5, 0x24, 0xaf, 0x60, 0x12, 0x06, 0x2f, 0xe0, 0x37, 0xa6};
    const std::vector<unsigned char> many = {0x4b, 0x00, 0x79, 0x01, 0xb7, 0x65, 0x48, 0x9a, 0xbe, 0xad,
                                             0x49, 0xd9, 0x26, 0xf7, 0x21, 0xd0, 0x65, 0xa4, 0x29, 0xc1};
    EXPECT_EQ(ours("password", salt, 1, 20), one);
    EXPECT_EQ(ours("password", salt, 4096, 20), many);
}

// The authentication code of a member: keys and data of many lengths.
TEST(Pbkdf2, TheCodeEqualsOpenSslsHmac) {
    std::mt19937 rng(7);
    // Keys of 65 and 130 bytes exceed the SHA-1 block of 64 and are hashed before use.
    for (std::size_t key_length : {0, 16, 32, 64, 65, 130})
        for (std::size_t data_length : {0, 1, 55, 56, 64, 1400}) {
            std::vector<unsigned char> key(key_length);
            std::string data(data_length, '\0');
            for (auto& k : key) k = static_cast<unsigned char>(rng());
            for (char& c : data) c = char(rng());
            // Room for the longest digest OpenSSL has; HMAC sets n to the 20 bytes of SHA-1, and
            // just those are compared.
            unsigned char theirs[EVP_MAX_MD_SIZE];
            unsigned int n = 0;
            HMAC(EVP_sha1(), key.data(), int(key.size()), reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                 theirs, &n);
            const auto ours = exchange::hmac_sha1(key, data);
            EXPECT_EQ(std::vector<unsigned char>(ours.begin(), ours.end()), std::vector<unsigned char>(theirs, theirs + n))
                << key_length << " " << data_length;
        }
}
