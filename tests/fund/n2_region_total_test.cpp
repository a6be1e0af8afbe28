// "РАСЧЕТ СМО" at the fund: the region total of form N-2 over the insurers'
// working set of the period, the marks of the register of insurers, the
// dates of the totals, and the questions that come before any change.
#include "fund_fixture.h"

#include "fund/region_totals.h"

namespace {

using xbase::Decimal;

// The key of a period as the tables hold it: four characters of year, then quarter and month
// padded to two each, so "2020" + "1 " + "1 ". The padding is part of the key; December 2019 is
// "20194 12", with no blank after the month.
const std::string period = "20201 1 ";

}  // namespace

// Expectations are worked out from the section layouts rather than listed, so a renamed or moved
// cell is followed by itself. The insurers are stored out of code order, 60 before 58, so that the
// order of entry cannot pass for the order of codes when the dates are checked.
TEST(FundN2Total, TheCellsOfTheLayoutsAreSummedOverTheInsurersOfThePeriod) {
    FundAtWork f;
    // Summed: 58, 60 and 61, which the register does not hold. Not summed: a
    // stored region total, another period.
    struct Report {
        const char* code;
        const char* period;
        std::int64_t base;
        xbase::Date date;
        bool summed;
    } reports[] = {{"60", "20201 1 ", 200000, {2020, 2, 6}, true},  {"WW", "20201 1 ", 900000, {2020, 2, 1}, false},
                   {"58", "20201 1 ", 100000, {2020, 2, 4}, true},  {"61", "20201 1 ", 300000, {2020, 2, 5}, true},
                   {"58", "20194 12", 700000, {2020, 1, 4}, false}};
    for (const Report& r : reports)
        for (int n = 1; n <= 3; ++n) f.insurers(n, r.code, f.every_cell(db::Form::n2, n, r.base), r.period, r.date);
    // Answers are taken in the order the questions come, two for a section, since all three
    // sections hold the December record. These two serve section 1, the loop below sections 2 and
    // 3.
    f.ui.answer_next(platform::Answer::no);  // the other period is not moved
    f.ui.answer_next(platform::Answer::no);  // nor deleted
    for (int i = 0; i < 4; ++i) f.ui.answer_next(platform::Answer::no);
    // Leftovers of an earlier run: the single total record and the empty error table expected
    // below show that both are cleared and not added to.
    f.area(1).append_blank();
    f.area(23).append_blank();

    ASSERT_TRUE(fund::build_n2_region_total(*f.session));

    for (int n = 1; n <= 3; ++n) {
        xbase::Table& total = f.area(n);
        ASSERT_EQ(total.record_count(), 1u) << n;
        const xbase::Record r = total.record(1);
        EXPECT_EQ(r.text("lpu_cod") + r.text("god_0") + r.text("kvart") + r.text("mes_0"), "WW" + period);
        EXPECT_EQ(xbase::trim(r.text("ver")), "");
        // Counts the cells in layout order to rebuild the stored figures, base + place. For the
        // first cell the three insurers give 200001 + 100001 + 300001 = 600003 hundredths, or
        // 6000.03. A repeat cell must not advance it, or every later sum would be expected
        // wrongly.
        std::int64_t place = 0;
        std::size_t summed = 0;
        for (const db::Cell& c : db::section_layout(db::Form::n2, n).cells()) {
            // A cell marked as a repeat is left at zero in the total, though its section has
            // figures.
            if (c.repeat) {
                EXPECT_TRUE(r.number(c.name).is_zero()) << c.name;
                continue;
            }
            ++place;
            ++summed;
            std::int64_t sum = 0;
            for (const Report& rep : reports)
                if (rep.summed) sum += rep.base + place;
            EXPECT_EQ(r.number(c.name), Decimal(sum, 2)) << c.name;
        }
        // Fixes the number of cells compared, so a layout that lost cells, or gave none, cannot
        // pass by comparing less.
        EXPECT_EQ(summed, n == 1 ? 17u : n == 2 ? 84u : 64u);
    }
    // Section 1 is dated today, section 2 too once a second record is added,
    // section 3 by the lowest insurer's record.
    EXPECT_EQ(f.area(1).record(1).date("data_ras"), (xbase::Date{2020, 2, 10}));
    EXPECT_EQ(f.area(2).record(1).date("data_ras"), (xbase::Date{2020, 2, 10}));
    // 4 February is the date of 58's record for the period. It is neither that of 60, stored
    // first, nor the earlier dates of the region total and of 58's December record, which are left
    // out here as in the sums.
    EXPECT_EQ(f.area(3).record(1).date("data_ras"), (xbase::Date{2020, 2, 4}));
    for (const char* code : {"58", "60"}) EXPECT_EQ(f.mark(code, 8), "+|1 |20201 1 ") << code;
    EXPECT_EQ(f.row("58", 8).date("data_ras"), (xbase::Date{2020, 2, 10}));
    const auto said = f.said();
    // Two, although three insurers are summed: 61 has no row in the register to mark, and the
    // count follows the marks.
    EXPECT_EQ(said.back(), "КОЛ-ВО ОБРАБОТАННЫХ ЛПУ:=          2 | ЗАПРОС ОБРАБОТАН УСПЕШНО");
    EXPECT_EQ(f.ui.opened().back(), "form_smo_01_foms");
    EXPECT_EQ(f.area(23).record_count(), 0u);
    f.area(16).go_top();
    EXPECT_EQ(xbase::trim(f.area(16).text("per_1")), "Формирование формы №2 МЕД");
    EXPECT_EQ(f.app().lpuname, fund_full_name);
    EXPECT_EQ(f.app().kod0, "WW");
    EXPECT_EQ(f.session->areas.selected(), 1);
    // The records of the other period stay, answered No twice.
    EXPECT_EQ(f.area(4).record_count(), 5u);
}

