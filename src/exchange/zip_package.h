#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace exchange {

// How the members of a written package are protected.
enum class Encryption { aes256, traditional, none };

struct Member {
    std::string name;   // stored under this name, without a folder
    std::string bytes;
};

// Writes a zip of the members to `file` through a new file renamed over the
// old one; nothing of a failed write remains. The password reaches only the
// library. Throws platform::FileError.
void write_zip(const std::filesystem::path& file, const std::vector<Member>& members, Encryption encryption,
               const std::string& password);

// Why a package could not be read.
enum class ZipFault { not_a_zip, wrong_password, member_with_folder, unexpected_member, missing_member, too_large,
                      damaged, not_encrypted, unsupported_method };

// Whether members without encryption are read: a received package is
// refused for one (the region's password is what tells its packages from
// any zip); the local archive copy has none.
enum class Plain { accepted, refused };

struct ZipRead {
    std::vector<Member> members;  // in the order of `expected`
    std::optional<ZipFault> fault;
    std::string detail;  // the member the fault concerns
};

// Reads the members named `expected` (letter case aside) from the zip held
// in `bytes`; encrypted members with the password (an AES member only once
// its authentication code is verified), plain members as `plain` says. Any
// other member, a member with a folder, a missing one and one over `limit`
// bytes uncompressed make a fault, as does a member compressed by a method
// that is not expanded; nothing is written anywhere.
ZipRead read_zip(const std::string& bytes, const std::vector<std::string>& expected, const std::string& password,
                 std::uint64_t limit, Plain plain);

}  // namespace exchange
