// The norm analyses against lpu_norm: one organisation, every organisation
// with its breaks, and the region total, row by row over statistics files
// built to show their rules and the mended cases.
#include "analysis_fixture.h"

#include "analysis/norm_analyses.h"

namespace {

using analysis::NormAnalysis;

// v is norm; pr_all is 8v unless given.
const std::vector<Analyses::Nr> organisation_01 = {
    {"01", "050", "В", "П", 5},         // sorts before "100": never walked
    {"01", "100", " ", "П", 10},        // in the sums only
    {"01", "100", "В", "П", 6},         {"01", "100", "Д", "П", 4},
    {"01", "120", " ", "Н", 0},         // pr_all and norm zero: passed over
    {"01", "120", "Д", "Н", 2},         // not in the directory
    {"01", "121", "В", "Н", 1},         // not in the directory either: still named
    {"01", "301", " ", "П", 7, 7},      // the first hospital record writes the two blocks
    {"01", "301", "В", "П", 3, 9, 90},  // pr_all 90 against a norm of 100
    {"01", "301", "X", "П", 1},         // a category of no sum
    {"01", "401", " ", "П", 9, 5},      // a group of no sum
    {"02", "100", "В", "П", 9, 4},      // the next organisation: where the walk stops
};

const std::vector<Analyses::Norm> norms_01 = {
    {"01", "01 ", " ", "", 2000, "Городская больница № 1"},
    {"01", "01 ", "В", "", 900},
    {"01", "100", "В", "", 100},
    {"01", "1  ", " ", "", 300},
    {"01", "301", "В", "", 100},
    {"01", "3  ", "Д", "", 50},
};

}  // namespace

TEST(NormAnalysis, ThePickedOrganisationFromDepartment100WithItsBlocksAndForecasts) {
    Analyses f;
    f.nr(organisation_01);
    f.norms(norms_01);
    f.app().dogcod_a = "01";
    f.app().name_lpu_62 = "Выбранная в списке";
    analysis::norm_analysis(*f.session, NormAnalysis::picked);
    EXPECT_EQ(f.norm_rows("nr_01"), (std::vector<std::string>{
        "01|100|В|Взрослые|Поликлиника, общий прием|100.00|48.00|64.00|-36.00|48.00|9",
        "01||Д|Дети||0.00|32.00|42.67|42.67|0.00|9",
        "01|120|Д|Дети|  нет в справочнике|0.00|16.00|21.33|21.33|0.00|9",
        // The code decides: a second department missing from the directory keeps its heading.
        "01|121|В|Взрослые|  нет в справочнике|0.00|8.00|10.67|10.67|0.00|9",
        // The polyclinic and the day hospital, which it lacks, at the first hospital record.
        "01|||| ИТОГО :  по ПОЛИКЛИНИКЕ|300.00|80.00|106.67|-193.33|26.67|7",
        "01||В|Взрослые||0.00|56.00|74.67|74.67|0.00|7",
        "01||Д|Дети||0.00|48.00|64.00|64.00|0.00|7",
        "01|||| ИТОГО : по ДН.СТАЦИОНАРУ|0.00|0.00|0.00|0.00|0.00|7",
        "01||В|Взрослые||0.00|0.00|0.00|0.00|0.00|7",
        "01||Д|Дети||0.00|0.00|0.00|0.00|0.00|7",
        "01|301|В|Взрослые|Терапевтическое отделение|100.00|90.00|120.00|20.00|90.00|9",
        "01||X|||0.00|8.00|10.67|10.67|0.00|9",
        "01|401|||  нет в справочнике|0.00|72.00|96.00|96.00|0.00|5",
        // After the walk, with the period of the record where it stopped.
        "01|||| ИТОГО : по СТАЦИОНАРУ|0.00|56.00|74.67|74.67|0.00|4",
        "01||В|Взрослые||0.00|90.00|120.00|120.00|0.00|4",
        "01||Д|Дети||50.00|0.00|0.00|-50.00|0.00|4",
        "01|||| ИТОГО :|2000.00|136.00|181.33|-1818.67|6.80|4",
        "01||В|Взрослые||900.00|146.00|194.67|-705.33|16.22|4",
        "01||Д|Дети||0.00|48.00|64.00|64.00|0.00|4",
    }));
    EXPECT_EQ(f.ui.previews(), std::vector<std::string>{"stat_f14_04"});
    EXPECT_TRUE(f.stop_texts().empty());
    EXPECT_EQ(f.app().name_lpu_62, "Выбранная в списке");
    EXPECT_EQ(f.session->variable("kod0_a"), "01");
    EXPECT_EQ(f.session->variable("per1"), "Успешная обработка    !!!!!!   ");
    // The count of the organisation's records walked, from department "100" on.
    EXPECT_EQ(f.ui.msgs().back(), "10");
    for (int area : {132, 133, 134}) EXPECT_EQ(f.session->areas.table(area), nullptr) << area;
    EXPECT_NE(f.session->areas.table(135), nullptr);
    EXPECT_TRUE(fs::exists(f.stat() / "kod01_0.idx"));
    EXPECT_EQ(f.session->current_folder, f.folders.database);
}