// With one record in section 2 its date is carried into the total, where several give today's. No
// answers are queued, as no other period is stored and so no question comes up.
TEST(FundN2Total, OneInsurersSection2KeepsItsOwnDate) {
    FundAtWork f;
    for (int n = 1; n <= 3; ++n) f.insurers(n, "60", {}, "20201 1 ", {2020, 2, 6});
    ASSERT_TRUE(fund::build_n2_region_total(*f.session));
    EXPECT_EQ(f.area(1).record(1).date("data_ras"), (xbase::Date{2020, 2, 10}));
    EXPECT_EQ(f.area(2).record(1).date("data_ras"), (xbase::Date{2020, 2, 6}));
    EXPECT_EQ(f.area(3).record(1).date("data_ras"), (xbase::Date{2020, 2, 6}));
    // Three counts and the total's count.
    EXPECT_EQ(f.ui.boxes().size(), 4u) << testing::PrintToString(f.said());
    // The closing count goes away by itself after half a second when the run succeeds.
    EXPECT_EQ(f.ui.boxes()[3].timeout_ms, 500);
}

// Yes to moving another period ends the run with nothing changed; No and
// Yes deletes the records of other periods, No and No keeps them out of
// the sums; a deleted record of the period is summed like any other.
TEST(FundN2Total, OtherPeriodsAreAskedAboutBeforeAnythingChanges) {
    using platform::Answer;
    struct Case {
        const char* what;
        std::vector<Answer> answers;
        bool built;
        // Three are stored, one of them deleted but not packed. Deleting the other period leaves
        // 1, not 2, because the deleted record of 60 goes with it.
        std::size_t kept;  // records of ss_1_0 afterwards
        std::string last_of_section_1;
    } cases[] = {
        {"Yes", {Answer::yes}, false, 3,
         "ЗАПИСИ(с др. пар.) В КОЛ_ВЕ =          1 ДОЛЖНЫ БЫТЬ ПЕРЕВЕДЕНЫ В АРХИВ ! | "
         "ВНИМАНИЕ !!!ДЛЯ ЭТОГО ВОСПОЛЬЗУЙТЕСЬ КЛАВИШЕЙ 'В АРХИВ СМО'(нажм.кл.)"},
        {"No and No", {Answer::no, Answer::no}, true, 3,
         "ЗАПИСИ(с др. пар.) В КОЛ_ВЕ =          1 НЕ УДАЛЕНЫ С БД(РАЗДЕЛ №1) ! | ВНИМАНИЕ !!!(нажм.кл.)"},
        {"No and Yes", {Answer::no, Answer::yes}, true, 1, ""},
    };
    for (const Case& c : cases) {
        FundAtWork f;
        f.insurers(1, "58", {{"str_01_3", 100}});
        f.insurers(1, "60", {{"str_01_3", 200}});
        f.insurers(1, "60", {{"str_01_3", 400}}, "20194 12");
        // Record 2 is that of 60 for the period, worth 2.00. It still counts among the three
        // records that the first question reports.
        f.area(4).go_to(2);
        f.area(4).delete_record();  // deleted, not packed
        f.area(4).flush();
        f.insurers(2, "58");
        f.insurers(3, "58");
        f.on_row("60", 8);
        // An older mark on 60 tells the outcomes apart: a run that stops must leave December 2019
        // in place, a built one replaces it.
        db::set_submission_mark(f.area(8), "1 ", "2019", "4 ", "12", {2020, 1, 3});
        f.area(8).flush();
        for (Answer a : c.answers) f.ui.answer_next(a);
        const auto before = f.tables();

        EXPECT_EQ(fund::build_n2_region_total(*f.session), c.built) << c.what;

        const auto said = f.said();
        ASSERT_GE(said.size(), 2u) << c.what;
        EXPECT_EQ(said[0],
                  "SOS !!! В РАЗДЕЛЕ №1, ВСЕГО ЗАПИСЕЙ =          3  ИЗ НИХ С ДРУГИМИ ПАРАМЕТРАМИ "
                  "ВВОДА:(месяц,кварт,год)=          1 | ВНИМАНИЕ ! ПЕРЕВЕСТИ ДАННЫЕ ЗАПИСИ(с др. пар.) В АРХИВ ???")
            << c.what;
        if (!c.last_of_section_1.empty()) {
            EXPECT_NE(std::find(said.begin(), said.end(), c.last_of_section_1), said.end()) << c.what;
        }
        EXPECT_EQ(f.area(4).record_count(), c.kept) << c.what;
        if (!c.built) {
            EXPECT_TRUE(f.tables() == before) << c.what;
            EXPECT_EQ(f.mark("60", 8), "+|1 |20194 12") << c.what;
            continue;
        }
        // 1.00 of 58 and 2.00 of 60's deleted record; the 4.00 of December stays out whether it
        // was deleted or kept. The sum is the same where only one record remains, so the deleted
        // record is summed even when it does not survive the run.
        EXPECT_EQ(f.area(1).record(1).number("str_01_3"), Decimal(300, 2)) << c.what;
        EXPECT_EQ(f.mark("60", 8), "+|1 |20201 1 ") << c.what;
        if (c.kept == 1) {
            EXPECT_NE(std::find(said.begin(), said.end(),
                                "ЗАПИСИ(с др. пар.) В КОЛ_ВЕ =          1 УДАЛЕНЫ С БД(РАЗДЕЛ №1) ! | ВНИМАНИЕ !!!(нажм.кл.)"),
                      said.end())
                << c.what << testing::PrintToString(said);
        }
    }
}

