// "в АРХИВ СМО": the insurers' reports of the typed period from the working
// set into the archive of form N-2, as "в АРХИВ ЛПУ" moves form N-1, with
// what differs: the register of insurers, no payer nor version, section 3's
// own date on an appended record, the repeated cells left out, the notices
// "по СМО".
#include "fund_fixture.h"

#include "sections/press_faults.h"

#include "fund/archives.h"

#include <algorithm>

namespace {

using platform::Answer;
using xbase::Decimal;

const int working[] = {4, 5, 6}, archive[] = {24, 25, 26};

void move(FundAtWork& f) { totals::move_into_archive(*f.session, fund::smo_archive_move()); }

// An insurer's report with every cell, dated `date`, in the working set.
void report(FundAtWork& f, const char* code, std::int64_t base, const char* period = "20201 1 ",
            xbase::Date date = {2020, 2, 3}) {
    for (int n = 1; n <= 3; ++n) {
        auto cents = f.every_cell(db::Form::n2, n, base);
        // A repeated cell that nothing fills holds something here.
        for (const db::Cell& c : db::section_layout(db::Form::n2, n).cells())
            if (c.repeat) cents[c.name] = 7;
        f.insurers(n, code, cents, period, date);
    }
}

void in_archive(FundAtWork& f, const char* code, const char* period = "20201 1 ") {
    for (int n = 1; n <= 3; ++n) f.report_into(archive[n - 1], code, {}, "", period);
}

}  // namespace

// The period goes into the archive, a report of another period stays in
// the working set, the insurers' marks are reset.
TEST(SmoArchiveMove, ThePeriodMovesAndTheWorkingSetKeepsOtherPeriods) {
    FundAtWork f;
    report(f, "58", 100000);
    report(f, "60", 200000);
    report(f, "58", 300000, "20194 12");
    f.on_row("58", 8);
    db::set_submission_mark(f.area(8), "0 ", "2020", "1 ", "1 ", {2020, 2, 1});
    f.area(8).flush();
    f.area(23).append_blank();
    f.app().kod_fil = "58";

    move(f);

    const auto said = f.said();
    ASSERT_EQ(said.size(), 13u) << testing::PrintToString(said);
    EXPECT_EQ(said.back(), "ЗАПРОС ОБРАБОТАН УСПЕШНО: | ВНИМАНИЕ!!!ЗАПИСИ ВВЕДЕНЫ В АРХИВ");
    for (int n = 1; n <= 3; ++n) {
        const int a = archive[n - 1];
        EXPECT_EQ(f.keys(a), (std::vector<std::string>{"5820201 1 ", "6020201 1 "})) << n;
        for (std::uint32_t r = 1; r <= 2; ++r) {
            const xbase::Record rec = f.area(a).record(r);
            // The move's date, but section 3 keeps the insurer's own.
            EXPECT_EQ(rec.date("data_ras"), (n == 3 ? xbase::Date{2020, 2, 3} : xbase::Date{2020, 2, 10})) << n;
            EXPECT_EQ(xbase::trim(rec.text("ver")), "") << n;
            std::int64_t place = 0;
            for (const db::Cell& c : db::section_layout(db::Form::n2, n).cells()) {
                if (c.repeat) EXPECT_TRUE(rec.number(c.name).is_zero()) << c.name;
                else EXPECT_EQ(rec.number(c.name), Decimal(std::int64_t(r) * 100000 + ++place, 2)) << c.name;
            }
        }
        EXPECT_EQ(f.keys(working[n - 1]), std::vector<std::string>{"5820194 12"}) << n;
    }
    EXPECT_EQ(f.mark("58", 8), "-|  |        ");
    EXPECT_EQ(f.area(23).record_count(), 0u);
    EXPECT_EQ(f.app().kod_fil, "58");  // the window sets it, not the move
}

// Two working records of one insurer meet in one archive record, after the
// notice naming the archive's area.
TEST(SmoArchiveMove, TwoRecordsOfOneInsurerMeetInOneArchiveRecord) {
    const char* notices[] = {"ПОЧЕМУ КОРРЕКТИРОВКА 1 РАЗДЕЛА ????? по СМО : 58 | ВНИМАНИЕ !!!!! ФАЙЛ : № 24",
                             "ПОЧЕМУ КОРРЕКТИРОВКА 2 РАЗДЕЛА  ?????  по СМО : 58 | ВНИМАНИЕ !!!!! ФАЙЛ : № 25",
                             "ПОЧЕМУ КОРРЕКТИРОВКА 3 РАЗДЕЛА  ????? по СМО : 58 | ВНИМАНИЕ !!!!! ФАЙЛ : № 26"};
    for (int n = 1; n <= 3; ++n) {
        FundAtWork f;
        report(f, "58", 100000);
        f.insurers(n, "58", f.every_cell(db::Form::n2, n, 500000), "20201 1 ", {2020, 1, 30});

        move(f);

        const auto said = f.said();
        EXPECT_EQ(std::count(said.begin(), said.end(), notices[n - 1]), 1) << testing::PrintToString(said);
        ASSERT_EQ(f.area(archive[n - 1]).record_count(), 1u);
        const xbase::Record rec = f.area(archive[n - 1]).record(1);
        // Added into: the move's date, in section 3 too.
        EXPECT_EQ(rec.date("data_ras"), (xbase::Date{2020, 2, 10})) << n;
        std::int64_t place = 0;
        for (const db::Cell& c : db::section_layout(db::Form::n2, n).cells())
            if (!c.repeat) {
                ++place;
                EXPECT_EQ(rec.number(c.name), Decimal(600000 + 2 * place, 2)) << c.name;
            }
    }
}

