#pragma once
#include <filesystem>
#include <stdexcept>

namespace tools {

// The database folder is already there; nothing was written.
class InstallExists : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The source tree's folder of report layouts (it may not exist).
std::filesystem::path default_layouts_folder();

// A demonstration installation under `dir`: the program folder pr_oms with
// the editions' configuration files and the report layouts found in
// `layouts`, and the database folder bd_oms with every table the editions
// require and a few register rows. Throws InstallExists when dir/bd_oms
// exists, so that a database is never overwritten.
void make_demo_install(const std::filesystem::path& dir,
                       const std::filesystem::path& layouts = default_layouts_folder());

}  // namespace tools
