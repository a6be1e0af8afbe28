#pragma once
#include "platform/file_error.h"

#include <filesystem>
#include <string>
#include <vector>

namespace identification {

// One option of a recipient group: the code it gives kod_fil, its caption,
// the name it gives naim_fil and its tool tip.
struct Recipient {
    std::string code, caption, name, tooltip;
};

inline constexpr const char* fund_recipient_name = "ТФОМС населения Заречной области";
inline constexpr const char* other_recipient_name = "Другая организация";

// The recipient configuration: "recipients.conf" in the program folder.
std::filesystem::path recipients_file(const std::filesystem::path& program_folder);

// The nine options of a window's group (`kontr_lpu` or `kontr_lpu0`):
// positions, codes and the rows of the fund and of another organisation are
// the program's; the insurers' captions and names and every tool tip come
// from the configuration ("<window>.<position>.caption", ".name",
// ".tooltip"). Throws platform::FileError.
std::vector<Recipient> read_recipients(const std::filesystem::path& program_folder, const std::string& window);

// The codes of a window's group in their order.
std::vector<std::string> recipient_codes(const std::string& window);

}  // namespace identification
