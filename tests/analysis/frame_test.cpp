// What every analysis press shares: the statistics-file test, the presence
// checks of the norm families, the fields and types of the tables that come
// from outside, and the result table held exclusively; each refusal leaves
// the previous result as it was.
#include "analysis_fixture.h"

#include "analysis/frame.h"
#include "analysis/nr_summaries.h"
#include "analysis/volumes.h"
#include "xbase/error.h"

namespace {

const std::vector<Analyses::Nr> one_department = {{"01", "100", " ", "П", 1}};

// A finished press of "12" whose rows a refused one must keep.
std::vector<std::string> earlier_result(Analyses& f) {
    f.nr(one_department);
    f.app().dogcod_a = "01";
    analysis::norm_fulfilment(*f.session, "stat_f14_01");
    f.ui.clear();
    return f.nr_00();
}

}  // namespace

TEST(StatisticsTest, TheFourPathsAreTestedByTheirLettersAndFiles) {
    const std::string st = Analyses::st_path(), nr = Analyses::nr_path();
    const std::string reeterr = "c:\\dxv\\bd_oms\\import\\REETERR.DBF", per_lpu4 = "c:\\dxv\\bd_oms\\import\\PER_LPU4.DBF";
    struct Case {
        std::string st, nr, reeterr, per_lpu4, in;
        bool passes;
    } cases[] = {
        {st, nr, reeterr, per_lpu4, "", true},  // PER_LPU4 needs no file, IN no path
        {"c:\\dxv\\bd_oms\\import\\st2020.dbf", nr, reeterr, per_lpu4, "", false},  // "st" in lower case
        {st, "c:\\dxv\\bd_oms\\import\\nr2020.dbf", reeterr, per_lpu4, "", false},
        {st, nr, "c:\\dxv\\bd_oms\\import\\REETERR2.DBF", per_lpu4, "", false},      // no such file
        {st, nr, "c:\\dxv\\bd_oms\\import\\reeterr.dbf", per_lpu4, "", false},       // its letters in lower case
        {st, nr, reeterr, "c:\\dxv\\bd_oms\\import\\per_lpu4.dbf", "", false},
        {st, nr, reeterr, "", "", false},
        {"c:\\dxv\\bd_oms\\import\\NR2020.DBF", nr, reeterr, per_lpu4, "", false},   // no "ST" in the path
        {"", nr, reeterr, per_lpu4, "", false},
        {"c:\\dxv\\bd_oms\\import\\ST\\st2020.dbf", nr, reeterr, per_lpu4, "", true},  // a folder's capitals
        {st, "c:\\dxv\\bd_oms\\import\\NR_none.DBF", reeterr, per_lpu4, "", false},
    };
    for (const Case& c : cases) {
        Analyses f;
        f.st({});
        fs::create_directories(f.import() / "ST");
        fs::copy_file(f.import() / "ST2020.DBF", f.import() / "ST" / "st2020.dbf");
        const auto before = earlier_result(f);
        f.session->dates.century = false;
        f.paths(c.st, c.nr, c.reeterr, c.per_lpu4, c.in);
        const std::string what = c.st + " " + c.nr + " " + c.reeterr + " " + c.per_lpu4;
        EXPECT_EQ(analysis::statistics_test(*f.session, analysis::Family::nr_00), c.passes) << what;
        EXPECT_TRUE(f.session->dates.century);
        EXPECT_EQ(f.ui.msgs(), std::vector<std::string>{"Проводится загрузка NR*.DBF"});
        if (c.passes) {
            EXPECT_TRUE(f.ui.boxes().empty()) << what;
            continue;
        }
        ASSERT_EQ(f.ui.boxes().size(), 1u) << what;
        EXPECT_EQ(f.ui.boxes()[0].text,
                  "НЕПРАВИЛЬНО УКАЗАН ПУТЬ ФАЙЛА ДЛЯ ВВОДА ДАННЫХ-ST-NR-IN-REETERR(ВОЗМОЖНО ФАЙЛОВ НЕТ)");
        EXPECT_EQ(f.ui.boxes()[0].title, "ОШИБКА-ВВОДА ФАЙЛА");
        EXPECT_EQ(f.ui.boxes()[0].icon, platform::Icon::stop);
        // A press with these paths stops there and keeps the result.
        f.ui.clear();
        analysis::norm_fulfilment(*f.session, "stat_f14_01");
        EXPECT_EQ(f.nr_00(), before) << what;
        EXPECT_TRUE(f.ui.previews().empty());
        EXPECT_EQ(f.session->current_folder, f.folders.database);
    }
}

