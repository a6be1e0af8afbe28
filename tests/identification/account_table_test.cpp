/*
 * Checks the account table on disk and the matching of a login and password against it. The
 * accounts are written with plain passwords into a scratch folder and read back from there, so
 * matching runs on stored digests and not on the values as given. Malformed rows then go to the
 * reader of the file, which throws, and to the parser of single tab-separated lines, which answers
 * a bad line with an empty result.
 */
#include "identification/account_table.h"

#include "xbase/scratch.h"

#include <gtest/gtest.h>

using namespace identification;

namespace {

// LPU001 stands twice with different passwords, so a match has to go on past the first row of that
// login. Codes p3 and P3 differ only in case, and the first name starts with a blank.
std::vector<Account> table(const Scratch& s) {
    write_accounts(s / "kontr_lpu.accounts",
                   {{"LPU001", "Pa55word0001", " Поликлиника № 1", "ул. Ленина, 1", "", "01", 1},
                    {"LPU101", "Pa55word0101", "Поликлиника № 1, филиал", "ул. Ленина, 3", "", "01", 1},
                    {"LPU003", "Pa55word0003", "Поликлиника № 3", "ул. Мира, 3", "", "p3", 1},
                    {"LPU004", "Pa55word0004", "Поликлиника „Профмедицина“", "ул. Мира, 33", "", "P3", 1},
                    {"CMO060", "Pa55word0060", "СК «Забота-Мед»", "ул. Пушкина, 60", "440008, а/я 60", "60", 1},
                    {"ТФОМС", "12345", "ТФОМС", "ул. Советская, 1", "", "WW", 2},
                    {"LPU001", "Pa55wordLATE", "Позднее", "", "", "99", 1}},
                   DigestCost::minimal);
    return read_accounts(s / "kontr_lpu.accounts");
}

}  // namespace

TEST(Accounts, MatchingIsExactAfterTrimming) {
    Scratch s;
    const auto accounts = table(s);
    struct Case {
        const char *login, *password, *code;  // nullptr: no match
    } cases[] = {
        {"LPU001", "Pa55word0001", "01"},     {"  LPU001 ", " Pa55word0001  ", "01"},
        {"LPU101", "Pa55word0101", "01"},     {"lpu001", "Pa55word0001", nullptr},
        {"LPU001", "pa55word0001", nullptr},  {"LPU001", "Pa55word0003", nullptr},
        {"LPU001", "Pa55word00011", nullptr}, {"", "Pa55word0001", nullptr},
        {"LPU001", "", nullptr},              {"LPU003", "Pa55word0003", "p3"},
        {"LPU004", "Pa55word0004", "P3"},     {"ТФОМС", "12345", "WW"},
        {"LPU001", "Pa55wordLATE", "99"},  // the later account of the same login, with its own password
    };
    for (const Case& c : cases) {
        auto a = match(accounts, c.login, c.password);
        if (!c.code) {
            EXPECT_FALSE(a) << c.login << " / " << c.password;
            continue;
        }
        ASSERT_TRUE(a) << c.login << " / " << c.password;
        EXPECT_EQ(a->code, c.code);
    }
    EXPECT_EQ(match(accounts, "LPU001", "Pa55word0001")->name, " Поликлиника № 1");  // kept as stored
    EXPECT_EQ(match(accounts, "ТФОМС", "12345")->outcome, 2);
    EXPECT_EQ(match(accounts, "CMO060", "Pa55word0060")->postal_address, "440008, а/я 60");
}

TEST(Accounts, TablesHoldDigestsOnlyAndBadOnesAreRefused) {
    Scratch s;
    table(s);
    const std::string text = read_file(s / "kontr_lpu.accounts");
    EXPECT_EQ(text.find("Pa55word"), std::string::npos);
    EXPECT_NE(text.find("$argon2"), std::string::npos);
    // A tab parts the fields of a row, so a login that holds one is refused at writing.
    EXPECT_THROW(write_accounts(s / "x.accounts", {{"A\tB", "p", "", "", "", "01", 1}}), std::runtime_error);

    // Seven fields as in a good row, but the second is plain text instead of a digest. The file
    // exists, hence missing is false, and rows are counted from 1.
    write_file(s / "broken.accounts", "LPU001\tplain-password\tname\taddr\t\t01\t1\n");
    try {
        read_accounts(s / "broken.accounts");
        ADD_FAILURE();
    } catch (const platform::FileError& e) {
        EXPECT_FALSE(e.missing);
        EXPECT_EQ(e.detail, "СТРОКА 1 НЕ ОПИСЫВАЕТ ПОЛЬЗОВАТЕЛЯ");
    }
    EXPECT_THROW(read_accounts(s / "none.accounts"), platform::FileError);
}

TEST(Accounts, ToolLinesHaveSevenFields) {
    auto a = parse_account_line("LPU001\tsecret\t Имя \t Адрес \t\t01\t1");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name, " Имя ");
    EXPECT_EQ(a->postal_address, "");
    EXPECT_EQ(a->outcome, 1);
    // In turn: six fields, outcome 3, an empty login, an empty password, an eighth field. An empty
    // postal address, as in the accepted line above, is no error.
    for (const char* bad : {"LPU001\tsecret\tname\taddr\t\t01", "LPU001\tsecret\tname\taddr\t\t01\t3",
                            "\tsecret\tname\taddr\t\t01\t1", "LPU001\t\tname\taddr\t\t01\t1",
                            "LPU001\tsecret\tname\taddr\t\t01\t1\textra"})
        EXPECT_FALSE(parse_account_line(bad)) << bad;
}
