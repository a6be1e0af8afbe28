// The NR summaries of the picked organisation: the norm fulfilment and the
// summary by department type, row by row over one statistics file that
// holds departments before "100", a dropped blank-category record, an
// all-zero one, a department the directory lacks, no day hospital, a
// category and a group that add to no sum, and another organisation after.
#include "analysis_fixture.h"

#include "analysis/nr_summaries.h"

namespace {

// v is norm; pr_all is 8v.
const std::vector<Analyses::Nr> organisation_01 = {
    {"01", "050", " ", "П", 5},       // sorts before "100": never walked
    {"01", "100", " ", "П", 10},      {"01", "100", "В", "П", 6},  {"01", "100", "Д", "П", 4},
    {"01", "118", " ", "О", 3},       // the same as the next of its department: dropped
    {"01", "118", "В", "О", 3},       {"01", "120", " ", "Н", 0},  // all zero
    {"01", "120", "Д", "Н", 2},       {"01", "301", " ", "П", 7, 7},
    {"01", "301", "X", "П", 1},       // a category of no sum
    {"01", "401", " ", "П", 9, 5},    // a group of no sum; equal to the next organisation's record
    {"02", "100", " ", "П", 9},
};

}  // namespace

TEST(NormFulfilment, DetailRowsByTheDepartmentRuleThenTheBlocksOfEachGroupAndTheOrganisation) {
    for (const char* layout : {"stat_f14_01", "stat_f14_01-KOR"}) {
        Analyses f;
        f.nr(organisation_01);
        f.app().dogcod_a = "01";
        analysis::norm_fulfilment(*f.session, layout);
        EXPECT_EQ(f.nr_00(), (std::vector<std::string>{
                                 "01|100||Поликлиника, общий прием||10|80|9",
                                 "01||В|||6|48|9",
                                 "01||Д|||4|32|9",
                                 "01|118|В|Стоматологическое отделение||3|24|9",
                                 "01||Д|||2|16|9",
                                 // The polyclinic and the day hospital, which it lacks, at its first hospital record.
                                 "01||| ИТОГО :  по ПОЛИКЛИНИКЕ||13|104|7",
                                 "01||В|||9|72|7",
                                 "01||Д|||6|48|7",
                                 "01||| ИТОГО : по ДН.СТАЦИОНАРУ||0|0|7",
                                 "01||В|||0|0|7",
                                 "01||Д|||0|0|7",
                                 "01|301||Терапевтическое отделение||7|56|7",
                                 "01||X|||1|8|9",
                                 "01|401||  нет в справочнике||9|72|5",
                                 // After the walk, from its last record.
                                 "01||| ИТОГО :  по СТАЦИОНАРУ||7|56|5",
                                 "01||В|||0|0|5",
                                 "01||Д|||0|0|5",
                                 "01||| ИТОГО :||20|160|5",
                                 "01||В|||9|72|5",
                                 "01||Д|||6|48|5",
                             }))
            << layout;
        EXPECT_EQ(f.ui.previews(), std::vector<std::string>{layout});
        EXPECT_TRUE(f.stop_texts().empty());
        for (int area : {132, 133, 134}) EXPECT_EQ(f.session->areas.table(area), nullptr) << area;
        EXPECT_TRUE(fs::exists(f.import() / "NR0.IDX"));
        EXPECT_TRUE(fs::exists(f.stat() / "kod01.idx"));
        EXPECT_EQ(f.session->current_folder, f.folders.database);
        EXPECT_TRUE(f.session->dates.century);
    }
}

TEST(DepartmentTypeSummary, OnlyDepartment118InDetailAndThePolyclinicSplitByType) {
    Analyses f;
    f.nr(organisation_01);
    f.app().dogcod_a = "01";
    analysis::department_type_summary(*f.session);
    EXPECT_EQ(f.nr_00(), (std::vector<std::string>{
                             "01|118|В|Стоматологическое отделение|О|3|24|9",
                             "01||| ИТОГО :  по ПОЛИКЛИНИКЕ|П|13|104|7",
                             "01||||П|10|80|7",
                             "01||||О|3|24|7",
                             "01||||Н|0|0|7",
                             "01||В|||9|72|7",
                             "01||Д|||6|48|7",
                             "01||| ИТОГО : по ДН.СТАЦИОНАРУ||0|0|7",
                             "01||В|||0|0|7",
                             "01||Д|||0|0|7",
                             "01||| ИТОГО :  по СТАЦИОНАРУ||7|56|5",
                             "01||В|||0|0|5",
                             "01||Д|||0|0|5",
                             "01||| ИТОГО :||20|160|5",
                             "01||В|||9|72|5",
                             "01||Д|||6|48|5",
                         }));
    EXPECT_EQ(f.ui.previews(), std::vector<std::string>{"stat_f14_01"});
}

