/*
 * Stores the accounts of a login window in a tab-separated text file and checks typed credentials
 * against them. write_accounts turns each clear password into a libsodium Argon2 string,
 * read_accounts parses the file back into Account values, and match verifies a typed password
 * against those digests. parse_account_line splits the same seven columns but with a clear
 * password in the second, so its result can be handed to write_accounts.
 */
#include "account_table.h"

#include "xbase/file_io.h"
#include "xbase/text.h"

#include <sodium.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace identification {
namespace {

// sodium_init returns 1 when the library is already up, so only a negative value is a failure. The
// static keeps the first result: after a failure each later call throws again without a new
// attempt.
void ready() {
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw std::runtime_error("НЕ ЗАПУСКАЕТСЯ БИБЛИОТЕКА ПАРОЛЕЙ");
}

// Empty fields are kept, so a line has exactly one field more than it has tabs: seven fields mean
// six tabs, even where an address is blank.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (std::size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1) out.push_back(line.substr(at, tab - at));
    out.push_back(line.substr(at));
    return out;
}

bool holds_separator(const std::string& s) { return s.find_first_of("\t\r\n") != std::string::npos; }

}  // namespace

std::filesystem::path account_file(const std::filesystem::path& program_folder, const std::string& window) {
    return program_folder / (window + ".accounts");
}

std::vector<Account> read_accounts(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) throw platform::FileError(file, true, "НЕТ ТАКОГО ФАЙЛА");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw platform::FileError(file, false, "НЕ ЧИТАЕТСЯ");
    std::vector<Account> out;
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        // Skipped lines are counted too, so the number in the error is the line's place in the
        // file.
        ++n;
        // The file is read in binary, so a CRLF line still ends in CR here; left on, it would turn
        // the outcome "2" into "2\r" and fail the test below.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        auto f = split(line);
        // One bad line rejects the whole table. The prefix test also catches a clear password put
        // in the digest column.
        if (f.size() != 7 || (f[6] != "1" && f[6] != "2") || f[1].rfind("$argon2", 0) != 0)
            throw platform::FileError(file, false, "СТРОКА " + std::to_string(n) + " НЕ ОПИСЫВАЕТ ПОЛЬЗОВАТЕЛЯ");
        out.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6] == "2" ? 2 : 1});
    }
    // getline stops alike at the end of the file and on a read error; without this test a table
    // cut short would pass as complete.
    if (in.bad()) throw platform::FileError(file, false, "НЕ ЧИТАЕТСЯ");
    return out;
}

void write_accounts(const std::filesystem::path& file, const std::vector<NewAccount>& accounts, DigestCost cost) {
    ready();
    const unsigned long long ops = cost == DigestCost::minimal ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const std::size_t mem = cost == DigestCost::minimal ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    std::string out = "# login\tdigest\tname\taddress\tpostal address\tcode\toutcome\n";
    // The whole text is built before the file is touched, so a refused account leaves the existing
    // table as it was.
    for (const NewAccount& a : accounts) {
        for (const std::string* f : {&a.login, &a.password, &a.name, &a.address, &a.postal_address, &a.code})
            if (holds_separator(*f)) throw std::runtime_error("В ПОЛЕ ПОЛЬЗОВАТЕЛЯ ТАБУЛЯЦИЯ ИЛИ ПЕРЕВОД СТРОКИ");
        if (a.outcome != 1 && a.outcome != 2) throw std::runtime_error("ИСХОД ПОЛЬЗОВАТЕЛЯ: 1 ИЛИ 2");
        char digest[crypto_pwhash_STRBYTES];
        // The digest string carries its own salt and cost, so match needs neither, and equal
        // passwords give different digests.
        if (crypto_pwhash_str(digest, a.password.data(), a.password.size(), ops, mem) != 0)
            throw std::runtime_error("НЕ ХВАТАЕТ ПАМЯТИ ДЛЯ СВЕРТКИ ПАРОЛЯ");
        out += a.login + "\t" + digest + "\t" + a.name + "\t" + a.address + "\t" + a.postal_address + "\t" + a.code + "\t" +
               std::to_string(a.outcome) + "\n";
    }
    xbase::write_file_atomically(file, out, 0600);  // digests: for the owner's eyes only
}

std::optional<Account> match(const std::vector<Account>& accounts, std::string login, std::string password) {
    ready();
    auto strip = [](std::string s) {
        s = xbase::trim(std::move(s));
        return s;
    };
    login = strip(std::move(login));
    password = strip(std::move(password));
    // Tested after trimming, so a box holding just blanks matches nothing as well.
    if (login.empty() || password.empty()) return std::nullopt;
    // The slow verification runs only where the login is equal. A failed one does not end the
    // search: a later account with the same login is still tried.
    for (const Account& a : accounts)
        if (a.login == login &&
            crypto_pwhash_str_verify(a.digest.c_str(), password.data(), password.size()) == 0)
            return a;
    return std::nullopt;
}

std::optional<NewAccount> parse_account_line(const std::string& line) {
    auto f = split(line);
    if (f.size() != 7) return std::nullopt;
    // Login, password and code are required; the name and both addresses may be empty.
    if (f[0].empty() || f[1].empty() || f[5].empty() || (f[6] != "1" && f[6] != "2")) return std::nullopt;
    return NewAccount{f[0], f[1], f[2], f[3], f[4], f[5], f[6] == "2" ? 2 : 1};
}

}  // namespace identification
