/*
 * Reads the edition's settings file, and for editions with fund texts the fund's as well, into
 * s.config. read_settings turns a file into a map of keys and values; number and text_setting take
 * single values out of it and throw ConfigError for one that is absent or unfit.
 * load_configuration reads first and runs the session's checks afterwards, so a check sees a
 * filled configuration.
 */
#include "config.h"

#include "texts.h"

#include "db/keys.h"

#include <fstream>

namespace startup {
namespace {

// For a string of blanks alone find_last_not_of gives npos, and npos + 1 is 0, so the first erase
// already empties it.
std::string trim(std::string s) {
    const char* blanks = " \t\r";
    s.erase(s.find_last_not_of(blanks) + 1);
    s.erase(0, s.find_first_not_of(blanks));
    return s;
}

int number(const std::filesystem::path& file, const std::map<std::string, std::string>& s, const char* key, int lo, int hi) {
    auto it = s.find(key);
    if (it == s.end()) throw ConfigError(file, false, std::string("НЕТ ПАРАМЕТРА ") + key);
    const std::string& v = it->second;
    // At most four digits and nothing else, so stoi can neither throw nor overflow: -1 is refused
    // here, while 0013 passes as 13 and is left to the range test.
    if (v.empty() || v.size() > 4 || v.find_first_not_of("0123456789") != std::string::npos)
        throw ConfigError(file, false, std::string(key) + " is not a number: " + v);
    int n = std::stoi(v);
    if (n < lo || n > hi) throw ConfigError(file, false, std::string(key) + " out of range: " + v);
    return n;
}

}  // namespace

std::map<std::string, std::string> read_settings(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) throw ConfigError(file, true, "НЕТ ТАКОГО ФАЙЛА");
    std::ifstream in(file);
    if (!in) throw ConfigError(file, false, "НЕ ЧИТАЕТСЯ");
    std::map<std::string, std::string> out;
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank and comment lines count too, so the number in the message is the line's place in
        // the file.
        ++n;
        std::string l = trim(line);
        if (l.empty() || l[0] == '#') continue;
        if (l.empty()) continue;
        // The first sign divides, so a=b=c gives a the value b=c.
        auto eq = l.find('=');
        if (eq == std::string::npos) throw ConfigError(file, false, "В СТРОКЕ " + std::to_string(n) + " НЕТ \"=\"");
        std::string value = trim(l.substr(eq + 1));
        // A value in double quotes keeps its blanks.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        out[trim(l.substr(0, eq))] = value;
    }
    // getline ends the loop at the end of the file and on a read error alike; bad() tells them
    // apart.
    if (in.bad()) throw ConfigError(file, false, "НЕ ЧИТАЕТСЯ");
    return out;
}

std::filesystem::path edition_config_file(const Folders& f, const Edition& e) { return f.program / (e.program + ".conf"); }

EditionConfig read_edition_config(const Folders& f, const Edition& e) {
    const auto file = edition_config_file(f, e);
    const auto s = read_settings(file);
    EditionConfig c;
    c.settings = s;
    c.reporting_year = number(file, s, "reporting_year", 1900, 2999);
    // Under another period rule quarter and month may be absent from the file, and kvart and mes
    // keep their defaults.
    if (e.period_rule == PeriodRule::fixed) {
        int kvart = number(file, s, "quarter", 1, 4);
        int mes = number(file, s, "month", 1, 12);
        // Month 5 gives (5 - 1) / 3 + 1 = 2, so it is accepted only with quarter 2.
        if ((mes - 1) / 3 + 1 != kvart) throw ConfigError(file, false, "МЕСЯЦ НЕ ВХОДИТ В КВАРТАЛ");
        c.kvart = db::fixed(std::to_string(kvart), 2);
        c.mes = db::fixed(std::to_string(mes), 2);
    }
    return c;
}

std::filesystem::path fund_config_file(const Folders& f) { return f.program / "fund.conf"; }

namespace {

std::string text_setting(const std::filesystem::path& file, const std::map<std::string, std::string>& s, const char* key) {
    auto it = s.find(key);
    if (it == s.end() || it->second.empty()) throw ConfigError(file, false, std::string("НЕТ ПАРАМЕТРА ") + key);
    return it->second;
}

}  // namespace

bool load_configuration(Session& s) {
    const bool read = read_or_stop(s, [&s] {
        // Replaces the whole configuration, so the fund's texts have to be added after it.
        s.config = read_edition_config(s.folders, s.edition);
        if (s.edition.fund_texts) {
            const auto file = fund_config_file(s.folders);
            const auto fund = read_settings(file);
            s.config.fund_name = text_setting(file, fund, "fund_name");
            s.config.fund_address = text_setting(file, fund, "fund_postal_address");
        }
    });
    if (!read) return false;
    // The checks run in their stored order, and the first to fail ends the loading with false.
    for (const auto& check : s.configuration_checks)
        if (!check(s)) return false;
    return true;
}

}  // namespace startup
