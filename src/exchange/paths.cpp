/*
 * Turns stored path texts into real paths and puts package files into folders through a press.
 * resolved_path brings texts under the installation folder and leaves the spelling to found_below.
 * keep_received stores a package under a name not yet taken, asking either the disk or a
 * KeptCopies, whose listing is read on another thread and collected at its first use.
 */
#include "paths.h"

#include "xbase/file_io.h"
#include "xbase/text.h"

#include <cstdio>

namespace exchange {
namespace fs = std::filesystem;

namespace {

// `rest` below `root`, each component spelt as the folder holds it whatever
// the letter case; from the first component that does not exist on, as
// typed. A trailing separator stays.
fs::path found_below(const fs::path& root, const fs::path& rest, bool trailing) {
    // With OUT on the disk and no New in it, "out/New/a" gives OUT/New/a: after the first miss the
    // rest is appended without a look-up.
    fs::path at = root;
    bool found = true;
    for (const fs::path& part : rest) {
        if (part.empty()) continue;
        const auto match = found ? xbase::find_ignoring_case(at / part) : std::nullopt;
        found = match.has_value();
        at = found ? *match : at / part;
    }
    return trailing ? at / "" : at;
}

}  // namespace

// "C:\DXV\out\" becomes "out/" below the root, its trailing separator kept. A text under neither
// prefix comes back trimmed but otherwise as given.
fs::path resolved_path(const startup::Session& s, std::string_view stored) {
    std::string text = xbase::trim(std::string(stored));
    const std::string prefix = "c:\\dxv\\";
    if (text.size() >= prefix.size() && xbase::equal_ignoring_case(text.substr(0, prefix.size()), prefix)) {
        std::string rest = text.substr(prefix.size());
        // Where the platform's separator is "/", a backslash is an ordinary character and the text
        // would be one single component.
        for (char& c : rest)
            if (c == '\\') c = '/';
        return found_below(s.folders.root, rest, rest.ends_with('/'));
    }
    const fs::path path(text);
    const fs::path below = path.lexically_relative(s.folders.root);
    // An empty result means the paths cannot be related, "." is the root itself and a leading ".."
    // lies outside it; these are returned as typed. The test for empty must precede begin().
    if (path.is_absolute() && !below.empty() && below != "." && *below.begin() != "..")
        return found_below(s.folders.root, below, text.ends_with('/'));
    return path;
}

// Compares whole components, not text, so /data/base2 is not inside /data/base.
bool inside(const fs::path& path, const fs::path& folder) {
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    const fs::path f = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    auto pi = p.begin(), fi = f.begin();
    for (; fi != f.end(); ++fi, ++pi) {
        if (fi->empty()) continue;  // a trailing separator
        if (pi == p.end() || *pi != *fi) return false;
    }
    return true;
}

void write_extract(platform::Press& press, const fs::path& folder, const std::vector<Member>& members) {
    // A site whose folder went missing still loads; the folder reaches the
    // disk before the change's files are put into it.
    xbase::make_folders(folder);
    for (const Member& m : members) press.change().put_file(folder / m.name, m.bytes);
}

namespace {

fs::path kept_folder(const startup::Session& s) { return s.folders.database / "INP" / "ARX"; }

}  // namespace

// The folder is captured by value, so the thread does not touch the session. A folder that cannot
// be opened gives an empty set.
KeptCopies::KeptCopies(const startup::Session& s)
    : listing_(std::async(std::launch::async, [folder = kept_folder(s)] {
          std::set<std::string> names;
          std::error_code ec;
          for (const auto& e : fs::directory_iterator(folder, ec)) names.insert(xbase::ascii_capitals(e.path().filename().string()));
          return names;
      })) {}

// The first call waits for the thread; get() then leaves the future invalid, so later calls go
// straight to the set.
std::set<std::string>& KeptCopies::names() {
    if (listing_.valid()) names_ = listing_.get();
    return names_;
}

bool KeptCopies::holds(const std::string& name) { return names().contains(xbase::ascii_capitals(name)); }

// Going through names() collects the listing first; otherwise its later arrival would overwrite
// the name added here.
void KeptCopies::add(const fs::path& kept) { names().insert(xbase::ascii_capitals(kept.filename().string())); }

fs::path keep_received(platform::Press& press, const startup::Session& s, const std::string& bytes, const std::string& name,
                       KeptCopies* kept) {
    const fs::path folder = kept_folder(s);
    xbase::make_folders(folder);
    auto there = [&](const fs::path& p) {
        return kept ? kept->holds(p.filename().string()) : xbase::find_ignoring_case(p).has_value();
    };
    fs::path target = folder / name;
    if (there(target)) {
        const platform::DateTime t = s.clock.now();
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "_%04d%02d%02d_%02d%02d%02d", t.date.year, t.date.month, t.date.day, t.hour,
                      t.minute, t.second);
        // The last four characters are dropped as the extension: A.ZIP gives A_ with eight digits,
        // "_" and six digits, then the same with _2 if that is taken too.
        const std::string stem = name.substr(0, name.size() - 4) + stamp;
        target = folder / (stem + ".ZIP");
        for (int n = 2; there(target); ++n) target = folder / (stem + "_" + std::to_string(n) + ".ZIP");
    }
    // No spelling of the name is there: the look-up or the listing says so.
    press.change().put_new_file(target, bytes);
    // Recorded so that the next copy of the same run sees this name as taken.
    if (kept) kept->add(target);
    return target;
}

}  // namespace exchange
