// The volume summaries of nr_00: the picked organisation's departments with
// the polyclinic split by type, and every organisation's blocks from "01"
// on with the grand total, the pick following the organisation walked.
#include "analysis_fixture.h"

#include "analysis/nr_summaries.h"

// Feeds small NR tables to volume_summary and all_volume_summary, then compares the nr_00 rows,
// the message boxes, the previewed layout and the organisation left as the pick. A record's figure
// k appears in the rows as k and 8k, followed by the period, so sums can be checked by hand. The
// single-organisation test runs its summary twice on one fixture, while the other tests start from
// their own. The helper fifteen spells out an organisation's block of rows for the walk over
// several organisations.
TEST(VolumeSummary, EveryShownRecordWithItsTypeAndThePolyclinicsSixRows) {
    Analyses f;
    f.nr({{"01", "100", " ", "П", 10}, {"01", "100", "В", "П", 6}, {"01", "100", "Д", "П", 4},
          {"01", "118", " ", "О", 3},  // the same as the next of its department: dropped
          {"01", "118", "В", "О", 3},  {"01", "120", " ", "Н", 0},  // all zero
          {"01", "120", "Д", "Н", 2},  {"01", "301", " ", "П", 7, 7}, {"01", "301", "В", "П", 1, 7},
          {"02", "100", " ", "П", 9, 4}});
    f.app().dogcod_a = "01";
    analysis::volume_summary(*f.session);
    // A dropped row still counts in the sums: the polyclinic total 13 is 10 of department 100 plus
    // 3 of the dropped 118 row, both of blank category, and В is 6 + 3 = 9. Categories are not
    // added to the total, so the closing 20 is 13 + 7. The polyclinic's rows show period 7, that
    // of the 301 records, not the 9 of the records they sum; the 4 of organisation "02" appears
    // nowhere.
    EXPECT_EQ(f.nr_00(), (std::vector<std::string>{
                             "01|100||Поликлиника, общий прием|П|10|80|9",
                             "01||В||П|6|48|9",
                             "01||Д||П|4|32|9",
                             "01|118|В|Стоматологическое отделение|О|3|24|9",
                             "01||Д||Н|2|16|9",
                             "01||| ИТОГО :  по ПОЛИКЛИНИКЕ|П|13|104|7",
                             "01||||П|10|80|7",
                             "01||||О|3|24|7",
                             "01||||Н|0|0|7",
                             "01||В||П|9|72|7",
                             "01||Д||П|6|48|7",
                             "01||| ИТОГО : по ДН.СТАЦИОНАРУ||0|0|7",
                             "01||В|||0|0|7",
                             "01||Д|||0|0|7",
                             "01|301||Терапевтическое отделение|П|7|56|7",
                             "01||В||П|1|8|7",
                             // After the walk, from its last record.
                             "01||| ИТОГО :  по СТАЦИОНАРУ||7|56|7",
                             "01||В|||1|8|7",
                             "01||Д|||0|0|7",
                             "01||| ИТОГО :||20|160|7",
                             "01||В|||10|80|7",
                             "01||Д|||6|48|7",
                         }));
    EXPECT_EQ(f.ui.previews(), std::vector<std::string>{"stat_f14_01W"});
    EXPECT_EQ(f.app().dogcod_a, "01");
    // Not found: the result emptied, no report.
    f.ui.clear();
    // The same fixture is used again on purpose: nr_00 still holds the 22 rows of the first run,
    // so finding it empty proves that the failed search clears it.
    f.app().dogcod_a = "  ";
    analysis::volume_summary(*f.session);
    ASSERT_EQ(f.ui.boxes().size(), 1u);
    EXPECT_EQ(f.ui.boxes()[0].text, "НЕ НАЙДЕН ДАННЫЙ ЛПУ в NR");
    EXPECT_TRUE(f.nr_00().empty());
}

namespace {

// Builds the expected block of one organisation. The sums argument must hold 15 entries, since it
// is indexed without a check, and each entry is a pair such as "5|40" that already contains the
// bar between its two columns.
std::vector<std::string> fifteen(const std::string& code, const std::string& name, const std::string& type,
                                 const std::vector<std::string>& sums, const std::string& period) {
    // The three arrays run in step by row index: 0 to 5 polyclinic, 6 to 8 day hospital, 9 to 11
    // hospital, 12 to 14 the whole organisation.
    const char* const labels[] = {" ИТОГО :  по ПОЛИКЛИНИКЕ", "", "", "", "", "", " ИТОГО : по ДН.СТАЦИОНАРУ", "", "",
                                  " ИТОГО :  по СТАЦИОНАРУ", "", "", " ИТОГО по ЛПУ:", "", ""};
    const char* const kateg[] = {"", "", "", "", "В", "Д", "", "В", "Д", "", "В", "Д", "", "В", "Д"};
    const char* const types[] = {"", "П", "О", "Н"};
    std::vector<std::string> rows;
    // Only row 0 carries the code, the name and the passed type; rows 1 to 3 take П, О and Н, and
    // the r < 4 test keeps the index inside the four types.
    for (std::size_t r = 0; r < 15; ++r)
        rows.push_back((r == 0 ? code + "|" + name : "|") + "||" + kateg[r] + "|" + labels[r] + "|" +
                       (r == 0 ? type : r < 4 ? types[r] : "") + "|" + sums[r] + "|" + period);
    return rows;
}

}  // namespace

