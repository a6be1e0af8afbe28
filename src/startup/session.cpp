#include "session.h"

#include "texts.h"

#include <cstdlib>

namespace startup {

Folders Folders::under(const std::filesystem::path& root) {
    return {root, root / "pr_oms", root / "bd_oms"};
}

Folders Folders::resolve() {
    if (const char* r = std::getenv("DXV_ROOT"); r && *r) return under(r);
#ifdef _WIN32
    return under("c:\\dxv");
#else
    const char* home = std::getenv("HOME");
    return under(std::filesystem::path(home && *home ? home : ".") / "dxv");
#endif
}

bool Session::open_window(const std::string& name) {
    if (!windows.knows(name)) {
        stop(texts::no_window + name);
        return false;
    }
    windows.open(name);
    return true;
}

bool Session::run_program(const std::string& name) {
    auto it = programs.find(name);
    if (it == programs.end()) {
        stop(texts::no_window + name);
        return false;
    }
    it->second(*this);
    return true;
}

Session::Session(platform::Ui& ui, platform::Clock& clock, Folders f, const Edition& e)
    : platform::Session(ui, clock, f.program), edition(e), folders(std::move(f)) {}

}  // namespace startup