// Each case passes section 1's test for records and fails later, which shows that nothing is
// written while a later section or a sum can still stop the run.
TEST(FundN2Total, AStopLeavesEveryTableAsItWas) {
    struct Case {
        const char* what;
        std::function<void(FundAtWork&)> stored;
        std::string text;
    } cases[] = {
        {"no section 3",
         [](FundAtWork& f) {
             f.insurers(1, "58");
             f.insurers(2, "58");
         },
         "ЗАПИСЕЙ ПО ДАННОМУ ПЕРИОДУ(РАЗДЕЛА №3) НЕТ !!! | ВНИМАНИЕ !!!!! ЗАПРОС НЕ ОБРАБОТАН ! (нажм.кл.)"},
        {"section 2 of the region total alone",
         [](FundAtWork& f) {
             f.insurers(1, "58");
             // The section does hold a record of the period, but a stored region total does not
             // count as an insurer's, so the section is taken as empty.
             f.insurers(2, "WW");
             f.insurers(3, "58");
         },
         "ЗАПИСЕЙ ПО ДАННОМУ ПЕРИОДУ(РАЗДЕЛА №2) НЕТ !!! | ВНИМАНИЕ !!!!! ЗАПРОС НЕ ОБРАБОТАН !(нажм.кл.)"},
        {"a sum beyond N(16,2)",
         [](FundAtWork& f) {
             // Each figure fits by itself: 9000000000000.00 is exactly 16 characters. The sum,
             // 18000000000000.00, needs 17, so only the adding up can find it.
             f.insurers(1, "58", {{"str_17_3", 900000000000000}});
             f.insurers(1, "60", {{"str_17_3", 900000000000000}});
             f.insurers(2, "58");
             f.insurers(3, "58");
         },
         "СУММА НЕ ПОМЕЩАЕТСЯ В ПОЛЕ Стр.16.3 | ВНИМАНИЕ !!!!"},  // printed row 16 holds cell 17
    };
    for (const Case& c : cases) {
        FundAtWork f;
        c.stored(f);
        f.on_row("58", 8);
        db::set_submission_mark(f.area(8), "1 ", "2020", "1 ", "1 ", {2020, 2, 1});
        f.area(8).flush();
        // Blank rows in the total and in the error table make an early clearing visible; on empty
        // tables it would leave no trace in the comparison.
        f.area(1).append_blank();
        f.area(23).append_blank();
        const auto before = f.tables();
        EXPECT_FALSE(fund::build_n2_region_total(*f.session)) << c.what;
        EXPECT_EQ(f.said().back(), c.text) << c.what;
        EXPECT_TRUE(f.tables() == before) << c.what;
        EXPECT_TRUE(f.ui.opened().empty()) << c.what;
    }
}
