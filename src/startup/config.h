#pragma once
#include "session.h"

#include "texts.h"

#include "platform/file_error.h"

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace startup {

// A configuration file of the program folder that is missing or wrong.
using ConfigError = platform::FileError;

// "key = value" lines; a line that begins with "#" is a comment; a value in
// double quotes keeps its blanks. Throws ConfigError.
std::map<std::string, std::string> read_settings(const std::filesystem::path& file);

// The file of an edition's configuration: "<program>.conf".
std::filesystem::path edition_config_file(const Folders& f, const Edition& e);
// reporting_year, and for an edition with a fixed start the quarter and
// month. Throws ConfigError.
EditionConfig read_edition_config(const Folders& f, const Edition& e);

// The territorial fund's full name and postal address: fund_name and
// fund_postal_address of "fund.conf" in the program folder.
std::filesystem::path fund_config_file(const Folders& f);

// Runs `read`, which reads configuration files; a file missing or wrong
// stops with a box naming it (`missing` or `bad` before the file). False
// after such a box.
template <class Read>
bool read_or_stop(Session& s, Read&& read, const char* missing = texts::no_settings_file,
                  const char* bad = texts::bad_settings_file) {
    try {
        read();
        return true;
    } catch (const ConfigError& e) {
        s.stop(e.message(missing, bad));
        return false;
    }
}

// The configuration read into the session; false after a stop box naming
// the file.
bool load_configuration(Session& s);

}  // namespace startup
