#pragma once
#include "zip_package.h"

#include "startup/session.h"
#include "platform/press.h"

#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

// A path as a dialog or settings record holds it. One that begins with
// c:\dxv\ (any letter case), or with the installation folder itself, lies
// under the installation folder, and its components are spelt as the folders
// there spell them whatever the letter case; components that do not exist
// keep the spelling given.
std::filesystem::path resolved_path(const startup::Session& s, std::string_view stored);

// Whether `path` is `folder` or lies below it, links and ".." resolved.
bool inside(const std::filesystem::path& path, const std::filesystem::path& folder);

// The checked members of a package written into `folder` by the load's
// press as its extract, each in place of the spelling of its name that is
// there.
void write_extract(platform::Press& press, const std::filesystem::path& folder, const std::vector<Member>& members);

// The names that INP\ARX holds, listed once for a run that keeps many
// packages (on a thread of its own, while the run goes on to its first
// copy).
class KeptCopies {
public:
    explicit KeptCopies(const startup::Session& s);
    bool holds(const std::string& name);  // in any letter case
    void add(const std::filesystem::path& kept);

private:
    std::set<std::string>& names();
    std::future<std::set<std::string>> listing_;
    std::set<std::string> names_;  // in capitals
};

// A copy of a received package in INP\ARX under its own name, written by the
// load's press; a name that is there already gets the receive date and
// time, then _2, _3: nothing kept is ever replaced. A run's `kept` says which
// names are there, so that the folder is listed once for all its copies.
std::filesystem::path keep_received(platform::Press& press, const startup::Session& s, const std::string& bytes,
                                    const std::string& name, KeptCopies* kept = nullptr);

}  // namespace exchange