// The last organisation of the file closes with the period of the file's
// first record; "по МО" names the organisation by its own norm row before
// it seeks it, and shows the count found before each record.
TEST(NormAnalysis, ThePickedOrganisationNamedByItsNormRowAndTheLastOneClosingWithTheFirstRecordsPeriod) {
    Analyses f;
    f.nr({{"01", "100", "В", "П", 1, 3}, {"02", "100", "В", "П", 2, 8}, {"02", "301", "В", "П", 3, 8}});
    f.norms({{"02", "02 ", " ", "", 10, "Детская поликлиника"}});
    f.app().dogcod_a = "02";
    analysis::norm_analysis(*f.session, NormAnalysis::picked_named);
    const std::vector<std::string> rows = f.norm_rows("nr_01");
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows[0], "02|100|В|Взрослые|Поликлиника, общий прием|0.00|16.00|21.33|21.33|0.00|8");
    EXPECT_EQ(rows[7], "02|301|В|Взрослые|Терапевтическое отделение|0.00|24.00|32.00|32.00|0.00|8");
    EXPECT_EQ(rows[11], "02|||| ИТОГО :|10.00|0.00|0.00|-10.00|0.00|3");
    EXPECT_EQ(rows[12], "02||В|Взрослые||0.00|40.00|53.33|53.33|0.00|3");
    EXPECT_EQ(f.app().name_lpu_62, "Детская поликлиника");
    EXPECT_EQ(f.ui.previews(), std::vector<std::string>{"stat_f14_05WW"});
    const std::vector<std::string> notices = f.ui.msgs();
    EXPECT_EQ(notices[notices.size() - 2], "Проводится формирование формы :кол-во найденных записей---->          0");
    EXPECT_EQ(notices.back(), "Проводится формирование формы :кол-во найденных записей---->          1");
    // Not found: named all the same, the result emptied, no report.
    for (const char* pick : {"03", "  "}) {
        f.ui.clear();
        f.app().dogcod_a = pick;
        analysis::norm_analysis(*f.session, NormAnalysis::picked_named);
        EXPECT_EQ(f.app().name_lpu_62, "  ?????? ");
        ASSERT_EQ(f.ui.boxes().size(), 1u);
        EXPECT_EQ(f.ui.boxes()[0].text, "НЕ НАЙДЕН ДАННЫЙ ЛПУ в NR");
        EXPECT_EQ(f.ui.boxes()[0].title, "ЗАПРОС НЕ ОБРАБОТАН !!!!");
        EXPECT_TRUE(f.norm_rows("nr_01").empty());
        EXPECT_TRUE(f.ui.previews().empty());
    }
}

