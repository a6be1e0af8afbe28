#include "import_listing.h"

#include "xbase/text.h"

#include <algorithm>
#include <cctype>
#include <tuple>

namespace fund {
namespace {

const std::string head = "OMS_088_", tail = ".ZIP";

}  // namespace

std::vector<ListedPackage> list_packages(const std::filesystem::path& folder) {
    std::vector<ListedPackage> out;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() < head.size() + tail.size()) continue;
        if (!xbase::equal_ignoring_case(name.substr(0, head.size()), head) ||
            !xbase::equal_ignoring_case(name.substr(name.size() - tail.size()), tail))
            continue;
        std::error_code file;
        if (!it->is_regular_file(file)) continue;
        out.push_back({head + name.substr(head.size(), name.size() - head.size() - tail.size()) + tail, it->path()});
    }
    // Codes in capitals by characters: "а1" stands by "А1", before "Б2".
    std::sort(out.begin(), out.end(), [](const ListedPackage& a, const ListedPackage& b) {
        return std::make_tuple(xbase::capitals(a.listed), a.file.filename().string()) <
               std::make_tuple(xbase::capitals(b.listed), b.file.filename().string());
    });
    return out;
}

std::string package_name(const std::string& listed) {
    const std::size_t end = listed.find(tail, head.size());
    return listed.substr(0, end == std::string::npos ? listed.size() : end + tail.size());
}

}  // namespace fund
