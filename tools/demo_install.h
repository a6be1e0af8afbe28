#pragma once
#include "startup/session.h"

#include <filesystem>
#include <optional>
#include <string_view>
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

// The configuration files of the editions: the date-derived ones for the
// current year; the fixed ones, `for_today`, for the period the date-derived
// ones start on today (the archive correction with its correction and view
// months around the system month), else as they were issued.
void write_edition_configs(const startup::Folders& folders, bool for_today);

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

// A site of each kind has an installation of its own, as real sites have:
// every table and setting of the region, configured for today, and the work
// of that kind of site alone. The organisation's has its reports of the
// month before the start period in its store, which the sheets carry from;
// the insurer's the demo organisations' packages for it (demo_packages_folder);
// the fund's the fund at work (make_fund_at_work); form 14-Ф's organisation
// has organisation 01's report of the start period in its store, and its
// fund an empty working set and organisation 02's package in
// demo_packages_folder. Throws InstallExists as make_demo_install does.
enum class DemoSite { organisation, insurer, fund, f14_organisation, f14_fund };
void make_demo_site(const std::filesystem::path& dir, DemoSite site,
                    const std::filesystem::path& layouts = default_layouts_folder());
// The site's name as scripts/run and the README give it ("lpu", "smo",
// "fund", "f14_lpu", "f14_fund"), and back.
const char* site_name(DemoSite site);
std::optional<DemoSite> site_named(std::string_view name);

}  // namespace tools
