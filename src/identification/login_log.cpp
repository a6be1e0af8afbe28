/*
 * Appends one line to the login log, encoding it before the file is opened so that a failed
 * conversion leaves the log untouched.
 */
#include "login_log.h"

#include "xbase/code_page.h"
#include "xbase/file_io.h"

#include <cstdio>

namespace identification {

bool write_log_line(const std::filesystem::path& folder, const platform::DateTime& when,
                    const platform::DateSettings& dates, const std::string& text) {
    auto line = xbase::encode(xbase::CodePage::cp1251, platform::date_time_text(when, dates) + text);
    if (!line) return false;
    *line += "\r\n";
    const auto existing = xbase::find_ignoring_case(folder / log_file_name);
    std::FILE* f = std::fopen((existing ? *existing : folder / log_file_name).c_str(), "ab");
    if (!f) return false;
    const bool written = std::fwrite(line->data(), 1, line->size(), f) == line->size();
    // Closing comes first so that the file is closed even after a short write, and a failed final
    // flush counts as failure.
    return std::fclose(f) == 0 && written;
}

}  // namespace identification
