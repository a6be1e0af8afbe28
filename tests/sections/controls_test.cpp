/*
 * Runs the section controls on small reports and compares which checks fail, what their records
 * say and which section the user is then told to correct. A Report takes its cells as hundredths;
 * run_controls compares sums of those cells by a rule set and leaves one text per failure, and
 * failed() turns the texts back into check names. The tables' current records supply the values
 * unless the cross values are asked from the first records, so table positions before a run
 * matter. The exit decision is tested apart, from a failure count and the sections' flags.
 */
#include "sections/controls.h"

#include "edition_fixture.h"

namespace {

using Cells = std::initializer_list<std::pair<const char*, std::int64_t>>;

// A report of three sections in areas 1 to 3, with cells set per section.
struct Report : Edition {
    Report() : Edition("pr_zor_eve") {
        app().kod0 = "01";
        for (int n : {1, 2, 3}) report(n, "WW");
    }
    // The names of the checks that failed, in the order of their records.
    std::vector<std::string> failed(const std::vector<sections::Check>& checks,
                                    sections::CrossValues cross = sections::CrossValues::current_records) {
        const int count = run_controls({{1, 2, 3}, checks, cross});
        EXPECT_EQ(count, int(failures().size()));
        std::vector<std::string> names;
        // A failure is recognised by its wording, the check's prefix at the start and its middle
        // further on. A record that matches no check adds no name, so the list comes out short and
        // the comparison fails.
        for (const std::string& text : failures())
            for (const sections::Check& c : checks)
                if (text.starts_with(c.prefix) && text.find(c.middle) != std::string::npos) {
                    names.push_back(c.name);
                    // One record gives one name at most, even if a later check of the set would
                    // match as well.
                    break;
                }
        return names;
    }
};

using Names = std::vector<std::string>;

TEST(Controls, RuleSetsAAndBFindTheirFailures) {
    struct Case {
        const char* what;
        Cells s1, s2, s3;
        Names a, b;
    } cases[] = {
        {"all zero", {}, {}, {}, {}, {}},
        {"a hundredth", {}, {{"str_10_8", 1}}, {}, {"S1", "X1"}, {"S1", "X1"}},
        {"0.1 + 0.2 = 0.3 exactly",
         {{"str_06_3", 30}, {"str_01_3", 30}},
         {{"str_10_8", 30}, {"str_11_8", 10}, {"str_12_8", 20}},
         {},
         {},
         {}},
        {"a sub-row counts in A only",
         {{"str_06_3", 500}, {"str_01_3", 500}},
         {{"str_10_8", 500}, {"str_11b_8", 500}},
         {},
         {},
         {"S1"}},
        {"row 20 inside row 15 in A, once in X1 in B",
         {{"str_06_3", 700}, {"str_01_3", 700}},
         {{"str_15_8", 700}, {"str_20_8", 700}},
         {},
         {},
         {"S3", "X1"}},
        {"row 31 inside row 26 in A, nowhere in B", {{"str_08_3", 400}}, {}, {{"str_26_8", 400}, {"str_31_8", 400}}, {},
         {"S6"}},
        {"rows 17 and 28 take part in nothing", {}, {{"str_17_8", 900}, {"str_17_9", 900}}, {{"str_28_8", 900}}, {}, {}},
        {"section 3 runs 21.8, 26.8, 21.9, 26.9", {}, {}, {{"str_21_9", 100}, {"str_26_8", 100}}, {"S6", "S7", "X2"},
         {"S6", "S7", "X2"}},
        {"09 equal to 08 passes", {{"str_08_3", 100}, {"str_09_3", 100}}, {}, {}, {}, {}},
        {"09 above 08", {{"str_08_3", 100}, {"str_09_3", 101}}, {}, {}, {"X2", "X4"}, {"X2", "X4"}},
        {"07 equal to 06 passes", {{"str_06_3", 100}, {"str_07_3", 100}}, {}, {}, {}, {}},
        {"07 above 06", {{"str_06_3", 100}, {"str_07_3", 101}}, {}, {}, {"X1", "X3", "X5"}, {"X1", "X3", "X5"}},
        {"01 + 04 + 01а - 01б against 06 + 07а - 07б - 07",
         {{"str_01_3", 100}, {"str_04_3", 50}, {"str_01a_3", 25}, {"str_01b_3", 75}, {"str_06_3", 100}},
         {{"str_10_8", 100}, {"str_11_8", 100}},
         {},
         {},
         {}},
    };
    for (const Case& c : cases) {
        // A new report for each case, since cells set by one case would otherwise still count in
        // the next.
        Report r;
        r.set(1, c.s1);
        r.set(2, c.s2);
        r.set(3, c.s3);
        EXPECT_EQ(r.failed(sections::rule_set_a()), c.a) << c.what;
        EXPECT_EQ(r.failed(sections::rule_set_b()), c.b) << c.what;
    }
}

TEST(Controls, FailureRecordsCarryTheTextsAndNumberTextsOfTheirChecks) {
    Report r;
    r.app().kod0 = "01";
    r.set(2, {{"str_10_8", 1234}});
    // The message gives this amount 12 places, too few for 12345678901.23 or for one decimal, so
    // it shows whole units. The record's own number field has 14 places and keeps the decimals.
    r.set(1, {{"str_01_3", 12345678901'23}});
    EXPECT_EQ(r.run_controls({{1, 2, 3}, sections::rule_set_a()}), 3);
    EXPECT_EQ(r.failures(), (Names{
                                "Стр.10.8 =         12.34 не <> стр. 11.8+12.8+13.8+14.8 =           0.00 разн.=         12.34",
                                "Стр.10.8+15.8=         12.34 не <> 06.3+07a.3-07b.3-07.3=          0.00 разн.=         12.34",
                                "Стр.01.3+04.3+01а_3-01б.3= 12345678901 не <> стр.06.3+07a.3-07b.3-07.3=        0.00 разн.= "
                                "12345678901",
                            }));
    const xbase::Record x3 = r.area(23).record(3);
    EXPECT_EQ(x3.text("zn_str_ekr"), "12345678901.23");
    EXPECT_EQ(x3.text("zn_str_dbf"), "          0.00");
    // The key parts run together: organisation "01", year "2020", then quarter and month, each "1"
    // padded to two places.
    EXPECT_EQ(x3.text("lpu_name") + x3.text("god_0") + x3.text("kvart") + x3.text("mes_0"), "0120201 1 ");
    EXPECT_EQ(x3.date("data_vvod"), (xbase::Date{2020, 2, 10}));
    EXPECT_EQ(xbase::trim(x3.text("str0")), "");

    // A second run starts from an empty table.
    EXPECT_EQ(r.run_controls({{1, 2, 3}, sections::rule_set_a()}), 3);
    EXPECT_EQ(r.area(23).record_count(), 3u);
}

TEST(Controls, CrossChecksReadTheFirstRecordsWhereTheUseSaysSo) {
    Report r;
    r.report(2, "WW", {{"str_10_8", 500}});  // a second section 2 record, current
    EXPECT_EQ(r.failed(sections::rule_set_a(), sections::CrossValues::current_records), (Names{"S1", "X1"}));
    // S1 adds up the current record even in this mode, so record 2 with its 5.00 must be current
    // before the run. X1 then reads record 1, finds zeros on both sides and passes, and the table
    // is left on record 1.
    r.area(2).go_bottom();
    EXPECT_EQ(r.failed(sections::rule_set_a(), sections::CrossValues::first_records), (Names{"S1"}));
    EXPECT_EQ(r.area(2).recno(), 1u);
}

TEST(Controls, MissingCellsAndEmptyTablesReadAsZero) {
    Report r;
    // Section 3 now has no record at all, so 21.8 + 26.8 counts as 0.00 against the 1.00 of row
    // 08.
    r.area(3).zap();
    r.set(1, {{"str_08_3", 100}});
    EXPECT_EQ(r.failed(sections::rule_set_b()), (Names{"X2"}));
    EXPECT_TRUE(r.failures()[0].starts_with("Стр.21.8+26.8=           0.00 не <> стр.08.3-09.3 =           1.00"));
}

// Section 3's flag wins over section 2's, and section 1 is named, with the count, when neither is
// set. With no failures the other flags do not matter.
TEST(Controls, TheDecisionNamesTheSectionToCorrect) {
    struct Case {
        int failures, razd2, razd3;
        const char* text;
    } cases[] = {
        {2, 0, 0, "НЕОБХОДИМО ИСПРАВИТЬ ОШИБКИ В РАЗДЕЛЕ 1         2"},
        {1, 1, 0, "НЕОБХОДИМО ИСПРАВИТЬ ОШИБКИ В РАЗДЕЛЕ 2"},
        {1, 1, 1, "НЕОБХОДИМО ИСПРАВИТЬ ОШИБКИ В РАЗДЕЛЕ 3"},
        {1, 0, 1, "НЕОБХОДИМО ИСПРАВИТЬ ОШИБКИ В РАЗДЕЛЕ 3"},
        {0, 1, 1, nullptr},
    };
    for (const Case& c : cases) {
        Report r;
        r.app().ohib_razd2 = c.razd2;
        r.app().ohib_razd3 = c.razd3;
        EXPECT_EQ(sections::controls_passed(*r.session, c.failures), c.text == nullptr);
        // The call sets section 1's flag both ways, to 1 on failure and back to 0, and leaves
        // section 2's flag as it was.
        EXPECT_EQ(r.app().ohib_razd1, c.text ? 1 : 0);
        EXPECT_EQ(r.app().ohib_razd2, c.razd2);
        if (!c.text) {
            EXPECT_TRUE(r.ui.boxes().empty());
            continue;
        }
        // An ASSERT, because the next line takes the first box and must not run on an empty list.
        ASSERT_EQ(r.ui.boxes().size(), 1u);
        const platform::MessageBox b = r.ui.boxes()[0];
        EXPECT_EQ(b.text, c.text);
        EXPECT_EQ(b.title, "ВНИМАНИЕ !!!!  ");
        EXPECT_EQ(b.icon, platform::Icon::stop);
        EXPECT_EQ(b.timeout_ms, 2000);
    }
}

}  // namespace