// A department's only row survives when it equals the next department's
// first record; an organisation of the polyclinic alone gets the blocks of
// the groups it lacks, each under its own label.
TEST(NormFulfilment, TheDropTestStaysInsideTheDepartmentAndMissingGroupsGetBlocksOfZeros) {
    Analyses f;
    f.nr({{"07", "100", " ", "П", 4}, {"07", "118", " ", "О", 4}});
    f.app().dogcod_a = "07";
    analysis::norm_fulfilment(*f.session, "stat_f14_01");
    EXPECT_EQ(f.nr_00(), (std::vector<std::string>{
                             "07|100||Поликлиника, общий прием||4|32|9",
                             "07|118||Стоматологическое отделение||4|32|9",
                             "07||| ИТОГО :  по ПОЛИКЛИНИКЕ||8|64|9",
                             "07||В|||0|0|9",
                             "07||Д|||0|0|9",
                             "07||| ИТОГО : по ДН.СТАЦИОНАРУ||0|0|9",
                             "07||В|||0|0|9",
                             "07||Д|||0|0|9",
                             "07||| ИТОГО :  по СТАЦИОНАРУ||0|0|9",
                             "07||В|||0|0|9",
                             "07||Д|||0|0|9",
                             "07||| ИТОГО :||8|64|9",
                             "07||В|||0|0|9",
                             "07||Д|||0|0|9",
                         }));
}

// Nothing picked, or an organisation without department "100": each
// summary's own refusal, the result already emptied, no report.
TEST(NormFulfilment, AnOrganisationWithoutDepartment100IsRefusedWithTheResultEmptied) {
    struct Case {
        const char* pick;
        void (*press)(startup::Session&);
        const char* text;
    } cases[] = {
        {"  ", [](startup::Session& s) { analysis::norm_fulfilment(s, "stat_f14_01"); }, "НЕ НАЙДЕН ДАННЫЙ ЛПУ в NR"},
        {"03", [](startup::Session& s) { analysis::norm_fulfilment(s, "stat_f14_01"); }, "НЕ НАЙДЕН ДАННЫЙ ЛПУ в NR"},
        {"03", analysis::department_type_summary, "НЕТ ДАННОГО ЛПУ в NR"},
    };
    for (const Case& c : cases) {
        Analyses f;
        f.nr({{"03", "050", " ", "П", 1}, {"03", "101", " ", "П", 1}, {"04", "100", " ", "П", 1}});
        f.app().dogcod_a = "04";
        analysis::norm_fulfilment(*f.session, "stat_f14_01");
        ASSERT_FALSE(f.nr_00().empty());
        f.ui.clear();
        f.app().dogcod_a = c.pick;
        c.press(*f.session);
        ASSERT_EQ(f.ui.boxes().size(), 1u) << c.pick;
        EXPECT_EQ(f.ui.boxes()[0].text, c.text);
        EXPECT_EQ(f.ui.boxes()[0].title, "ЗАПРОС НЕ ОБРАБОТАН !!!!");
        EXPECT_TRUE(f.nr_00().empty()) << c.pick;
        EXPECT_TRUE(f.ui.previews().empty());
    }
}

// Sums are exact: one that outgrows its field stops the press, names the
// field and the organisation, and leaves nothing half-written.
TEST(NormFulfilment, ASumThatDoesNotFitStopsThePressWithTheResultEmpty) {
    Analyses f;
    std::vector<xbase::FieldSpec> wide = Analyses::nr_fields();
    for (xbase::FieldSpec& field : wide)
        if (field.type == 'N' && field.decimals == 2) field.width = 17;
    // Each record fits; the polyclinic's sum of iskl_ob (5v), the first
    // measure to pass 12 digits before the point, does not.
    f.nr({{"01", "100", " ", "П", 120'000'000'000}, {"01", "118", " ", "О", 120'000'000'000}}, wide);
    f.app().dogcod_a = "01";
    analysis::norm_fulfilment(*f.session, "stat_f14_01");
    EXPECT_EQ(f.stop_texts(), std::vector<std::string>{"ЗНАЧЕНИЕ НЕ ПОМЕЩАЕТСЯ В ПОЛЕ iskl_ob (ЛПУ 01)"});
    EXPECT_TRUE(f.nr_00().empty());
    EXPECT_TRUE(f.ui.previews().empty());
}

