// The layers of src/ as the table of docs/architecture.md lists them, from
// the lowest floor up: a folder includes only the folders of the floors
// below its own, so no workstation folder includes another's header.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path project = PROJECT_DIR;

// Each folder of the table with its floor, counted from the table's first
// row; the folders of one row share a floor.
std::map<std::string, int> floors(const std::string& architecture) {
    std::ifstream in(project / architecture);
    std::map<std::string, int> found;
    const std::regex folder("`src/([a-z0-9_]+)/`");
    int floor = 0;
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("| ")) continue;
        bool any = false;
        for (std::sregex_iterator m(line.begin(), line.end(), folder), end; m != end; ++m) {
            found.emplace((*m)[1].str(), floor);
            any = true;
        }
        if (any) ++floor;
    }
    return found;
}

struct Include {
    fs::path file;
    int line;
    std::string text;
};

// The includes of the project's own headers: those that name a folder, or
// climb out of their own.
std::vector<std::pair<std::string, Include>> includes_of(const fs::path& folder) {
    std::vector<std::pair<std::string, Include>> out;
    const std::regex include(R"(^\s*#\s*include\s*["<]([^">]+)[">])");
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        int n = 0;
        for (std::string line; std::getline(in, line);) {
            ++n;
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string target = m[1].str();
            const auto slash = target.find('/');
            if (target.starts_with("..")) out.push_back({"..", {entry.path(), n, line}});
            else if (slash != std::string::npos && line.find('"') != std::string::npos)
                out.push_back({target.substr(0, slash), {entry.path(), n, line}});
        }
    }
    return out;
}

}  // namespace

TEST(IncludeFloors, EveryFolderOfSrcHasAFloor) {
    const auto floor = floors("docs/architecture.md");
    ASSERT_GE(floor.size(), 2u) << "the layer table of docs/architecture.md";
    for (const auto& entry : fs::directory_iterator(project / "src"))
        if (entry.is_directory()) {
            EXPECT_TRUE(floor.contains(entry.path().filename().string())) << entry.path() << " is in no row of the table";
        }
}

TEST(IncludeFloors, AFolderIncludesOnlyTheFloorsBelowIt) {
    const auto floor = floors("docs/architecture.md");
    std::set<std::string> seen;
    for (const auto& [folder, at] : floor) {
        const fs::path dir = project / "src" / folder;
        if (!fs::exists(dir)) continue;
        for (const auto& [target, include] : includes_of(dir)) {
            if (target == folder) continue;
            const auto to = floor.find(target);
            const bool below = to != floor.end() && to->second < at;
            EXPECT_TRUE(below) << include.file.lexically_relative(project).string() << ":" << include.line << ": "
                               << include.text
                               << (target == ".." ? "  (climbs out of its folder)"
                                   : to == floor.end() ? "  (a folder of no floor)"
                                   : to->second == at ? "  (a folder of the same floor)"
                                                      : "  (a floor above)");
            seen.insert(target);
        }
    }
    EXPECT_TRUE(seen.contains("xbase")) << "no include was read";
}