// The three questions come before any change: a No at the last leaves the
// archive's section 1 as it was; Yes to all replaces the period.
TEST(SmoArchiveMove, TheQuestionsComeBeforeAnyChange) {
    for (bool all_yes : {false, true}) {
        FundAtWork f;
        report(f, "58", 100000);
        in_archive(f, "60");
        in_archive(f, "58", "20194 12");
        for (int i = 0; i < 3; ++i) f.ui.answer_next(Answer::ok);
        f.ui.answer_next(Answer::yes);
        f.ui.answer_next(Answer::yes);
        f.ui.answer_next(all_yes ? Answer::yes : Answer::no);
        const auto before = f.tables();

        move(f);

        const auto boxes = f.ui.boxes();
        ASSERT_GE(boxes.size(), 6u);
        EXPECT_EQ(boxes[3].text + " | " + boxes[3].title,
                  "ВНИМАНИЕ !!! В АРХИВЕ ЕСТЬ ЗАПИСИ РАЗДЕЛА № 1, ПО ДАННОМУ ПЕРИОДУ, КОТОРЫЕ БУДУТ АННУЛИРОВАНЫ | "
                  "БУДЕТЕ ИХ УДАЛЯТЬ ???");
        if (!all_yes) {
            EXPECT_EQ(boxes.size(), 6u);
            EXPECT_TRUE(f.tables() == before);
            continue;
        }
        for (int a : archive) EXPECT_EQ(f.keys(a), (std::vector<std::string>{"5820194 12", "5820201 1 "})) << a;
        for (int w : working) EXPECT_EQ(f.area(w).record_count(), 0u);
    }
}

// "в АРХИВ СМО" on the window: the period of value 0 refused, kod_fil set
// to kod0.
TEST(SmoArchiveMove, TheWindowsButton) {
    FundAtWork f;
    report(f, "58", 100000);
    f.open_main();
    f.app().kod_fil = "60";
    f.type_period("2020", "1", "0");
    const auto before = f.tables();
    f.click("Command3");
    EXPECT_EQ(f.said(), std::vector<std::string>{"Правильно введите год,квартал,месяц | Пустое значение"});
    EXPECT_TRUE(f.tables() == before);
    EXPECT_EQ(f.app().kod_fil, "WW");
    f.type_period("2020", "1", "1");
    f.click("Command3");
    EXPECT_EQ(f.said().back(), "ЗАПРОС ОБРАБОТАН УСПЕШНО: | ВНИМАНИЕ!!!ЗАПИСИ ВВЕДЕНЫ В АРХИВ");
    EXPECT_EQ(f.area(24).record_count(), 1u);
}

// The move of form N-2 is one change as form N-1's is: whatever write or
// sync fails, every file is as before the press; a move that completes
// writes what it writes without the change. The period new to the archive,
// and the Yes that replaces it there.
TEST(SmoArchiveMove, AFailedWriteAnywhereLeavesEveryFileAsBeforeThePress) {
    for (const bool replaced : {false, true}) {
        const Press<FundAtWork> press{[replaced] {
                                          auto f = std::make_unique<FundAtWork>();
                                          report(*f, "58", 100000);
                                          report(*f, "60", 200000);
                                          report(*f, "58", 300000, "20194 12");
                                          if (replaced) in_archive(*f, "60");
                                          f->on_row("58", 8);
                                          db::set_submission_mark(f->area(8), "0 ", "2020", "1 ", "1 ", {2020, 2, 1});
                                          f->area(8).flush();
                                          for (int i = 0; i < 3; ++i) f->ui.answer_next(Answer::ok);
                                          if (replaced)
                                              for (int i = 0; i < 3; ++i) f->ui.answer_next(Answer::yes);
                                          return f;
                                      },
                                      move};
        EXPECT_GT(expect_every_failure_puts_back(press), 0) << replaced;
        expect_same_as_without_changes(press);
        expect_journal_synced_before_every_table_write(press, 1);  // its end is its one write point
    }
}
