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

// Where a demonstration installation keeps the packages of its demo
// organisations: "packages" beside pr_oms and bd_oms.
std::filesystem::path demo_packages_folder(const std::filesystem::path& dir);

// A demonstration installation under `dir`: the program folder pr_oms with
// the editions' configuration files and the report layouts found in
// `layouts`, the database folder bd_oms with every table the editions
// require and a few register rows, and, with `current_work`, the work of
// the period the editions start on today: the demo organisations' packages
// for the demo insurers in demo_packages_folder, and the fund at work
// (make_fund_at_work). Throws InstallExists when dir/bd_oms exists, so that
// a database is never overwritten.
void make_demo_install(const std::filesystem::path& dir,
                       const std::filesystem::path& layouts = default_layouts_folder(), bool current_work = true);

}  // namespace tools
