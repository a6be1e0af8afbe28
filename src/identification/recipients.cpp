/*
 * Builds the nine options of a recipient group by joining the fixed codes with texts from the
 * settings file; a missing key fails the whole read instead of leaving an option blank.
 */
#include "recipients.h"

#include "startup/config.h"

namespace identification {

std::filesystem::path recipients_file(const std::filesystem::path& program_folder) {
    return program_folder / "recipients.conf";
}

std::vector<std::string> recipient_codes(const std::string& window) {
    // Row 7 differs: 64 is offered before the login, 55 in the later choice.
    return {"WW", "58", "56", "61", "60", "59", window == "kontr_lpu0" ? "55" : "64", "62", "01"};
}

std::vector<Recipient> read_recipients(const std::filesystem::path& program_folder, const std::string& window) {
    const auto file = recipients_file(program_folder);
    const auto settings = startup::read_settings(file);
    auto value = [&](int position, const char* what) {
        // Positions in keys count from 1: the second option's tool tip in kontr_lpu is
        // "kontr_lpu.2.tooltip", while its code is codes[1], "58".
        const std::string key = window + "." + std::to_string(position) + "." + what;
        auto it = settings.find(key);
        if (it == settings.end()) throw platform::FileError(file, false, "НЕТ ПАРАМЕТРА " + key);
        return it->second;
    };
    std::vector<Recipient> out;
    const auto codes = recipient_codes(window);
    for (int p = 1; p <= 9; ++p) {
        Recipient r{codes[p - 1], "", "", value(p, "tooltip")};
        // The first and last rows take built-in names, so their caption and name keys are not
        // looked up; their tool tips are still required.
        if (p == 1 || p == 9) {
            r.caption = r.name = p == 1 ? fund_recipient_name : other_recipient_name;
        } else {
            r.caption = value(p, "caption");
            r.name = value(p, "name");
        }
        out.push_back(r);
    }
    return out;
}

}  // namespace identification
