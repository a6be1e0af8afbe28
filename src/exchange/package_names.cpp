/*
 * Builds the names of package files, takes received names apart and applies the receivers' rules
 * to them. bare_name comes first for a received file: it cuts the path down to the file name and
 * passes only three shapes, of 13, 14 and 15 characters. sender_of, payer_of and the rules read
 * codes at fixed positions and do not test the shape again, so they rely on a name that has passed
 * it. A rule answers nullopt for a name it takes, otherwise a message ready to be shown.
 */
#include "package_names.h"

#include "startup/app_state.h"
#include "xbase/code_page.h"
#include "xbase/text.h"

#include <algorithm>
#include <filesystem>

namespace exchange {
namespace {

const std::string fund_mark = "088";

bool one_of(const std::string& code, std::initializer_list<const char*> codes) {
    return std::any_of(codes.begin(), codes.end(), [&](const char* c) { return code == c; });
}

bool sends_to_insurer(std::string_view kod_fil) {
    return one_of(std::string(kod_fil), {"61", "60", "58", "62", "56", "59", "55"});
}

// Codes are two characters, whatever letters they hold: a name is cut,
// measured and read by characters.
std::string code(std::string_view c) { return xbase::utf8_substr(c, 0, 2); }

}  // namespace

// For the organisation "08" the insurer "60" gives OMS_60_08 and the fund gives OMS_088_08.
std::optional<std::string> lpu_package_name(std::string_view kod_fil, std::string_view kod0) {
    if (sends_to_insurer(kod_fil)) return "OMS_" + code(kod_fil) + "_" + code(kod0);
    if (kod_fil == startup::fund_code) return "OMS_" + fund_mark + "_" + code(kod0);
    return std::nullopt;
}

std::optional<std::string> smo_package_name(std::string_view kod_fil) {
    if (sends_to_insurer(kod_fil) || kod_fil == startup::fund_code) return "OMS_" + fund_mark + "_0" + code(kod_fil);
    return std::nullopt;
}

std::string at(std::string_view name, std::size_t position, std::size_t count) {
    // Position 0 must stop here: position - 1 is unsigned and would wrap to a huge offset.
    if (position == 0) return "";
    return xbase::utf8_substr(name, position - 1, count);
}

std::optional<std::string> bare_name(std::string_view path) {
    std::string s(path);
    // On a POSIX system only the forward slash separates path components, so without this a path
    // with backslashes would count as one long file name.
    std::replace(s.begin(), s.end(), '\\', '/');
    const std::string name = std::filesystem::path(s).filename().string();
    // The comparison minds case: oms_60_08.zip is no package name.
    if (!name.starts_with("OMS_") || !name.ends_with(".ZIP")) return std::nullopt;
    const bool fund = at(name, 5, 3) == fund_mark && at(name, 8, 1) == "_";
    const std::size_t length = xbase::utf8_length(name);
    // The lengths match OMS_60_08.ZIP (13), OMS_088_08.ZIP (14) and OMS_088_060.ZIP (15).
    const bool shaped = (length == 13 && at(name, 7, 1) == "_") || (length == 14 && fund) ||
                        (length == 15 && fund && at(name, 9, 1) == "0");
    return shaped ? std::optional<std::string>(name) : std::nullopt;
}

// The length alone tells where the sender stands: from character 8, 9 or 10. Any length other than
// 13 or 14 is read as the 15-character form.
std::string sender_of(std::string_view name) {
    const std::size_t length = xbase::utf8_length(name);
    if (length == 13) return at(name, 8, 2);
    if (length == 14) return at(name, 9, 2);
    return at(name, 10, 2);
}

std::string payer_of(std::string_view name) {
    return at(name, 5, 3) == fund_mark ? std::string(startup::fund_code) : at(name, 5, 2);
}

std::optional<std::string> rule_a(std::string_view name, std::string_view r, std::string_view o) {
    const bool fund = at(name, 5, 3) == fund_mark;
    if ((fund && at(name, 10, 2) == r) || (at(name, 5, 2) == r && at(name, 8, 2) == o) || (fund && at(name, 9, 2) != r) ||
        (at(name, 5, 2) != r && at(name, 8, 2) != o))
        return std::nullopt;
    return " эти файлы не от ЛПУ, (д.б. формат OMS_60_08.ZIP)" + std::string(name);
}

// The insurer "60" takes OMS_088_060.ZIP by characters 10-11 and OMS_60_10.ZIP by characters 5-6.
std::optional<std::string> rule_b(std::string_view name, std::string_view r) {
    const bool fund = at(name, 5, 3) == fund_mark;
    if ((fund && at(name, 10, 2) == r) || at(name, 5, 2) == r) return std::nullopt;
    if (fund) return " СМО не принимает данные типы файлов(д.б. формат OMS_088_060.ZIP) У ВАС : " + std::string(name);
    return " СМО не принимает данные типы файлов(д.б. формат OMS_60_10.ZIP) У ВАС :" + std::string(name) + "  КОД :" +
           std::string(r);
}

std::optional<std::string> rule_c(std::string_view name) {
    if (at(name, 5, 3) != fund_mark)
        return " ТФОМС от ЛПУ не принимает данные типы файлов(д.б. формат OMS_088_XX.ZIP)" + std::string(name);
    // Three characters are read, so OMS_088_08.ZIP gives "08." and matches no entry, while
    // OMS_088_060.ZIP gives "060" and is refused.
    if (one_of(at(name, 9, 3), {"061", "060", "058", "062", "056", "059", "055", "001"}))
        return " эти файлы от СМО, и принимать необходимо для СМО(д.б. формат OMS_088_XX.ZIP)" + std::string(name);
    return std::nullopt;
}

std::optional<std::string> rule_d(std::string_view name) {
    if (at(name, 5, 3) != fund_mark)
        return " ТФОМС от СМО не принимает данные типы файлов(д.б. формат OMS_088_XXX.ZIP)" + std::string(name);
    // The same codes as in rule_c with the opposite outcome: a name with the fund's mark is taken
    // by exactly one of the two rules. A change to one list needs the same change in the other.
    if (one_of(at(name, 9, 3), {"061", "060", "058", "062", "056", "059", "055", "001"})) return std::nullopt;
    return " эти файлы не от СМО, (д.б. формат OMS_088_XXX.ZIP)" + std::string(name);
}

std::optional<std::string> rule_of_second_fund_loader(std::string_view name) {
    if (at(name, 5, 3) != fund_mark)
        return " ТФОМС от СМО не принимает данные типы файлов(по коду ТФОМС)" + std::string(name);
    // This list has no "001", so OMS_088_001.ZIP passes here although rule_c refuses it.
    if (one_of(at(name, 9, 3), {"061", "060", "058", "062", "056", "059", "055"}))
        return " ТФОМС от СМО не принимает данные типы файлов(по кодам СМО)" + std::string(name);
    return std::nullopt;
}

std::optional<std::string> rule_own_to_fund(std::string_view name, std::string_view organisation) {
    // The dereference holds because lpu_package_name always has a name form for the fund's code.
    const std::string own = *lpu_package_name(startup::fund_code, organisation) + ".ZIP";
    if (name == own) return std::nullopt;
    return " эти файлы не от ЛПУ, (д.б. формат " + own + ")" + std::string(name);
}

}  // namespace exchange
