/*
 * Enters loaders and packers in the session's table of programs by name, beside the statistics
 * window and a start check.
 */
#include "programs.h"

#include "archive_settings.h"
#include "loaders.h"
#include "packers.h"
#include "statistics_paths.h"

namespace exchange {

void register_exchange(startup::Session& s) {
    // Each lambda copies its name, since it runs long after this loop.
    for (const std::string& name : loader_names())
        s.programs[name] = [name](startup::Session& session) { run_loader(session, name); };
    for (const std::string& name : packer_names())
        s.programs[name] = [name](startup::Session& session) { run_packer(session, name); };
    register_statistics_paths(s);
    s.configuration_checks.push_back(check_archive_settings);
}

}  // namespace exchange
