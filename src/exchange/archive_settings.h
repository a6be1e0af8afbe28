#pragma once
#include "zip_package.h"

#include "startup/session.h"

#include <optional>
#include <string>

namespace exchange {

// The settings every site of a region shares: "archive.conf" in the program
// folder with `archive_password` (no blanks) and `archive_encryption`
// (aes256, the default, or traditional).
struct ArchiveSettings {
    std::string password;
    Encryption encryption = Encryption::aes256;
};

std::filesystem::path archive_settings_file(const startup::Session& s);
// Throws startup::ConfigError.
ArchiveSettings archive_settings(const startup::Session& s);
// The settings, or nullopt after a stop box naming the file.
std::optional<ArchiveSettings> archive_settings_or_stop(startup::Session& s);
// The start-up's check: false after that stop box.
bool check_archive_settings(startup::Session& s);

}  // namespace exchange
