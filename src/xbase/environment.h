#pragma once
#include "code_page.h"
#include "date.h"

#include <cstdint>
#include <filesystem>
#include <functional>

namespace xbase {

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
    // Test hooks: every write to a table file is counted; when positive, the
    // N-th write from now fails; a write to a file for which `write_fails`
    // says so fails.
    mutable std::uint64_t writes = 0;
    mutable int fail_at_write = 0;
    std::function<bool(const std::filesystem::path&)> write_fails;
};

Date system_date();

}  // namespace xbase