namespace {

// A's first record sorts before "100" and its last is passed over; B begins
// with a blank-category record and with the department A ended with.
const std::vector<Analyses::Nr> organisations_a_b = {
    {"01", "050", "В", "П", 1},    {"01", "100", "В", "П", 2},    {"01", "301", "В", "П", 3, 7},
    {"01", "302", "В", "П", 0, 7}, {"02", "301", " ", "П", 4, 6}, {"02", "301", "В", "П", 5, 6},
};

const std::vector<std::string> rows_a_b = {
    "01|050|В|Взрослые|  нет в справочнике|0.00|8.00|10.67|10.67|0.00|9",
    "01|100|В|Взрослые|Поликлиника, общий прием|0.00|16.00|21.33|21.33|0.00|9",
    "01|||| ИТОГО :  по ПОЛИКЛИНИКЕ|0.00|0.00|0.00|0.00|0.00|7",
    "01||В|Взрослые||0.00|16.00|21.33|21.33|0.00|7",
    "01||Д|Дети||0.00|0.00|0.00|0.00|0.00|7",
    "01|||| ИТОГО : по ДН.СТАЦИОНАРУ|0.00|0.00|0.00|0.00|0.00|7",
    "01||В|Взрослые||0.00|0.00|0.00|0.00|0.00|7",
    "01||Д|Дети||0.00|0.00|0.00|0.00|0.00|7",
    "01|301|В|Взрослые|Терапевтическое отделение|0.00|24.00|32.00|32.00|0.00|7",
    // At the break, with the period of B's first record.
    "01|||| ИТОГО : по СТАЦИОНАРУ|0.00|0.00|0.00|0.00|0.00|6",
    "01||В|Взрослые||0.00|24.00|32.00|32.00|0.00|6",
    "01||Д|Дети||0.00|0.00|0.00|0.00|0.00|6",
    "01|||| ИТОГО :|100.00|0.00|0.00|-100.00|0.00|6",
    "01||В|Взрослые||0.00|40.00|53.33|53.33|0.00|6",
    "01||Д|Дети||0.00|0.00|0.00|0.00|0.00|6",
    "02|||| ИТОГО :  по ПОЛИКЛИНИКЕ|0.00|0.00|0.00|0.00|0.00|6",
    "02||В|Взрослые||0.00|0.00|0.00|0.00|0.00|6",
    "02||Д|Дети||0.00|0.00|0.00|0.00|0.00|6",
    "02|||| ИТОГО : по ДН.СТАЦИОНАРУ|0.00|0.00|0.00|0.00|0.00|6",
    "02||В|Взрослые||0.00|0.00|0.00|0.00|0.00|6",
    "02||Д|Дети||0.00|0.00|0.00|0.00|0.00|6",
    // The memory starts empty for every organisation.
    "02|301|В|Взрослые|Терапевтическое отделение|0.00|40.00|53.33|53.33|0.00|6",
    // At the end, with the period of the file's first record.
    "02|||| ИТОГО : по СТАЦИОНАРУ|0.00|32.00|42.67|42.67|0.00|9",
    "02||В|Взрослые||0.00|40.00|53.33|53.33|0.00|9",
    "02||Д|Дети||0.00|0.00|0.00|0.00|0.00|9",
    "02|||| ИТОГО :|0.00|32.00|42.67|42.67|0.00|9",
    "02||В|Взрослые||0.00|40.00|53.33|53.33|0.00|9",
    "02||Д|Дети||0.00|0.00|0.00|0.00|0.00|9",
};

const std::vector<Analyses::Norm> norms_a_b = {
    {"01", "01 ", " ", "", 100, "Больница А"},
    {"02", "02 ", " ", "x", 0, "Больница Б"},
    {"  ", "   ", " ", "a1", 1},
    {"  ", "   ", " ", "s3", 1000},
    {"  ", "   ", "В", "s3", 500},
};

}  // namespace

TEST(NormAnalysis, EveryOrganisationFromItsFirstRecordClosedAtEachBreakAndAtTheEnd) {
    struct Case {
        NormAnalysis analysis;
        const char* table;
        const char* layout;
    } cases[] = {
        {NormAnalysis::every_05, "nr_01", "stat_f14_05"},
        {NormAnalysis::every_05W, "nr_01", "stat_f14_05W"},
        {NormAnalysis::every_06, "nr_02", "stat_f14_06"},
    };
    for (const Case& c : cases) {
        Analyses f;
        f.nr(organisations_a_b);
        f.norms(norms_a_b);
        // №2 needs no nr_01.
        if (c.analysis == NormAnalysis::every_06) fs::remove(f.stat() / "nr_01.dbf");
        f.app().dogcod_a = "  ";
        analysis::norm_analysis(*f.session, c.analysis);
        EXPECT_EQ(f.norm_rows(c.table), rows_a_b) << c.layout;
        EXPECT_EQ(f.ui.previews(), std::vector<std::string>{c.layout});
        EXPECT_EQ(f.app().dogcod_a, "  ");
        EXPECT_EQ(f.app().name_lpu_62, "Больница Б");
        const std::vector<std::string> notices = f.ui.msgs();
        const std::string read = "Проводится формирование формы :кол-во прочитанных записей----> ";
        EXPECT_EQ(notices[1], read + "         1         0");
        EXPECT_EQ(notices[4], read + "         4         3");
        EXPECT_EQ(notices[5], read + "         5         0");
        EXPECT_EQ(notices.back(), read + "         6         1");
    }
}

