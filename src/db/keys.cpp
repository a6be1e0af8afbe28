/*
 * Builds the search keys of the section tables and checks and steps back their periods. The key
 * functions nest, each putting one fixed-width part before the shorter key, in the order of the
 * index expressions in the header. The write functions fill the same fields of a table's current
 * record, so a record must be current before they are called.
 */
#include "keys.h"

#include "xbase/code_page.h"
#include "xbase/text.h"

namespace db {

std::string fixed(std::string_view text, std::size_t width) {
    // Widths count characters, as the code page stores them one byte each.
    std::string out = xbase::utf8_substr(text, 0, width);
    // The cut above keeps the length within width; without it this unsigned subtraction would wrap
    // round.
    out.append(width - xbase::utf8_length(out), ' ');
    return out;
}

std::string period_key(std::string_view god, std::string_view kvart, std::string_view mes) {
    return fixed(god, 4) + fixed(kvart, 2) + fixed(mes, 2);
}

std::string lpu_period_key(std::string_view lpu, std::string_view god, std::string_view kvart, std::string_view mes) {
    return fixed(lpu, 2) + period_key(god, kvart, mes);
}

std::string arx_key(std::string_view smo, std::string_view lpu, std::string_view god, std::string_view kvart,
                    std::string_view mes) {
    return fixed(smo, 2) + lpu_period_key(lpu, god, kvart, mes);
}

namespace {

// "1 " .. "12" as a number; 0 for anything else.
int small_number(std::string_view text, int largest) {
    // Both characters are required: "1" without its blank and "01" give 0, and so does "13" for a
    // month.
    if (text.size() != 2) return 0;
    int n = 0;
    if (text[0] >= '1' && text[0] <= '9' && text[1] == ' ') n = text[0] - '0';
    else if (text[0] == '1' && text[1] >= '0' && text[1] <= '9') n = 10 + text[1] - '0';
    return n <= largest ? n : 0;
}

std::string period_text(int n) { return n < 10 ? std::to_string(n) + " " : std::to_string(n); }

}  // namespace

bool well_formed_period(std::string_view god, std::string_view kvart, std::string_view mes) {
    if (god.size() != 4 || god.find_first_not_of("0123456789") != std::string_view::npos) return false;
    const int quarter = small_number(kvart, 4), month = small_number(mes, 12);
    // Months 1 to 3 give quarter 1 and 4 to 6 give 2: for April, (4 + 2) / 3 = 2.
    return quarter != 0 && month != 0 && (month + 2) / 3 == quarter;
}

std::optional<Period> previous_period(std::string_view god, std::string_view kvart, std::string_view mes) {
    if (!well_formed_period(god, kvart, mes)) return std::nullopt;
    const int month = small_number(mes, 12);
    if (month == 1) return std::nullopt;
    // This is the quarter rule applied to month - 1: April gives (4 + 1) / 3 = 1 and so "1 ", "3
    // ".
    return Period{std::string(god), period_text((month + 1) / 3), period_text(month - 1)};
}

void write_period(xbase::Table& t, const Period& p) {
    t.replace("god_0", p.god);
    t.replace("kvart", p.kvart);
    t.replace("mes_0", p.mes);
}

void write_key_fields(xbase::Table& t, const std::optional<std::string>& smo, std::string_view lpu, const Period& p) {
    // Without a payer the field is not touched, as the layouts of forms n2 and f14 have no smo
    // field.
    if (smo) t.replace("smo", *smo);
    t.replace("lpu_cod", lpu);
    write_period(t, p);
}

}  // namespace db
