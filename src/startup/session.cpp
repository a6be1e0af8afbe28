/*
 * Finds the installation's folders and serves requests made by name: reading a variable, opening a
 * window, running a program. A name passes two gates in order. One missing from the list in
 * window_names.h throws std::logic_error; a listed one with nothing registered gets a stop box and
 * false. The payer check reads the recipient code from app, so that code must be set before it is
 * called.
 */
#include "session.h"

#include "texts.h"
#include "window_names.h"

#include "platform/guard.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace startup {

Folders Folders::under(const std::filesystem::path& root, const std::string& database) {
    return {root, root / "pr_oms", root / database};
}

Folders Folders::resolve(const std::string& database) {
    // An empty DXV_ROOT counts as unset. With DXV_ROOT=/srv/dxv and the default argument, the
    // database folder is /srv/dxv/bd_oms.
    if (const char* r = std::getenv("DXV_ROOT"); r && *r) return under(r, database);
#ifdef _WIN32
    return under("c:\\dxv", database);
#else
    const char* home = std::getenv("HOME");
    return under(std::filesystem::path(home && *home ? home : ".") / "dxv", database);
#endif
}

namespace {

// A name outside the one list is a fault of the program, not of the run.
void listed(const std::string& name) {
    if (!opened_by_name(name)) throw std::logic_error(texts::name_not_listed + name);
}

}  // namespace

std::optional<std::string> Session::variable(std::string_view name) const {
    // The run's own state wins: a report variable under a name that app.text answers is hidden by
    // it.
    if (auto text = app.text(name)) return text;
    if (auto it = report_variables.find(name); it != report_variables.end()) return it->second;
    return std::nullopt;
}

bool Session::open_window(const std::string& name, std::any handed) {
    listed(name);
    if (!windows.knows(name)) {
        stop(texts::no_window + name);
        return false;
    }
    windows.open(name, std::move(handed));
    return true;
}

bool Session::run_program(const std::string& name) {
    listed(name);
    auto it = programs.find(name);
    if (it == programs.end()) {
        stop(texts::no_window + name);
        return false;
    }
    // A program is a handler of its own: an error ends it, not its caller.
    return platform::guarded(ui, [&] { it->second(*this); });
}

std::optional<std::string> window_for_payer(Session& s, const std::string& fund_window,
                                            const std::string& insurer_window,
                                            const std::vector<std::string>& insurers) {
    const std::string& code = s.app.kod_fil;
    if (code == fund_code) return fund_window;
    if (std::find(insurers.begin(), insurers.end(), code) != insurers.end()) return insurer_window;
    s.ui.message_box({texts::wrong_payer, texts::wrong_payer_title, platform::Icon::stop});
    return std::nullopt;
}

// The base reads f.program before f is moved from, because bases are initialised ahead of members.
// The edition is held by reference and must outlive the session.
Session::Session(platform::Ui& ui, platform::Clock& clock, Folders f, const Edition& e)
    : platform::Session(ui, clock, f.program), edition(e), folders(std::move(f)) {}

}  // namespace startup