// Organisation "00" stays out; "01" starts the walk at its first record
// whatever its department; "03", missing from the register copy, gets its
// first row alone under the marker, while all its sums count in the grand
// total.
TEST(AllVolumeSummary, EachRegisteredOrganisationsFifteenRowsAnUnregisteredOnesFirstThenTheGrandTotal) {
    Analyses f;
    // For "01" the polyclinic total is 2 + 3 = 5: the 1 of department 050 enters no sum. The 5 of
    // department 301 has category Д, so it shows in the Д rows while the hospital's total stays 0.
    f.nr({{"00", "100", " ", "П", 50},     {"01", "050", " ", "П", 1},     {"01", "100", " ", "П", 2},
          {"01", "100", "В", "П", 1},      {"01", "118", " ", "О", 3},     {"01", "201", " ", "П", 4},
          {"01", "301", "Д", "Н", 5, 7},   {"03", "100", " ", "Н", 6, 6},  {"58", "301", " ", "П", 7, 5}});
    // No record belongs to "02", so the rows below show that the earlier pick does not limit the
    // walk.
    f.app().dogcod_a = "02";
    analysis::all_volume_summary(*f.session);
    std::vector<std::string> expected =
        fifteen("01", "ГБУЗ «Городская поликлиника № 1»", "Н",
                {"5|40", "2|16", "3|24", "0|0", "1|8", "0|0", "4|32", "0|0", "0|0", "0|0", "0|0", "5|40", "9|72", "1|8",
                 "5|40"},
                "7");
    expected.push_back("03|  нет в справочнике МО||| ИТОГО :  по ПОЛИКЛИНИКЕ|Н|6|48|6");
    const auto rows_58 = fifteen("58", "ГБУЗ «Районная больница № 58»", "П",
                                 {"0|0", "0|0", "0|0", "0|0", "0|0", "0|0", "0|0", "0|0", "0|0", "7|56", "0|0", "0|0",
                                  "7|56", "0|0", "0|0"},
                                 "5");
    expected.insert(expected.end(), rows_58.begin(), rows_58.end());
    // The grand total 22 is 2 + 3 + 4 for "01", 6 for the unregistered "03" and 7 for "58".
    for (const char* row : {"|||| ИТОГО по ВСЕМ ЛПУ:||22|176|9", "|||В|||1|8|9", "|||Д|||5|40|9"})
        expected.push_back(row);
    EXPECT_EQ(f.nr_00_all(), expected);
    EXPECT_EQ(f.ui.previews(), std::vector<std::string>{"stat_f14_01-03"});
    EXPECT_EQ(f.app().dogcod_a, "58");
    EXPECT_EQ(f.app().name_lpu_62, "ГБУЗ «Районная больница № 58»");
    // The count runs on over every organisation from the first record walked.
    EXPECT_EQ(f.ui.msgs().back(), "8");
}

TEST(AllVolumeSummary, WithoutAnOrganisationFrom01OnNothingIsSummedAndThePickIs01) {
    Analyses f;
    // Both codes, "00" and blank, sort before "01", so the walk has no record to start from.
    f.nr({{"00", "100", " ", "П", 50}, {"  ", "100", " ", "П", 5}});
    f.app().dogcod_a = "58";
    analysis::all_volume_summary(*f.session);
    ASSERT_EQ(f.ui.boxes().size(), 1u);
    EXPECT_EQ(f.ui.boxes()[0].text, "НЕТ ДАННОГО ЛПУ в NR");
    EXPECT_EQ(f.ui.boxes()[0].title, "ЗАПРОС НЕ ОБРАБОТАН !!!!");
    EXPECT_TRUE(f.nr_00().empty());
    EXPECT_TRUE(f.ui.previews().empty());
    // The pick moves from "58" to "01" even though nothing was found.
    EXPECT_EQ(f.app().dogcod_a, "01");
}
