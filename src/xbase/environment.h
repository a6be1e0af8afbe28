#pragma once
#include "code_page.h"
#include "date.h"

#include <chrono>
#include <functional>
#include <string>

namespace xbase {

class Change;

// The switches of the run that change what the engine does. One object per
// run, owned by the Session; tables keep a pointer to it.
struct Environment {
    // A failed seek rests on the next key instead of at end of file.
    bool near = false;
    // Records marked as deleted stay visible to scans, seeks and copies.
    bool deleted_visible = true;
    // How a table with no known code-page mark is read.
    CodePage unmarked_code_page = CodePage::cp1251;
    // The date written as a table's last update; the system date when empty.
    std::function<Date()> today;
    // Benchmarks and tests only: a change holds nothing, and a press writes
    // as it would without one.
    bool changes_off = false;
    // How long the open of a table waits for a lock held elsewhere before it
    // refuses (the start: a killed run's table locks go after its folder's).
    std::chrono::milliseconds lock_patience{0};
    // Set when a change could not be put back: what to tell. Its journal
    // stays for the next start, and the run writes nothing more.
    std::string writes_stopped;
    std::function<void()> on_writes_stopped;
    // The change the tables hold their changes for. A copy of the
    // environment (a reader's) has none.
    struct OpenChange {
        Change* change = nullptr;
        OpenChange() = default;
        OpenChange(const OpenChange&) {}
        OpenChange& operator=(const OpenChange&) { return *this; }
    } open_change;
};

Date system_date();

}  // namespace xbase
