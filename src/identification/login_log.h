#pragma once
#include "platform/clock.h"
#include "platform/date_texts.h"

#include <filesystem>
#include <string>

namespace identification {

inline constexpr const char* log_file_name = "EnterLg.log";
inline constexpr const char* log_start = " - Запуск программы";
inline constexpr const char* log_refused = " - Ошибочный пароль";

// Adds one line to the login log in `folder` (made when missing): the date
// and time as the run writes them, then `text`, in cp1251 and ending in CRLF.
// False when the log cannot be opened or written.
bool write_log_line(const std::filesystem::path& folder, const platform::DateTime& when,
                    const platform::DateSettings& dates, const std::string& text);

}  // namespace identification
