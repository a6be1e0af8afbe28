#pragma once
#include <filesystem>
#include <string>
#include <vector>

// The packages that wait in the import folder, as the batch intake lists
// them: "oms_088_*.zip" in any letter case.
namespace fund {

struct ListedPackage {
    // The name as the listing gives it: its fixed parts "OMS_088_" and
    // ".ZIP" in capitals, what stands between them as on the disk.
    std::string listed;
    std::filesystem::path file;  // the file itself
};

// Every file of `folder` whose name matches "oms_088_*.zip" without regard
// to letter case, in the order the intake takes them: by the listed name
// in capitals (Cyrillic letters too), names that differ only in letter case
// in byte order.
std::vector<ListedPackage> list_packages(const std::filesystem::path& folder);

// The package name cut out of a listed name: from its "OMS_" up to and
// including its first ".ZIP".
std::string package_name(const std::string& listed);

}  // namespace fund
