#include "exchange/zip_package.h"

#include "exchange/report_tables.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using exchange::Encryption;
using exchange::ZipFault;

const std::vector<std::string> names = {"r_1_0.dbf", "r_2_0.dbf", "r_3_0.dbf"};

bool have_7z() { return std::system("command -v 7z >/dev/null") == 0; }

exchange::ZipRead read(const std::string& zip, const std::string& password = "demo") {
    return exchange::read_zip(zip, names, password, 1 << 20, exchange::Plain::refused);
}

// Both encryptions expand exactly the stored, deflate and bzip2 methods; a
// member of any other method is refused as such, not as damaged.
TEST(ZipRead, OnlyStoredDeflateAndBzip2AreExpandedUnderEitherEncryption) {
    if (!have_7z()) GTEST_FAIL() << "7z is installed by scripts/setup";
    struct Case {
        const char* method;
        bool expanded;
    } cases[] = {{"Copy", true}, {"Deflate", true}, {"BZip2", true}, {"LZMA", false}, {"PPMd", false}};
    Scratch scratch;
    const auto members = Report{}.members(scratch.dir);
    for (const char* encryption : {"AES256", "ZipCrypto"})
        for (const Case& c : cases) {
            const std::string zip = std::string(c.method) + "_" + encryption + ".zip";
            const std::string command = "cd " + scratch.dir.string() + " && 7z a -tzip -pdemo -mem=" + encryption +
                                        " -mm=" + c.method + " " + zip + " r_1_0.dbf r_2_0.dbf r_3_0.dbf >/dev/null";
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
            const auto r = read(bytes_of(scratch.dir / zip));
            if (c.expanded) {
                ASSERT_FALSE(r.fault) << zip;
                for (std::size_t k = 0; k < names.size(); ++k) EXPECT_EQ(r.members[k].bytes, members[k].bytes) << zip;
            } else {
                EXPECT_EQ(r.fault, ZipFault::unsupported_method) << zip;
                EXPECT_EQ(r.detail, "r_1_0.dbf") << zip;
            }
        }
}

// Every single-bit change to a member's data behind its encryption header
// says that member is damaged, never that the password is wrong.
TEST(ZipRead, AChangedBitBehindTheEncryptionHeaderIsADamagedMember) {
    struct Case {
        Encryption encryption;
        std::size_t header;  // the traditional check bytes; AES's salt and verifier
    } cases[] = {{Encryption::traditional, 12}, {Encryption::aes256, 18}};
    Scratch scratch;
    for (const Case& c : cases) {
        const fs::path file = scratch.dir / "p.zip";
        exchange::write_zip(file, Report{}.members(scratch.dir / "t"), c.encryption, "demo");
        const std::string zip = bytes_of(file);
        ASSERT_FALSE(read(zip).fault);
        const auto [start, size] = member_data(zip, "r_2_0.dbf");
        ASSERT_GT(size, c.header + 150);
        for (std::size_t k = 0; k < 150; ++k) {
            std::string changed = zip;
            const std::size_t at = start + c.header + k * (size - c.header) / 150;
            changed[at] = char(changed[at] ^ (1 << (k % 8)));
            const auto r = read(changed);
            EXPECT_EQ(r.fault, ZipFault::damaged) << int(c.encryption) << " byte " << at - start << " bit " << k % 8;
            EXPECT_EQ(r.detail, "r_2_0.dbf");
        }
    }
}

// The traditional encryption checks one byte of the password: a wrong one
// that passes it reads as a damaged member, and none is ever read.
TEST(ZipRead, AWrongTraditionalPasswordIsRefusedEvenWhenItPassesTheCheckByte) {
    Scratch scratch;
    const fs::path file = scratch.dir / "p.zip";
    exchange::write_zip(file, Report{}.members(scratch.dir / "t"), Encryption::traditional, "demo");
    const std::string zip = bytes_of(file);
    int passed_the_check = 0;
    // One password in 256 passes; among 3000 none does once in about 100 000 runs.
    for (int k = 0; k < 3000; ++k) {
        const auto r = read(zip, "w" + std::to_string(k));
        ASSERT_TRUE(r.fault == ZipFault::wrong_password || r.fault == ZipFault::damaged) << k;
        passed_the_check += r.fault == ZipFault::damaged;
    }
    EXPECT_GT(passed_the_check, 0);
}

}  // namespace
