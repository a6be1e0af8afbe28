#pragma once
#include "platform/file_error.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace identification {

// One account of an identification window. The password is held only as a
// salted slow digest.
struct Account {
    std::string login;
    std::string digest;
    std::string name, address, postal_address;
    std::string code;
    int outcome = 1;  // 1 an organisation, 2 the fund
};

// An account as an installer gives it, password in the clear.
struct NewAccount {
    std::string login, password, name, address, postal_address, code;
    int outcome = 1;
};

// How slow the digest is: `interactive` for real accounts; `minimal` where
// many tables are made at once and nothing is to be protected (tests, the
// demonstration installation).
enum class DigestCost { interactive, minimal };

// The account table of a window: "<window>.accounts" in the program folder,
// UTF-8, one account a line, its seven fields separated by tabs.
std::filesystem::path account_file(const std::filesystem::path& program_folder, const std::string& window);

// Throws platform::FileError when the file is missing or malformed.
std::vector<Account> read_accounts(const std::filesystem::path& file);

// Writes a table of `accounts`, replacing the file; throws std::runtime_error
// for an account no table can hold (a tab or line break in a field, an
// outcome other than 1 or 2).
void write_accounts(const std::filesystem::path& file, const std::vector<NewAccount>& accounts,
                    DigestCost cost = DigestCost::interactive);

// The first account whose login equals the typed one (blanks around both
// removed, letter case counted) and whose digest the typed password
// verifies. Empty texts match nothing.
std::optional<Account> match(const std::vector<Account>& accounts, std::string login, std::string password);

// One input line of the account tool: seven tab-separated fields (login,
// password, name, address, postal address, code, outcome); nullopt when
// malformed.
std::optional<NewAccount> parse_account_line(const std::string& line);

}  // namespace identification