// The first record outside the polyclinic closes its block before it is
// summed, whatever its category or group: a category of no sum, a group of
// no sum, an all-zero record; one of the hospital closes the day hospital's
// block as well. The block takes that record's period and type, in each
// summary of the picked organisation.
TEST(VolumeSummary, TheFirstRecordOutsideThePolyclinicClosesItsBlockWhateverItAddsTo) {
    using Rows = std::vector<std::string>;
    auto joined = [](std::initializer_list<Rows> parts) {
        Rows all;
        for (const Rows& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    auto zeros = [](const char* label, const char* type, const char* n3_end) {
        return Rows{std::string("01|||") + label + "|" + type + "|0|0|" + n3_end, std::string("01||В|||0|0|") + n3_end,
                    std::string("01||Д|||0|0|") + n3_end};
    };
    const char* const day_hospital = " ИТОГО : по ДН.СТАЦИОНАРУ";
    const Rows polyclinic = {"01|100||Поликлиника, общий прием|П|10|80|9"};
    // The polyclinic's six rows at the outside record, of period 5 and type "Н".
    const Rows split_at_5 = {"01||| ИТОГО :  по ПОЛИКЛИНИКЕ|Н|10|80|5", "01||||П|10|80|5", "01||||О|0|0|5",
                             "01||||Н|0|0|5"};
    const Rows closed_at_5 = joined({split_at_5, {"01||В||Н|0|0|5", "01||Д||Н|0|0|5"}});
    const Rows hospital_302 = {"01|302||Хирургическое отделение|О|3|24|7", "01||| ИТОГО :  по СТАЦИОНАРУ||3|24|7",
                               "01||В|||0|0|7", "01||Д|||0|0|7", "01||| ИТОГО :||13|104|7", "01||В|||0|0|7",
                               "01||Д|||0|0|7"};
    const Analyses::Nr first = {"01", "100", " ", "П", 10}, last = {"01", "302", " ", "О", 3, 7};
    void (*const fulfilment)(startup::Session&) = [](startup::Session& s) { analysis::norm_fulfilment(s, "stat_f14_01"); };
    struct Case {
        const char* what;
        void (*press)(startup::Session&);
        std::vector<Analyses::Nr> records;
        Rows rows;
    } cases[] = {
        {"a day-hospital record of a category of no sum", analysis::volume_summary,
         {first, {"01", "201", "X", "Н", 2, 5}, last},
         joined({polyclinic, closed_at_5, {"01|201|X|Дневной стационар при поликлинике|Н|2|16|5"},
                 zeros(day_hospital, "", "7"), hospital_302})},
        {"a hospital record of a category of no sum", analysis::volume_summary,
         {first, {"01", "301", "X", "Н", 2, 5}, last},
         joined({polyclinic, closed_at_5, zeros(day_hospital, "", "5"), {"01|301|X|Терапевтическое отделение|Н|2|16|5"},
                 hospital_302})},
        {"an all-zero day-hospital record", analysis::volume_summary, {first, {"01", "201", " ", "Н", 0, 5}, last},
         joined({polyclinic, closed_at_5, zeros(day_hospital, "", "7"), hospital_302})},
        {"a record of a group of no sum", analysis::volume_summary, {first, {"01", "401", " ", "Н", 2, 5}},
         joined({polyclinic, closed_at_5, {"01|401||  нет в справочнике|Н|2|16|5"}, zeros(day_hospital, "", "5"),
                 zeros(" ИТОГО :  по СТАЦИОНАРУ", "", "5"),
                 {"01||| ИТОГО :||10|80|5", "01||В|||0|0|5", "01||Д|||0|0|5"}})},
        {"the norm fulfilment", fulfilment, {first, {"01", "201", "X", "Н", 2, 5}, last},
         joined({{"01|100||Поликлиника, общий прием||10|80|9", "01||| ИТОГО :  по ПОЛИКЛИНИКЕ||10|80|5",
                  "01||В|||0|0|5", "01||Д|||0|0|5", "01|201|X|Дневной стационар при поликлинике||2|16|5"},
                 zeros(day_hospital, "", "7"),
                 {"01|302||Хирургическое отделение||3|24|7", "01||| ИТОГО :  по СТАЦИОНАРУ||3|24|7", "01||В|||0|0|7",
                  "01||Д|||0|0|7", "01||| ИТОГО :||13|104|7", "01||В|||0|0|7", "01||Д|||0|0|7"}})},
        {"the summary by department type", analysis::department_type_summary,
         {first, {"01", "201", "X", "Н", 2, 5}, last},
         joined({split_at_5, {"01||В|||0|0|5", "01||Д|||0|0|5"}, zeros(day_hospital, "", "7"),
                 Rows(hospital_302.begin() + 1, hospital_302.end())})},
    };
    for (const Case& c : cases) {
        Analyses f;
        f.nr(c.records);
        f.app().dogcod_a = "01";
        c.press(*f.session);
        EXPECT_EQ(f.nr_00(), c.rows) << c.what;
    }
}
