// make_accounts FILE: writes an account table from standard input, UTF-8,
// one account a line with seven tab-separated fields: login code, password,
// name, address, postal address (may be empty), organisation code, outcome
// (1 an organisation, 2 the fund). Names and addresses are kept as given.
#include "identification/account_table.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_accounts FILE < accounts.tsv\n";
        return 2;
    }
    std::vector<identification::NewAccount> accounts;
    int n = 0;
    for (std::string line; std::getline(std::cin, line);) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        auto a = identification::parse_account_line(line);
        if (!a) {
            std::cerr << "make_accounts: line " << n << ": seven tab-separated fields are expected "
                      << "(login, password, name, address, postal address, code, outcome 1 or 2)\n";
            return 1;
        }
        accounts.push_back(*a);
    }
    try {
        identification::write_accounts(argv[1], accounts);
    } catch (const std::exception& e) {
        std::cerr << "make_accounts: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
