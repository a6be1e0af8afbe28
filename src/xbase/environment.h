#pragma once
#include "code_page.h"
#include "date.h"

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
};

Date system_date();

}  // namespace xbase
