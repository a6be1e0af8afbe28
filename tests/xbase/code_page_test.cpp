/*
 * Checks how text is compared, converted between UTF-8 and one-byte code pages, ordered,
 * capitalised and cut by characters. The tests share no state, so they can run in any order. A
 * conversion that can't be made gives an empty result instead of a throw, so a result of encode is
 * asserted before it is dereferenced. The collation test builds on encode: it turns a character
 * into its byte, and that byte is the index into the page's weights.
 */
#include "xbase/code_page.h"
#include "xbase/text.h"
#include "xbase/text_compare.h"

#include <gtest/gtest.h>

TEST(TextCompare, PrefixRuleAndExactEquality) {
    struct Case {
        const char *left, *right;
        bool prefix, exact;
    } cases[] = {
        {"WW", "W", true, false}, {"W", "WW", false, false}, {"58", "", true, false},
        {"", "  ", false, false}, {"WW", "WW", true, true},  {"WW ", "WW", true, false},
    };
    // The rule is one-sided: the right operand must begin the left one, so "WW" matches "W" but
    // "W" does not match "WW". Blanks count as characters in both comparisons.
    for (const Case& c : cases) {
        EXPECT_EQ(xbase::prefix_equal(c.left, c.right), c.prefix) << c.left << "|" << c.right;
        EXPECT_EQ(xbase::exact_equal(c.left, c.right), c.exact) << c.left << "|" << c.right;
    }
}

TEST(CodePage, CyrillicRoundTripsInBothRussianPages) {
    const std::string text = "Ёлка №5 – ЖЗИЙ жзий";
    for (auto page : {xbase::CodePage::cp1251}) {
        auto bytes = xbase::encode(page, text);
        ASSERT_TRUE(bytes);
        // One byte per character: utf8_length counts characters, not the two or three bytes a
        // Cyrillic letter or "№" takes in UTF-8.
        EXPECT_EQ(bytes->size(), xbase::utf8_length(text));
        EXPECT_EQ(xbase::decode(page, *bytes), text);
    }
    // The dash is left out here because cp866 has none; encode refuses the whole text over one
    // such character.
    auto dos = xbase::encode(xbase::CodePage::cp866, "Ёлка №5 ЖЗИЙ жзий");
    ASSERT_TRUE(dos);
    EXPECT_EQ(static_cast<unsigned char>((*dos)[0]), 0xF0);  // Ё in cp866
    EXPECT_EQ(xbase::decode(xbase::CodePage::cp866, *dos), "Ёлка №5 ЖЗИЙ жзий");
    EXPECT_FALSE(xbase::encode(xbase::CodePage::cp866, "–"));
    EXPECT_FALSE(xbase::encode(xbase::CodePage::cp1251, "\xff"));  // no UTF-8
}

TEST(CodePage, MarksChooseThePage) {
    using xbase::CodePage;
    // The second argument is the page to fall back on. Where a mark decides, the fallback differs
    // from the expected page; 0x00 and 0x7B decide nothing and give the fallback back.
    EXPECT_EQ(xbase::code_page_for_mark(0xC9, CodePage::cp866), CodePage::cp1251);
    EXPECT_EQ(xbase::code_page_for_mark(0x65, CodePage::cp1251), CodePage::cp866);
    EXPECT_EQ(xbase::code_page_for_mark(0x26, CodePage::cp1251), CodePage::cp866);
    EXPECT_EQ(xbase::code_page_for_mark(0x03, CodePage::cp1251), CodePage::cp1252);
    EXPECT_EQ(xbase::code_page_for_mark(0x01, CodePage::cp1251), CodePage::cp437);
    EXPECT_EQ(xbase::code_page_for_mark(0x00, CodePage::cp1251), CodePage::cp1251);
    EXPECT_EQ(xbase::code_page_for_mark(0x7B, CodePage::cp866), CodePage::cp866);
}

TEST(Collation, OneTotalOrderInEveryPage) {
    const char* ordered[] = {" ", "!", "-", "0", "9", "A", "a", "B", "Z", "z",
                             "А", "а", "Б", "Е", "е", "Ё", "ё", "Ж", "ж", "Я", "я"};
    for (auto page : {xbase::CodePage::cp1251, xbase::CodePage::cp866}) {
        const auto& w = xbase::collation_weights(page);
        // Below any weight, so that a first weight of 0 passes. The comparison is strict: no two
        // of these characters may share a weight.
        int previous = -1;
        for (const char* c : ordered) {
            auto b = xbase::encode(page, c);
            ASSERT_TRUE(b && b->size() == 1) << c;
            // Cyrillic bytes lie above 0x7F and would be negative indexes where char is signed.
            int weight = w[static_cast<unsigned char>((*b)[0])];
            EXPECT_GT(weight, previous) << c << " in " << xbase::code_page_name(page);
            previous = weight;
        }
    }
}

TEST(Capitals, FileNamesTakeLatinCapitalsAloneAndTextsEveryLetter) {
    struct Case {
        const char* text;
        const char* ascii;
        const char* by_characters;
    };
    const Case cases[] = {
        {"oms_088_p3.zip", "OMS_088_P3.ZIP", "OMS_088_P3.ZIP"},
        {"oms_088_а1.zip", "OMS_088_а1.ZIP", "OMS_088_А1.ZIP"},
        {"ёжик-Ё", "ёжик-Ё", "ЁЖИК-Ё"},
        {"ґїєўі", "ґїєўі", "ҐЇЄЎІ"},
        {"é ÿ ß", "é ÿ ß", "É Ÿ ß"},
        {"\xff\xd0", "\xff\xd0", "\xff\xd0"},  // no character: left as it is
        {"а\xd0я\xe2\x84", "а\xd0я\xe2\x84", "А\xd0Я\xe2\x84"},  // cut characters among letters
        {"\xf0\x9f\x98\x80а", "\xf0\x9f\x98\x80а", "\xf0\x9f\x98\x80А"},  // beyond the code pages
    };
    for (const Case& c : cases) {
        EXPECT_EQ(xbase::ascii_capitals(c.text), c.ascii) << c.text;
        EXPECT_EQ(xbase::capitals(c.text), c.by_characters) << c.text;
    }
}

// Codes and names are cut by characters: Latin, Cyrillic and mixed alike.
TEST(Utf8Substr, CutsByCharacters) {
    struct Case {
        const char* text;
        std::size_t first, count;
        const char* cut;
    } cases[] = {
        {"OMS_088_А1.ZIP", 8, 2, "А1"}, {"OMS_088_1а.ZIP", 8, 2, "1а"}, {"OMS_088_m1.ZIP", 8, 2, "m1"},
        {"ЖЖ", 0, 1, "Ж"},              {"ЖЖ", 1, 5, "Ж"},              {"ЖЖ", 2, 1, ""},
        {"ЖЖ", 5, 1, ""},               {"ёЁ1", 1, std::string::npos, "Ё1"}, {"", 0, 2, ""},
    };
    // Both numbers count characters from zero: in "OMS_088_А1.ZIP" two bytes from 8 would give "А"
    // alone, two characters give "А1". A start past the end gives an empty text, where
    // std::string::substr would throw.
    for (const Case& c : cases) EXPECT_EQ(xbase::utf8_substr(c.text, c.first, c.count), c.cut) << c.text << " " << c.first;
}