TEST(NormAnalysis, TheAnalysesOfNr02NeedNr02AndTheOthersAndChangeNothingWithoutThem) {
    for (NormAnalysis a : {NormAnalysis::every_06, NormAnalysis::region}) {
        Analyses f;
        f.nr(organisations_a_b);
        fs::remove(f.stat() / "nr_02.dbf");
        analysis::norm_analysis(*f.session, a);
        ASSERT_EQ(f.ui.boxes().size(), 1u);
        EXPECT_EQ(f.ui.boxes()[0].text, "НЕТ ОСНОВНОГО ФАЙЛА(ВВЕДИТЕ)");
        EXPECT_EQ(f.ui.boxes()[0].title, "ВНИМАНИЕ !!!!  НЕТ файла : nr_02.dbf");
        EXPECT_TRUE(f.ui.previews().empty());
    }
}

// The region total follows the last organisation: the sums of the
// organisations' totals against the region's norms of lpu_norm, found in
// the region order that kod01_0.idx of stat then holds.
TEST(NormAnalysis, TheRegionTotalSumsTheOrganisationsAgainstTheRegionsNorms) {
    Analyses f;
    f.nr(organisations_a_b);
    f.norms(norms_a_b);
    analysis::norm_analysis(*f.session, NormAnalysis::region);
    std::vector<std::string> rows = f.norm_rows("nr_02");
    ASSERT_EQ(rows.size(), rows_a_b.size() + 3);
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.end() - 3), rows_a_b);
    EXPECT_EQ(std::vector<std::string>(rows.end() - 3, rows.end()), (std::vector<std::string>{
                                                                        "|||| ИТОГО ПО ВСЕМ МО:|1000.00|32.00|42.67|-957.33|3.20|9",
                                                                        "||В|Взрослые||500.00|80.00|106.67|-393.33|16.00|9",
                                                                        "||Д|Дети||0.00|0.00|0.00|0.00|0.00|9",
                                                                    }));
    // Each region sum is the sum of the organisations' totals of its category.
    const std::vector<std::string> pr_all = f.rows("nr_02", {"naim_otd", "kateg", "pr_all"});
    for (std::size_t c = 0; c < 3; ++c) {
        long long sum = 0;
        for (std::size_t r = 0; r + 3 < pr_all.size(); ++r)
            if (pr_all[r].rfind(" ИТОГО :|", 0) == 0) sum += std::stoll(pr_all[r + c].substr(pr_all[r + c].rfind('|') + 1));
        EXPECT_EQ(std::to_string(sum), pr_all[pr_all.size() - 3 + c].substr(pr_all[pr_all.size() - 3 + c].rfind('|') + 1));
    }
    EXPECT_EQ(f.ui.previews(), std::vector<std::string>{"stat_f14_06"});
    xbase::Table* norms = f.session->areas.table(135);
    ASSERT_NE(norms, nullptr);
    EXPECT_EQ(norms->index_expression(norms->order()).text(), "N4+OTD+KATEG+CODE_R");
    EXPECT_EQ(norms->index_file(norms->order()), f.stat() / "kod01_0.idx");
    EXPECT_FALSE(fs::exists(f.import() / "kod01_0.idx"));
    EXPECT_EQ(f.app().name_lpu_62, "Больница Б");
}

TEST(NormAnalysis, AnEmptyFileGivesTheRegionRowsAloneWithABlankPeriod) {
    Analyses f;
    f.norms(norms_a_b);
    analysis::norm_analysis(*f.session, NormAnalysis::region);
    EXPECT_EQ(f.norm_rows("nr_02"), (std::vector<std::string>{
                                        "|||| ИТОГО ПО ВСЕМ МО:|1000.00|0.00|0.00|-1000.00|0.00|0",
                                        "||В|Взрослые||500.00|0.00|0.00|-500.00|0.00|0",
                                        "||Д|Дети||0.00|0.00|0.00|0.00|0.00|0",
                                    }));
    f.session->areas.commit_all();
    auto t = xbase::Table::open(f.stat() / "nr_02.dbf", f.session->environment, {xbase::OpenMode::shared, true, false});
    for (const char* field : {"n2", "n3_start", "n3_end"}) EXPECT_EQ(xbase::trim_right(t->record(1).text(field)), "") << field;
}

