// The picked organisation's accepted and paid volumes by insurer: the four
// buttons' detail rows, captions and rows after the walk over one ST file.
#include "analysis_fixture.h"

#include "analysis/volumes.h"

namespace {

// Every value field of a record holds k: r1 and n56 are 3k, r7 is 3k.
const std::vector<Analyses::St> records = {
    {"00", "58", "100", " ", 9, 3},  // the file's first record: the period of the closing rows
    {"01", "  ", "   ", " ", 1},     // out of the region, all blank
    {"01", "  ", "100", "В", 2},     {"01", "58", "100", " ", 3}, {"01", "58", "118", "В", 4},
    {"01", "58", "301", "Д", 5},     {"01", "62", "100", " ", 6},  // an insurer without a caption
    {"01", "62", "100", "Z", 7},     // a category of no sum
    {"02", "58", "100", " ", 8},
};

std::vector<std::string> press(analysis::VolumeButton b, const char* layout) {
    Analyses f;
    f.st(records);
    f.app().dogcod_a = "01";
    analysis::volumes(*f.session, b);
    EXPECT_EQ(f.ui.previews(), std::vector<std::string>{layout});
    EXPECT_TRUE(f.stop_texts().empty());
    EXPECT_TRUE(fs::exists(f.import() / "ST0.IDX"));
    return f.st_00();
}

const std::vector<std::string> details = {
    "|||||3|0|3|1|9",
    "|||100|В|6|0|6|2|9",
    "|58|ООО «СМК Надёжность»|100||9|0|9|3|9",
    "|58||118|В|12|0|12|4|9",
    "|58||301|Д|15|0|15|5|9",
    "|62||100||18|0|18|6|9",
    "|62||100|Z|21|0|21|7|9",
};

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(Volumes, AcceptedEveryRecordThenTheTotalsWithoutDentistry) {
    EXPECT_EQ(press(analysis::VolumeButton::accepted, "stat_f14_02"),
              joined(details, {"|| ИТОГО :|||30|0|0|0|3", "||||В|6|0|0|0|3", "||||Д|15|0|0|0|3"}));
}

TEST(Volumes, PaidEveryRecordTheOutOfRegionOneCaptionedThenThePaidTotals) {
    std::vector<std::string> rows = details;
    rows[0] = "||Иногородние граждане :|||3|0|3|1|9";
    EXPECT_EQ(press(analysis::VolumeButton::paid, "stat_f14_03"),
              joined(rows, {"|| ИТОГО :|||0|0|30|10|3", "||||В|0|0|6|2|3", "||||Д|0|0|15|5|3"}));
}

TEST(Volumes, AcceptedTotalsAreSixSummaryRowsWithDentistryApart) {
    EXPECT_EQ(press(analysis::VolumeButton::accepted_totals, "stat_f14_02-06"),
              (std::vector<std::string>{"01|| Стоматология :|||0|0|0|0|3", "01||||В|12|12|0|0|3", "01||||Д|0|0|0|0|3",
                                        "01|| ИТОГО :|||30|30|0|0|3", "01||||В|6|6|0|0|3", "01||||Д|15|15|0|0|3"}));
}

TEST(Volumes, PaidTotalsAreTheOutOfRegionRowsThenSixSummaryRows) {
    EXPECT_EQ(press(analysis::VolumeButton::paid_totals, "stat_f14_03-08"),
              (std::vector<std::string>{"||Иногородние граждане :|||3|0|3|1|9", "01|| Стоматология:|||0|0|0|0|3",
                                        "01||||В|0|0|12|4|3", "01||||Д|0|0|0|0|3", "01|| ИТОГО :|||0|0|30|10|3",
                                        "01||||В|0|0|6|2|3", "01||||Д|0|0|15|5|3"}));
}

// Nothing picked, or an empty file: only the closing rows, of zeros, and
// the report all the same; two presses leave the second's rows alone.
TEST(Volumes, WithoutRecordsOnlyTheClosingRowsOfZeros) {
    Analyses f;
    f.st({});
    analysis::volumes(*f.session, analysis::VolumeButton::accepted);
    analysis::volumes(*f.session, analysis::VolumeButton::accepted);
    EXPECT_EQ(f.st_00(), (std::vector<std::string>{"|| ИТОГО :|||0|0|0|0|0", "||||В|0|0|0|0|0", "||||Д|0|0|0|0|0"}));
    EXPECT_EQ(f.ui.previews().size(), 2u);
}

// The captions come from the program folder's smo_naim.conf, checked at
// the start.
TEST(Volumes, TheCaptionsFileIsCheckedAtStart) {
    Analyses f;
    for (const char* text : {"58 = \"ООО «Страховая медицинская компания Надёжность»\"\n", "580 = X\n"}) {
        write_file(analysis::insurer_captions_file(f.folders), text);
        EXPECT_THROW(analysis::read_insurer_captions(f.folders), startup::ConfigError) << text;
    }
    fs::remove(analysis::insurer_captions_file(f.folders));
    f.ui.clear();
    for (const auto& check : f.session->configuration_checks) check(*f.session);
    ASSERT_EQ(f.stop_texts().size(), 1u);
    EXPECT_NE(f.stop_texts()[0].find("smo_naim.conf"), std::string::npos);
}

// The region's paid totals walk the whole file, whatever organisation is
// picked: the out-of-region sum first, then dentistry and every other
// department by category; n4 is the pick.
TEST(Volumes, TheRegionsPaidTotalsAreSevenRowsOverTheWholeFile) {
    Analyses f;
    std::vector<Analyses::St> all = records;
    all.push_back({"03", "58", "   ", " ", 10});  // another insurer's blank department: the total alone
    all.push_back({"03", "  ", "118", "Z", 11});  // dentistry of no category: no row
    f.st(all);
    f.app().dogcod_a = "01";
    analysis::volumes(*f.session, analysis::VolumeButton::region_paid_totals);
    EXPECT_EQ(f.st_00(), (std::vector<std::string>{"01||Иногородние граждане :|||0|0|3|1|3",
                                                   "01|| Стоматология:|||0|0|0|0|3", "01||||В|0|0|12|4|3",
                                                   "01||||Д|0|0|0|0|3", "01|| ИТОГО :|||0|0|111|37|3",
                                                   "01||||В|0|0|6|2|3", "01||||Д|0|0|15|5|3"}));
    EXPECT_EQ(f.ui.previews(), std::vector<std::string>{"stat_f14_03"});
    EXPECT_EQ(f.app().dogcod_a, "01");
    EXPECT_EQ(f.ui.msgs().back(), "11");
    // A path that fails the test leaves the rows of the run before.
    const std::vector<std::string> before = f.st_00();
    f.ui.clear();
    f.paths("c:\\dxv\\bd_oms\\import\\st2020.dbf", f.nr_path(), "c:\\dxv\\bd_oms\\import\\REETERR.DBF", "PER_LPU4");
    analysis::volumes(*f.session, analysis::VolumeButton::region_paid_totals);
    EXPECT_EQ(f.ui.boxes().size(), 1u);
    EXPECT_EQ(f.st_00(), before);
}

TEST(Volumes, TheRegionsPaidTotalsOfAnEmptyFileAreSevenRowsOfZeros) {
    Analyses f;
    f.app().dogcod_a = "  ";
    analysis::volumes(*f.session, analysis::VolumeButton::region_paid_totals);
    EXPECT_EQ(f.st_00(), (std::vector<std::string>{"||Иногородние граждане :|||0|0|0|0|0", "|| Стоматология:|||0|0|0|0|0",
                                                   "||||В|0|0|0|0|0", "||||Д|0|0|0|0|0", "|| ИТОГО :|||0|0|0|0|0",
                                                   "||||В|0|0|0|0|0", "||||Д|0|0|0|0|0"}));
    EXPECT_EQ(f.session->variable("per1"), "Успешная обработка    !!!!!!   ");
}
