/*
 * Finds a program below the installation folder with a search that ignores case and has the
 * session's UI start it with the given environment. A file not found or not started is told
 * through the session's stop, and the result is false.
 */
#include "outside_program.h"

#include "texts.h"

#include "xbase/file_io.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The path's components below the installation folder, "\" or "/" apart.
fs::path under(const fs::path& installation, std::string_view path) {
    // Empty components are skipped, so "\BIN//A.EXE" adds just BIN and A.EXE to the folder.
    fs::path p = installation;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find_first_of("\\/", start), path.size());
        if (end > start) p /= std::string(path.substr(start, end - start));
        start = end + 1;
    }
    return p;
}

std::optional<fs::path> existing(const fs::path& program) {
    std::error_code ec;
    if (auto found = xbase::find_ignoring_case(program); found && fs::is_regular_file(*found, ec)) return found;
#ifdef _WIN32
    // The name as given goes first; only then is "RUN" tried as "RUN.exe".
    if (auto found = xbase::find_ignoring_case(fs::path(program) += ".exe"); found && fs::is_regular_file(*found, ec))
        return found;
#endif
    return std::nullopt;
}

}  // namespace

bool run_outside_program(Session& s, const fs::path& installation, std::string_view path,
                         const std::map<std::string, std::string>& environment) {
    const fs::path program = under(installation, path);
    const auto found = existing(program);
    if (!found) {
        s.stop(texts::no_program + program.string());
        return false;
    }
    if (!s.ui.run_outside_program(*found, environment)) {
        s.stop(texts::program_not_started + found->string());
        return false;
    }
    return true;
}

}  // namespace platform
