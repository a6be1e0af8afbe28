// The controls of form N-2 as data on the runner of form N-1: what each
// finds and the texts it leaves.
#include "form2_fixture.h"

#include "sections/form2_rules.h"

namespace {

using Names = std::vector<std::string>;

// The names of the checks of a set that fail on the working records.
Names failing(Form2& r, const std::vector<sections::Check>& checks) {
    // The run covers the working tables of all three sections. The names are copied into strings
    // while the run still exists, so the result does not depend on its lifetime.
    const sections::ControlRun run{{1, 2, 3}, checks};
    const std::vector<sections::Failure> failed = sections::failed_checks(*r.session, run);
    Names names;
    for (const sections::Failure& f : failed) names.push_back(f.check->name);
    return names;
}

// Each case fills a few cells and names the checks that must fail, so a check that is missing from
// the list is asserted to pass. Cells left out stay zero, and zero totals agree with zero parts.
TEST(Form2Controls, EachControlFindsItsFailureAndPassesItsSums) {
    struct Case {
        const char* what;
        // Amounts are in hundredths. In the agreeing case for rows 03 and 04, 350 is 3.50, which
        // equals 3.00 in row 04 plus 0.50 in row 10, and row 04 equals the 3.00 in row 09.
        Cents s1, s2, s3;
        // The lists differ only where the sets sum different rows of section 2. With 23.9 and 28.9
        // both 40.00, the screens' set balances, but the correction set leaves row 28 out, gets
        // 0.00 and reports N8. The order matters, as the vectors are compared element by element.
        Names current, correction;  // the screens' set, the correction screen's
    } cases[] = {
        {"all zero", {}, {}, {}, {}, {}},
        {"a hundredth in row 03", {{"str_03_3", 1}}, {}, {}, {"N1"}, {"N1"}},
        {"row 04 against 05, 07, 09", {{"str_05_3", 10000}}, {}, {}, {"N2"}, {"N2"}},
        {"rows 03 and 04 agreeing", {{"str_03_3", 350}, {"str_04_3", 300}, {"str_09_3", 300}, {"str_10_3", 50}}, {}, {}, {}, {}},
        {"printed row 12 is the cell of row 13", {{"str_17_3", 500}}, {}, {}, {"N3"}, {"N3"}},
        {"printed row 17 takes part in nothing", {{"str_12_3", 500}}, {}, {}, {}, {}},
        {"row 06 against printed row 14, not 15",
         {{"str_06_3", 700}, {"str_16_3", 700}, {"str_13_3", 700}}, {}, {}, {"N4"}, {"N4"}},
        {"row 06 and printed row 14 agreeing", {{"str_06_3", 700}, {"str_15_3", 700}, {"str_13_3", 700}}, {}, {}, {}, {}},
        {"the sub-rows count in row 18, not on the correction screen", {},
         {{"str_18_8", 300}, {"str_19_8", 300}, {"str_11c_8", 1}}, {}, {"N5"}, {}},
        {"row 28 counts in row 23, not on the correction screen", {},
         {{"str_23_9", 4000}, {"str_28_9", 4000}}, {}, {}, {"N8"}},
        {"sub-row 16b counts in row 23", {}, {{"str_23_8", 4000}, {"str_24_8", 4000}, {"str_16b_8", 5}}, {}, {"N7"}, {}},
        {"row 25 takes part in nothing", {}, {{"str_25_8", 99900}}, {}, {}, {}},
        {"row 30 in column 4", {}, {}, {{"str_30_4", 1}}, {"N10"}, {"N10"}},
        {"rows 31-33 in column 6", {}, {}, {{"str_33_6", 2}}, {"N12"}, {"N12"}},
        {"row 35 agreeing", {}, {}, {{"str_35_5", 300}, {"str_43_5", 300}}, {}, {}},
        {"row 35 in column 3", {}, {}, {{"str_36_3", 100}}, {"N13"}, {"N13"}},
        {"rows 29, 34 and 44 take part in nothing", {}, {}, {{"str_29_3", 1}, {"str_34_4", 2}, {"str_44_6", 3}}, {}, {}},
    };
    // A fresh report per case keeps cells from leaking into the next one. Both sets then read the
    // same records, so a difference between their results comes from the rules alone.
    for (const Case& c : cases) {
        Form2 r;
        r.set(1, c.s1);
        r.set(2, c.s2);
        r.set(3, c.s3);
        EXPECT_EQ(failing(r, sections::form2_rule_set()), c.current) << c.what;
        EXPECT_EQ(failing(r, sections::form2_correction_rule_set()), c.correction) << c.what;
    }
}

TEST(Form2Controls, TheFailureRecordsCarryTheTextsOfTheForm) {
    Form2 r;
    r.set(1, {{"str_03_3", 10000}, {"str_04_3", 9000}, {"str_05_3", 9000}, {"str_06_3", 500}});
    r.set(2, {{"str_23_8", 100}});
    r.set(3, {{"str_35_3", 200}, {"str_36_3", 250}});
    EXPECT_EQ(r.run_controls({{1, 2, 3}, sections::form2_rule_set()}), 4);
    const std::vector<std::string> texts = r.failures();
    // Stops the test here if the count is wrong, since the indexing below would otherwise run past
    // the end.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "Стр.03.3 =        100.00 не <> стр. 04.3+10.3 =          90.00 разн.=         10.00");
    // The text gives the printed row number: printed row 14 is the cell str_15_3.
    EXPECT_EQ(texts[1], "Стр.06.3 =           5.00 не <> стр.14.3 =           0.00 разн.=           5.00");
    // The length is taken from a QString because a Cyrillic letter takes two bytes in UTF-8, so
    // the size of the std::string would be larger than the number of characters.
    EXPECT_EQ(QString::fromStdString(texts[1]).size(), 79);
    EXPECT_EQ(texts[2], "Стр.23.8 =          1.00 не <> стр. 24.8+26.8+27.8+28.8 =           0.00 разн.=          1.00");
    const std::string last = "Стр.35.3 =          2.00 не <> стр. 36.3+37.3+38.3+39.3+40.3+41.3+42.3+43.3=           2.50 "
                             "разн.=         -0.50";
    // The difference is the total minus the sum of its parts, so it is negative when the parts
    // exceed the total: 2.00 - 2.50 = -0.50.
    EXPECT_EQ(texts[3], last);
    EXPECT_EQ(QString::fromStdString(last).size(), 112);
    const xbase::Record first = r.area(23).record(1);
    // The two values are kept as text, right-aligned to 14 characters: first the total, then the
    // sum it was compared with.
    EXPECT_EQ(first.text("zn_str_ekr"), "        100.00");
    EXPECT_EQ(first.text("zn_str_dbf"), "         90.00");
    // Despite its name, this field holds the organisation's code, not the name set in the fixture.
    EXPECT_EQ(xbase::trim(first.text("lpu_name")), "58");
    EXPECT_EQ(first.text("god_0") + first.text("kvart") + first.text("mes_0"), "20201 2 ");
    EXPECT_EQ(xbase::trim(first.text("str0")), "");

    // The correction screen names the rows it sums.
    Form2 c;
    // A separate report, so the error list holds this run's failure alone. Unlike the text for
    // 23.8 above, the expected one does not name row 28.
    c.set(2, {{"str_23_9", 100}});
    c.run_controls({{1, 2, 3}, sections::form2_correction_rule_set()});
    EXPECT_EQ(c.failures(),
              (std::vector<std::string>{"Стр.23.9 =          1.00 не <> стр. 24.9+26.9+27.9 =           0.00 разн.=          1.00"}));
}

// Section 1 runs section 3's controls as section 3's sheets run them.
TEST(Form2Controls, Section3sEightAreOneTableWithSection1s) {
    const auto& all = sections::form2_rule_set();
    const auto& three = sections::form2_section3_checks();
    // Sections 1 and 2 take the first eight places, and section 3's checks follow from index 8.
    // Both sizes are asserted first because the loop indexes up to 15 and 7.
    ASSERT_EQ(all.size(), 16u);
    ASSERT_EQ(three.size(), 8u);
    const char* const prefixes[] = {"Стр.30.3 =", "Стр.30.4 =", "Стр.30.5 =", "Стр.30.6 =",
                                    "Стр.35.3 =", "Стр.35.4 =", "Стр.35.5 =", "Стр.35.6 ="};
    // For example, i = 2 pairs section 3's check of 30.5 with entry 10 of the full set. Prefix,
    // middle and name must all match, so changing a text in just one of the tables fails here.
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(three[i].prefix, prefixes[i]);
        EXPECT_EQ(all[8 + i].prefix, three[i].prefix);
        EXPECT_EQ(all[8 + i].middle, three[i].middle);
        EXPECT_EQ(all[8 + i].name, three[i].name);
    }
    EXPECT_EQ(three[2].middle, " не <> стр. 31.5+32.5+33.5 = ");
    EXPECT_EQ(three[7].middle, " не <> стр. 36.6+37.6+38.6+39.6+40.6+41.6+42.6+43.6= ");
    // The correction set keeps the same order, so its last entry, index 15, is also the check of
    // 35.6.
    EXPECT_EQ(sections::form2_correction_rule_set()[15].middle, three[7].middle);
}

}  // namespace