// The norm families test their result and reference tables first, in
// their order; the first missing one is named.
TEST(AnalysisStart, TheNormFamiliesNameTheirFirstMissingTable) {
    struct Case {
        analysis::Family family;
        std::vector<const char*> removed;
        const char* title;  // nullptr: the start goes on
    } cases[] = {
        {analysis::Family::nr_02, {"nr_02.dbf"}, "ВНИМАНИЕ !!!!  НЕТ файла : nr_02.dbf"},
        {analysis::Family::nr_01, {"nr_02.dbf"}, nullptr},
        {analysis::Family::nr_01, {"otdlpu.dbf", "lpu_norm.dbf"}, "ВНИМАНИЕ !!!!  НЕТ файла : otdlpu.dbf"},
        {analysis::Family::nr_01, {"lpu_norm.dbf"}, "ВНИМАНИЕ !!!!  НЕТ файла : lpu_norm.dbf"},
    };
    for (const Case& c : cases) {
        Analyses f;
        f.nr(one_department);
        for (const char* file : c.removed) fs::remove(f.stat() / file);
        EXPECT_EQ(analysis::start(*f.session, c.family, {}), c.title == nullptr) << (c.title ? c.title : "");
        if (!c.title) {
            EXPECT_TRUE(f.ui.boxes().empty());
            EXPECT_TRUE(fs::exists(f.stat() / "kod01_0.idx"));
            continue;
        }
        ASSERT_EQ(f.ui.boxes().size(), 1u);
        EXPECT_EQ(f.ui.boxes()[0].text, "НЕТ ОСНОВНОГО ФАЙЛА(ВВЕДИТЕ)");
        EXPECT_EQ(f.ui.boxes()[0].title, c.title);
        EXPECT_EQ(f.session->areas.table(133), nullptr);
    }
}

// A statistics file that lacks a field the press reads, or has it with
// another type, and a result table held elsewhere: a stop box naming the
// file and field, before the result is emptied.
TEST(AnalysisStart, OutsideTablesAreCheckedForTheFieldsTheyAreReadFor) {
    auto without = [](const char* name) {
        std::vector<xbase::FieldSpec> f = Analyses::nr_fields();
        f.erase(std::find_if(f.begin(), f.end(), [&](const xbase::FieldSpec& x) { return x.name == name; }));
        return f;
    };
    auto retyped = [](const char* name, xbase::FieldSpec to) {
        std::vector<xbase::FieldSpec> f = Analyses::nr_fields();
        *std::find_if(f.begin(), f.end(), [&](const xbase::FieldSpec& x) { return x.name == name; }) = to;
        return f;
    };
    struct Case {
        std::vector<xbase::FieldSpec> fields;
        const char* refusal;
    } cases[] = {
        {without("pr_ig"), "В ТАБЛИЦЕ NR2020.DBF НЕТ ПОЛЯ PR_IG"},
        {without("otd_type"), "В ТАБЛИЦЕ NR2020.DBF НЕТ ПОЛЯ OTD_TYPE"},
        {retyped("pr_all", {"pr_all", 'C', 12, 0}), "В ТАБЛИЦЕ NR2020.DBF НЕВЕРНЫЙ ТИП ПОЛЯ PR_ALL"},
        {retyped("otd_cod", {"otd_cod", 'C', 4, 0}), "В ТАБЛИЦЕ NR2020.DBF НЕВЕРНЫЙ ТИП ПОЛЯ OTD_COD"},
        {retyped("n3_end", {"n3_end", 'D', 8, 0}), "В ТАБЛИЦЕ NR2020.DBF НЕВЕРНЫЙ ТИП ПОЛЯ N3_END"},
    };
    for (const Case& c : cases) {
        Analyses f;
        const auto before = earlier_result(f);
        f.nr({}, c.fields);
        analysis::norm_fulfilment(*f.session, "stat_f14_01");
        EXPECT_EQ(f.stop_texts(), std::vector<std::string>{c.refusal});
        EXPECT_EQ(f.nr_00(), before) << c.refusal;
        EXPECT_TRUE(f.ui.previews().empty());
    }
    Analyses f;
    const auto before = earlier_result(f);
    auto held = xbase::Table::open(f.stat() / "nr_00.dbf", f.session->environment, {xbase::OpenMode::exclusive});
    EXPECT_THROW(analysis::norm_fulfilment(*f.session, "stat_f14_01"), xbase::Error);
    held.reset();
    EXPECT_EQ(f.nr_00(), before);
}

// On the window: the guard's stop box names the held table, and the
// statistics settings button opens the paths window over prom_izm.
TEST(AnalysisButtons, AHeldResultTableIsSaidAndTheSettingsButtonOpensThePaths) {
    Analyses f;
    f.nr(one_department);
    f.app().dogcod_a = "01";
    f.open_main();
    auto held = xbase::Table::open(f.stat() / "nr_00.dbf", f.session->environment, {xbase::OpenMode::exclusive});
    f.click("Command42");
    ASSERT_EQ(f.stop_texts().size(), 1u);
    EXPECT_NE(f.stop_texts()[0].find("nr_00.dbf"), std::string::npos) << f.stop_texts()[0];
    EXPECT_TRUE(f.ui.previews().empty());
    held.reset();
    f.ui.clear();
    f.click("Command42");
    EXPECT_EQ(f.ui.previews(), std::vector<std::string>{"stat_f14_01"});
    f.ui.clear();
    f.click("Command12");
    EXPECT_EQ(f.ui.opened(), std::vector<std::string>{"zagr_st_nr_tfoms"});
    EXPECT_EQ(f.session->areas.selected(), 16);
}
