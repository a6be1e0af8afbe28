/*
 * Pins down the exact decimal numbers used for table fields: reading them from text, arithmetic,
 * and writing them back. A Decimal is a count of units and a scale, so Decimal(1250, 2) is 12.50.
 * The two readers differ in strictness, and so do the two writers: parse_stored_number and
 * format_field_number refuse what they cannot take whole, while val and str make do with a part of
 * it.
 */
#include "xbase/decimal.h"
#include "xbase/error.h"

#include <gtest/gtest.h>

using xbase::Decimal;

TEST(Decimal, StoredNumbersParse) {
    struct Case {
        const char* text;
        std::int64_t units;
        int scale;
    } cases[] = {
        {"           12.50", 1250, 2}, {"", 0, 0},        {"     ", 0, 0},          {"-0.5", -5, 1},
        {"1.5E+3", 1500, 0},          {"0.000", 0, 3},   {"9999999999999.99", 999999999999999, 2},
        {"1.234567890123460000", 123456789012346, 14},
    };
    for (const Case& c : cases) {
        auto v = xbase::parse_stored_number(c.text);
        ASSERT_TRUE(v) << c.text;
        EXPECT_EQ(*v, Decimal(c.units, c.scale)) << c.text;
    }
    // Text that is no number gives an empty result, whereas a number too large for 64-bit units
    // throws, as the twenty nines do below.
    EXPECT_FALSE(xbase::parse_stored_number("****"));
    EXPECT_FALSE(xbase::parse_stored_number("12a"));
    EXPECT_FALSE(xbase::parse_stored_number("1,5"));  // a comma is taken only where a box is typed
    // Readable as text elsewhere; only arithmetic refuses it.
    EXPECT_THROW(xbase::parse_stored_number("99999999999999999999"), xbase::Error);
}

// Leading blanks are skipped and reading stops at the first character that cannot continue the
// number, so "12 3" gives 12; with no number at the start the result is zero.
TEST(Decimal, ValTakesTheLeadingNumber) {
    struct Case {
        const char* text;
        Decimal value;
    } cases[] = {
        {"  -1abc", Decimal(-1, 0)}, {"", Decimal()},   {"x12", Decimal()}, {"3.", Decimal(3, 0)},
        {" .5", Decimal(5, 1)},      {"12 3", Decimal(12, 0)}, {"2020", Decimal(2020, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(xbase::val(c.text), c.value) << c.text;
}

TEST(Decimal, SumsAreExact) {
    EXPECT_EQ(Decimal(10, 2) + Decimal(20, 2), Decimal(30, 2));
    EXPECT_EQ(Decimal(1, 1) + Decimal(2, 1), Decimal(3, 1));
    EXPECT_EQ(Decimal(5, 1) - Decimal(50, 2), Decimal());
    // A half rounds away from zero on both sides: 0.125 becomes 0.13 and -0.125 becomes -0.13.
    // Division follows the same rule.
    EXPECT_EQ(Decimal(125, 3).rescaled(2), Decimal(13, 2));
    EXPECT_EQ(Decimal(-125, 3).rescaled(2), Decimal(-13, 2));
    EXPECT_EQ(Decimal::divide(Decimal(2, 0), Decimal(3, 0), 2), Decimal(67, 2));
    EXPECT_EQ(Decimal::divide(Decimal(-1, 0), Decimal(8, 0), 2), Decimal(-13, 2));
    EXPECT_THROW(Decimal::divide(Decimal(1, 0), Decimal(), 2), xbase::Error);
    // Overflow throws and does not wrap round to a negative sum.
    EXPECT_THROW(Decimal(INT64_MAX, 0) + Decimal(1, 0), xbase::Error);
}

TEST(Decimal, FieldFormatRefusesWhatDoesNotFit) {
    EXPECT_EQ(xbase::format_field_number(Decimal(999999999999999, 2), 16, 2), "9999999999999.99");
    EXPECT_EQ(xbase::format_field_number(Decimal(-5, 1), 16, 2), "           -0.50");
    EXPECT_EQ(xbase::format_field_number(Decimal(12345, 0), 5, 0), "12345");
    EXPECT_FALSE(xbase::format_field_number(Decimal(100000, 0), 5, 0));
    // Fourteen digits with ".00" need 17 characters. The field's decimals are not given up to make
    // room, as str would do.
    EXPECT_FALSE(xbase::format_field_number(Decimal(10000000000000, 0), 16, 2));
}

TEST(Decimal, StrFollowsTheXbaseTextRule) {
    // str gives up decimals, rounding, until the text fits: 123456.78 needs 9 characters, so width
    // 8 gets 123456.8, and 1234567.5 becomes 1234568 with a leading blank. Asterisks fill the
    // width only when the integer part with its sign is too long.
    struct Case {
        Decimal value;
        int width, decimals;
        const char* text;
    } cases[] = {
        {Decimal(123450, 2), 14, 2, "       1234.50"},
        {Decimal(12345678, 2), 8, 2, "123456.8"},   // one decimal less
        {Decimal(12345675, 1), 8, 2, " 1234568"},   // no decimals left
        {Decimal(123456789, 0), 8, 2, "********"},  // integer part does not fit
        {Decimal(-1234567, 0), 8, 2, "-1234567"},
        {Decimal(-12345678, 0), 8, 2, "********"},  // the sign counts
        {Decimal(5, 0), 10, 0, "         5"},
        {Decimal(-7, 2), 14, 2, "         -0.07"},
    };
    for (const Case& c : cases) EXPECT_EQ(xbase::str(c.value, c.width, c.decimals), c.text) << c.value.to_string();
}
