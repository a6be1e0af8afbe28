#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

namespace platform {

// A file the program reads at its start or on request (a layout, a
// configuration file) that is missing or wrong.
class FileError : public std::runtime_error {
public:
    FileError(std::filesystem::path file, bool missing, const std::string& detail)
        : std::runtime_error(file.string() + ": " + detail), file(std::move(file)), missing(missing), detail(detail) {}
    std::filesystem::path file;
    bool missing;
    std::string detail;

    // The stop box text: `missing_text` or `broken_text`, the file, and for
    // a broken one what is wrong.
    std::string message(const char* missing_text, const char* broken_text) const {
        return std::string(missing ? missing_text : broken_text) + file.string() + (missing ? "" : "\n" + detail);
    }
};

}  // namespace platform
