#include "session.h"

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

Session::Session(platform::Ui& ui, platform::Clock& clock, Folders f, const Edition& e)
    : platform::Session(ui, clock, f.program), edition(e), folders(std::move(f)) {}

}  // namespace startup
