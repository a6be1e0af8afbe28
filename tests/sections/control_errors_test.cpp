/*
 * Checks two text helpers against tables of cases: which notes count as information, and how an
 * amount is fitted into a fixed width.
 */
#include "sections/control_errors.h"

#include <gtest/gtest.h>

namespace {

// The match is anchored at the first character: "ИНФ" is long enough, "ИН" and "СПР" are too
// short, and a leading space already fails.
TEST(ControlErrors, InformationNotesAreThoseThatBeginWithTheirWord) {
    struct Case {
        const char* str0;
        bool information;
    } cases[] = {{"СПРАВКА", true}, {"СПРАВКА по строке 5", true}, {"ИНФ", true}, {"ИНФОРМАЦИЯ", true},
                 {"СПР", false},    {"ИН", false},                 {"", false},   {" СПРАВКА", false}};
    for (const Case& c : cases) EXPECT_EQ(sections::is_information_note(c.str0), c.information) << c.str0;
}

// Decimal(12345, 2) is 123.45. 123456789012.34 needs 15 places, so a width of 14 drops one
// decimal. A minus sign takes a place too, which turns fourteen negative digits into asterisks.
TEST(ControlErrors, NumberTextsKeepFewerDecimalsThenShowAsterisks) {
    using xbase::Decimal;
    struct Case {
        Decimal value;
        int width;
        const char* text;
    } cases[] = {
        {Decimal(12345, 2), 14, "        123.45"},
        {Decimal(-1, 2), 14, "         -0.01"},
        {Decimal(12345678901'23, 2), 14, "12345678901.23"},
        {Decimal(123456789012'34, 2), 14, "123456789012.3"},
        {Decimal(1234567890123'45, 2), 14, " 1234567890123"},
        {Decimal(-1234567890123'45, 2), 14, "-1234567890123"},
        {Decimal(12345678901234'00, 2), 14, "12345678901234"},
        {Decimal(-12345678901234'00, 2), 14, "**************"},
        {Decimal(1234567890'12, 2), 12, "1234567890.1"},
        {Decimal(12345678901'00, 2), 12, " 12345678901"},
    };
    for (const Case& c : cases) EXPECT_EQ(sections::number_text(c.value, c.width), c.text) << c.value.to_string();
}

}  // namespace
