/*
 * Reads the archive password and encryption from the program folder's settings file, afresh at
 * each call. archive_settings validates and throws, while archive_settings_or_stop turns the
 * failure into an empty result for callers that work with boxes.
 */
#include "archive_settings.h"

#include "texts.h"

#include "startup/config.h"

namespace exchange {

std::filesystem::path archive_settings_file(const startup::Session& s) { return s.folders.program / "archive.conf"; }

ArchiveSettings archive_settings(const startup::Session& s) {
    const auto file = archive_settings_file(s);
    const auto settings = startup::read_settings(file);
    ArchiveSettings a;
    auto p = settings.find("archive_password");
    // The password itself is never put into a message.
    if (p == settings.end() || p->second.empty() || p->second.find_first_of(" \t") != std::string::npos)
        throw startup::ConfigError(file, false, "НЕТ ПАРАМЕТРА archive_password");
    a.password = p->second;
    // A missing archive_encryption keeps the default aes256, but a present one must match exactly:
    // "AES256" is refused.
    if (auto e = settings.find("archive_encryption"); e != settings.end()) {
        if (e->second == "traditional") a.encryption = Encryption::traditional;
        else if (e->second != "aes256") throw startup::ConfigError(file, false, "НЕВЕРНЫЙ ПАРАМЕТР archive_encryption = " + e->second);
    }
    return a;
}

std::optional<ArchiveSettings> archive_settings_or_stop(startup::Session& s) {
    std::optional<ArchiveSettings> a;
    // The assignment happens only if archive_settings returns, so a throw leaves the optional
    // empty.
    startup::read_or_stop(s, [&] { a = archive_settings(s); }, texts::no_archive_settings, texts::bad_archive_settings);
    return a;
}

bool check_archive_settings(startup::Session& s) { return archive_settings_or_stop(s).has_value(); }

}  // namespace exchange