// Each record's notice gives the records read and the organisation's found
// before it, each as STR(n, 10) writes it, past 9 and 99 as well.
TEST(NormAnalysis, EveryNoticeCountsAsSTRWritesIt) {
    std::vector<Analyses::Nr> records;
    std::vector<std::string> codes;
    for (int n = 0; n < 105; ++n) codes.push_back(std::to_string(100 + n));
    for (const std::string& c : codes) records.push_back({"01", c.c_str(), "В", "П", 1});
    for (int n = 0; n < 12; ++n) records.push_back({"02", codes[std::size_t(n)].c_str(), "В", "П", 1});
    Analyses f;
    f.nr(records);
    analysis::norm_analysis(*f.session, NormAnalysis::every_06);
    std::vector<std::string> notices;
    for (const std::string& m : f.ui.msgs())
        if (m.rfind("Проводится формирование формы", 0) == 0) notices.push_back(m);
    std::vector<std::string> expected;
    for (long long read = 1, found = 0; read <= 117; ++read, ++found) {
        if (read == 106) found = 0;
        expected.push_back("Проводится формирование формы :кол-во прочитанных записей----> " +
                           xbase::str(xbase::Decimal::integer(read), 10) + xbase::str(xbase::Decimal::integer(found), 10));
    }
    EXPECT_EQ(notices, expected);
}

// A record that is not a zero record closes the blocks before its own row,
// whatever it adds to: one of a group outside "1"-"3" closes the
// polyclinic's, one of the hospital the day hospital's as well, also under
// a category of no sum; a zero record closes nothing. Each block takes the
// period of the record that closes it, in nr_01 and nr_02 alike.
TEST(NormAnalysis, TheFirstRecordOutsideThePolyclinicClosesItsBlockWhateverItAddsTo) {
    using Rows = std::vector<std::string>;
    auto joined = [](std::initializer_list<Rows> parts) {
        Rows all;
        for (const Rows& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    auto block = [](const char* label, const char* adults, const char* n3_end) {
        const std::string e = std::string("|") + n3_end;
        return Rows{std::string("||") + label + "|0" + e, "|В||" + std::string(adults) + e, "|Д||0" + e};
    };
    const char* const polyclinic = " ИТОГО :  по ПОЛИКЛИНИКЕ";
    const char* const day_hospital = " ИТОГО : по ДН.СТАЦИОНАРУ";
    const char* const hospital = " ИТОГО : по СТАЦИОНАРУ";
    const Rows first_row = {"100|В|Поликлиника, общий прием|8|9"};
    const Rows last_row = {"302|В|Хирургическое отделение|24|7"};
    // After the walk, from the file's first record.
    const Rows closing = joined({block(hospital, "24", "9"), block(" ИТОГО :", "32", "9")});
    const Analyses::Nr first = {"01", "100", "В", "П", 1}, last = {"01", "302", "В", "О", 3, 7};
    struct Case {
        const char* what;
        std::vector<Analyses::Nr> records;
        Rows rows;
    } cases[] = {
        {"a record of a group of no sum", {first, {"01", "401", " ", "П", 2, 5}},
         joined({first_row, block(polyclinic, "8", "5"), {"401||  нет в справочнике|16|5"},
                 block(day_hospital, "0", "9"), block(hospital, "0", "9"), block(" ИТОГО :", "8", "9")})},
        {"a day-hospital record of a category of no sum", {first, {"01", "201", "X", "Н", 2, 5}, last},
         joined({first_row, block(polyclinic, "8", "5"), {"201|X|Дневной стационар при поликлинике|16|5"},
                 block(day_hospital, "0", "7"), last_row, closing})},
        {"a hospital record of a category of no sum", {first, {"01", "301", "X", "Н", 2, 5}, last},
         joined({first_row, block(polyclinic, "8", "5"), block(day_hospital, "0", "5"),
                 {"301|X|Терапевтическое отделение|16|5"}, last_row, closing})},
        {"a zero record of the day hospital", {first, {"01", "201", " ", "П", 0, 5}, last},
         joined({first_row, block(polyclinic, "8", "7"), block(day_hospital, "0", "7"), last_row, closing})},
    };
    for (const Case& c : cases)
        for (const auto& [press, table] : {std::pair(NormAnalysis::picked, "nr_01"), std::pair(NormAnalysis::every_06, "nr_02")}) {
            Analyses f;
            f.nr(c.records);
            f.app().dogcod_a = "01";
            analysis::norm_analysis(*f.session, press);
            EXPECT_EQ(f.rows(table, {"otd_cod", "kateg", "naim_otd", "pr_all", "n3_end"}), c.rows) << c.what << ", " << table;
        }
}
