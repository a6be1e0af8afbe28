// "в АРХИВ ЛПУ": the working set's reports of the typed period into the
// archive of form N-1, the questions before the archive's records of the
// period go, the reports that meet one already there, and the refusals that
// change nothing.
#include "fund_fixture.h"

#include "sections/press_faults.h"

#include "db/index_families.h"
#include "fund/archives.h"

namespace {

using platform::Answer;
using xbase::Decimal;

void move(FundAtWork& f) { totals::move_into_archive(*f.session, fund::lpu_archive_move()); }

// The answers to the questions, after the three notices that the working
// set holds the period.
void answer(FundAtWork& f, const std::vector<Answer>& answers) {
    for (int i = 0; i < 3; ++i) f.ui.answer_next(Answer::ok);
    for (Answer a : answers) f.ui.answer_next(a);
}

// The report of an organisation in all three sections of the working set.
void working(FundAtWork& f, const char* lpu, std::int64_t cents, const char* smo = "WW", const char* period = "20201 1 ") {
    f.received(1, lpu, {{"str_01_3", cents}, {"str_07a_3", cents + 1}}, smo, period);
    f.received(2, lpu, {{"str_11_4", cents}, {"str_16b_9", cents + 2}}, smo, period);
    f.received(3, lpu, {{"str_22_4", cents}, {"str_31_9", cents + 3}}, smo, period);
}

void archived(FundAtWork& f, const char* lpu, std::int64_t cents, std::initializer_list<int> sections = {1, 2, 3},
              const char* period = "20201 1 ") {
    for (int n : sections) f.archived(n, lpu, {{n == 1 ? "str_01_3" : n == 2 ? "str_11_4" : "str_22_4", cents}}, period);
}

const char* const first_cell[] = {"str_01_3", "str_11_4", "str_22_4"};

// The report boxes of a move: each count as its title.
std::vector<std::string> report(const std::array<std::array<int, 3>, 3>& counts) {
    return count_report({"НАЙДЕНО В РАБОЧЕМ ФАЙЛЕ CООТВЕТСТВУЮЩИХ расчету записей № 1 = ",
                         "НАЙДЕНО В РАБОЧЕМ ФАЙЛЕ СООТВЕТСТВУЮЩИХ расчету записей № 2 = ",
                         "НАЙДЕНО В РАБОЧЕМ ФАЙЛЕ СООТВЕТСТВУЮЩИХ расчету записей № 3 = "},
                        "ЗАПИСАНО В АРХИВ ЗАПИСЕЙ № ", "ОТКОРРЕКТИРОВАНО В АРХИВЕ ЗАПИСЕЙ № ", counts,
                        "ЗАПРОС ОБРАБОТАН УСПЕШНО: | ВНИМАНИЕ!!!ЗАПИСИ ВВЕДЕНЫ В АРХИВ");
}

std::vector<std::string> last(const std::vector<std::string>& v, std::size_t n) {
    return std::vector<std::string>(v.end() - std::ptrdiff_t(std::min(n, v.size())), v.end());
}

}  // namespace

TEST(ArchiveMove, ThePeriodMovesIntoTheArchiveAndTheWorkingSetKeepsOtherPeriods) {
    FundAtWork f;
    working(f, "01", 100);
    working(f, "02", 200, "58");
    f.received(1, "60", {{"str_01_3", 300}}, "WW", "20194 12");
    f.received(2, "02", {{"str_11_4", 400}}, "WW", "20194 12");
    archived(f, "01", 500, {1, 2, 3}, "20194 12");
    f.on_row("01");
    db::set_submission_mark(f.area(7), "0 ", "2020", "1 ", "1 ", {2020, 2, 1});
    f.area(7).flush();
    f.area(23).append_blank();
    f.app().kod0 = f.app().kod_fil = "WW";

    move(f);

    const auto said = f.said();
    ASSERT_EQ(said.size(), 13u) << testing::PrintToString(said);
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(said[std::size_t(n)], "ВНИМАНИЕ !!! ДАННЫЕ РАЗДЕЛА № " + std::to_string(n + 1) +
                                            " БУДУТ ПЕРЕМЕЩЕНЫ В АРХИВ | ВНИМАНИЕ !!!!!");
        EXPECT_EQ(f.ui.boxes()[std::size_t(n)].timeout_ms, 500);
    }
    EXPECT_EQ(last(said, 10), report({{{2, 2, 0}, {2, 2, 0}, {2, 2, 0}}}));
    for (std::size_t i = 3; i < 13; ++i) {
        EXPECT_EQ(f.ui.boxes()[i].icon, platform::Icon::question);
        EXPECT_EQ(f.ui.boxes()[i].timeout_ms, 0);
    }
    const int archive[] = {21, 22, 27};
    for (int n = 1; n <= 3; ++n) {
        xbase::Table& t = f.area(archive[n - 1]);
        EXPECT_EQ(f.keys(archive[n - 1]), (std::vector<std::string>{"0120194 12", "0120201 1 ", "0220201 1 "})) << n;
        EXPECT_EQ(t.record(1).number(first_cell[n - 1]), Decimal(500, 2)) << n;  // another period, untouched
        for (std::uint32_t r = 2; r <= 3; ++r) {
            const xbase::Record rec = t.record(r);
            EXPECT_EQ(rec.text("smo"), "WW") << n;
            EXPECT_EQ(rec.date("data_ras"), (xbase::Date{2020, 2, 10})) << n;
            EXPECT_EQ(xbase::trim(rec.text("ver")), n == 1 ? "V-test" : "") << n;
        }
        // Every cell carried, the sub-rows and row 31 too.
        const std::int64_t base = 100;
        const xbase::Record first = t.record(2);
        EXPECT_EQ(first.number(first_cell[n - 1]), Decimal(base, 2)) << n;
        const char* added[] = {"str_07a_3", "str_16b_9", "str_31_9"};
        EXPECT_EQ(first.number(added[n - 1]), Decimal(base + n, 2)) << n;
    }
    // Only the period's records leave the working set.
    EXPECT_EQ(f.keys(14), std::vector<std::string>{"6020194 12"});
    EXPECT_EQ(f.keys(15), std::vector<std::string>{"0220194 12"});
    EXPECT_TRUE(f.keys(17).empty());
    for (const char* code : {"01", "02", "58", "60", "p3", "P3"}) EXPECT_EQ(f.mark(code), "-|  |        ") << code;
    EXPECT_EQ(f.row("01").date("data_ras"), (xbase::Date{2020, 2, 1}));
    EXPECT_EQ(f.area(23).record_count(), 0u);
    EXPECT_EQ(f.session->areas.selected(), 23);
    for (int area : {14, 15, 17}) EXPECT_EQ(f.area(area).order(), 3) << area;
    for (int area : archive) EXPECT_EQ(f.area(area).order(), 1) << area;
}

// Two working records of one organisation and period meet in one archive
// record: the second is added into the first, after a box naming the
// organisation.
TEST(ArchiveMove, TwoRecordsOfOneOrganisationMeetInOneArchiveRecord) {
    FundAtWork f;
    working(f, "01", 100);
    f.received(2, "01", {{"str_11_4", 1000}}, "58");

    move(f);

    const auto said = f.said();
    EXPECT_NE(std::find(said.begin(), said.end(), "ПОЧЕМУ КОРРЕКТИРОВКА 2 РАЗДЕЛА  ?????  по ЛПУ : 01 | ВНИМАНИЕ !!!!! ФАЙЛ : № 22"),
              said.end())
        << testing::PrintToString(said);
    EXPECT_EQ(last(said, 10), report({{{1, 1, 0}, {2, 1, 1}, {1, 1, 0}}}));
    ASSERT_EQ(f.area(22).record_count(), 1u);
    EXPECT_EQ(f.area(22).record(1).number("str_11_4"), Decimal(1100, 2));
    EXPECT_EQ(f.area(22).record(1).number("str_16b_9"), Decimal(102, 2));
    EXPECT_EQ(f.area(22).record(1).text("smo"), "WW");
}

// The archive's records of the period go once every question is answered
// Yes; then every working record is written anew, none corrected.
TEST(ArchiveMove, TheArchivesRecordsOfThePeriodAreReplacedWhenAllIsAnsweredYes) {
    FundAtWork f;
    working(f, "01", 100);
    working(f, "02", 200);
    archived(f, "01", 900, {1, 3});
    archived(f, "60", 700, {1, 3});
    answer(f, {Answer::yes, Answer::yes});

    move(f);

    const auto boxes = f.ui.boxes();
    ASSERT_GE(boxes.size(), 5u);
    EXPECT_EQ(boxes[3].text + " | " + boxes[3].title,
              "ВНИМАНИЕ !!! В АРХИВЕ ЕСТЬ ЗАПИСИ РАЗДЕЛА № 1, ПО ДАННОМУ ПЕРИОДУ, КОТОРЫЕ БУДУТ АННУЛИРОВАНЫ | "
              "БУДЕТЕ ИХ УДАЛЯТЬ ???");
    EXPECT_EQ(boxes[3].icon, platform::Icon::stop);
    EXPECT_EQ(boxes[4].text, "ВНИМАНИЕ !!!  В АРХИВЕ ЕСТЬ ЗАПИСИ РАЗДЕЛА № 3, ПО ДАННОМУ ПЕРИОДУ, КОТОРЫЕ БУДУТ АННУЛИРОВАНЫ");
    EXPECT_EQ(boxes[4].icon, platform::Icon::question);
    for (int i : {3, 4}) {
        EXPECT_EQ(boxes[std::size_t(i)].buttons, platform::Buttons::yes_no);
        EXPECT_TRUE(boxes[std::size_t(i)].default_no);
    }
    EXPECT_EQ(last(f.said(), 10), report({{{2, 2, 0}, {2, 2, 0}, {2, 2, 0}}}));
    for (int area : {21, 22, 27}) {
        EXPECT_EQ(f.keys(area), (std::vector<std::string>{"0120201 1 ", "0220201 1 "})) << area;
        EXPECT_EQ(f.area(area).record(1).number(first_cell[area == 21 ? 0 : area == 22 ? 1 : 2]), Decimal(100, 2)) << area;
    }
}

// A No to any question stops the move before anything has changed: the
// archive keeps the period, and a second press asks again.
TEST(ArchiveMove, ANoAtAnyQuestionChangesNothing) {
    const std::vector<std::vector<Answer>> answers = {{}, {Answer::no}, {Answer::yes, Answer::no}, {Answer::yes, Answer::yes, Answer::no}};
    for (const auto& a : answers) {
        FundAtWork f;
        working(f, "01", 100);
        archived(f, "01", 900);
        f.on_row("01");
        db::set_submission_mark(f.area(7), "0 ", "2020", "1 ", "1 ", {2020, 2, 1});
        f.area(7).flush();
        f.area(23).append_blank();
        answer(f, a);
        const auto before = f.tables();

        move(f);

        const std::size_t asked = a.empty() ? 1 : a.size();
        EXPECT_EQ(f.ui.boxes().size(), 3 + asked) << a.size();
        EXPECT_TRUE(f.tables() == before) << a.size();
        EXPECT_EQ(f.mark("01"), "+|0 |20201 1 ") << a.size();
    }
}

// Refusals before anything changes: sums that do not fit, a cell that the
// archive lacks, a section of the period missing from the working set.
TEST(ArchiveMove, ARefusalChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(FundAtWork&)> stored;
        std::vector<std::string> said;
    } cases[] = {
        {"section 3 missing",
         [](FundAtWork& f) {
             f.received(1, "01");
             f.received(2, "01");
             f.received(3, "01", {}, "WW", "20201 2 ");
         },
         {"ВНИМАНИЕ !!! ДАННЫЕ РАЗДЕЛА № 1 БУДУТ ПЕРЕМЕЩЕНЫ В АРХИВ | ВНИМАНИЕ !!!!!",
          "ВНИМАНИЕ !!! ДАННЫЕ РАЗДЕЛА № 2 БУДУТ ПЕРЕМЕЩЕНЫ В АРХИВ | ВНИМАНИЕ !!!!!",
          "НЕТ ДАННЫХ ПО ОДНОМУ ИЗ РАЗДЕЛОВ ДАННОГО ПЕРИОДА( №1,№2,№3 разделы) В РАБОЧЕМ ФАЙЛЕ | "
          "ВНИМАНИЕ ЗАПРОС НЕ ОБРАБОТАН!!!!!"}},
        {"two records whose sum does not fit",
         [](FundAtWork& f) {
             working(f, "01", 100);
             f.received(2, "01", {{"str_11_4", 999999999999900}}, "58");
         },
         {"СУММА НЕ ПОМЕЩАЕТСЯ В ПОЛЕ Стр.11.4 | ВНИМАНИЕ !!!!"}},
        {"an archive of an older layout",
         [](FundAtWork& f) {
             working(f, "01", 100);
             const fs::path t_1_0 = f.folders.database / "t_1_0.dbf";
             f.session->areas.close(21);
             xbase::Table::create(t_1_0, db::razd1_rec().base_fields(), f.session->environment)->close();
             f.session->areas.open(21, t_1_0, "t_1_0", xbase::OpenMode::exclusive,
                                   db::section_indexes(f.folders.database, db::Family::t, 1));
         },
         {"В ТАБЛИЦЕ t_1_0 НЕТ ПОЛЯ str_07a_3 | ВНИМАНИЕ !!!!"}},
    };
    for (const Case& c : cases) {
        FundAtWork f;
        c.stored(f);
        const auto before = f.tables();
        move(f);
        EXPECT_EQ(last(f.said(), c.said.size()), c.said) << c.what;
        EXPECT_TRUE(f.tables() == before) << c.what;
    }
}

// The window's boxes: only a year, quarter or month of value 0 is refused
// at once; a quarter or month beyond its range meets the working set, and a
// month typed with a blank before its digit takes the key's form.
TEST(ArchiveMove, TheWindowsPeriodIsTestedForEmptyValuesAlone) {
    struct Case {
        const char *god, *kvart, *mes;
        std::string said;  // the last box
        bool moved;
    } cases[] = {
        {"2020", "  ", "1 ", "Правильно введите год,квартал,месяц | Пустое значение", false},
        {"2020", "7", "1", "НЕТ ДАННЫХ ПО ОДНОМУ ИЗ РАЗДЕЛОВ ДАННОГО ПЕРИОДА( №1,№2,№3 разделы) В РАБОЧЕМ ФАЙЛЕ | "
                           "ВНИМАНИЕ ЗАПРОС НЕ ОБРАБОТАН!!!!!", false},
        {"2020", "1", " 1", "ЗАПРОС ОБРАБОТАН УСПЕШНО: | ВНИМАНИЕ!!!ЗАПИСИ ВВЕДЕНЫ В АРХИВ", true},
    };
    for (const Case& c : cases) {
        FundAtWork f;
        working(f, "01", 100);
        f.open_main();
        f.app().kod0 = "WW";
        f.app().kod_fil = "58";
        const auto before = f.tables();
        f.type_period(c.god, c.kvart, c.mes);
        f.click("to_archive");
        EXPECT_EQ(f.said().back(), c.said) << c.kvart << "|" << c.mes;
        EXPECT_EQ(f.app().kod_fil, "WW");
        EXPECT_EQ(f.app().kvart0, c.kvart == std::string("  ") ? "  " : c.kvart == std::string("7") ? "7" : "1 ");
        if (c.moved) EXPECT_EQ(f.area(21).record_count(), 1u);
        else EXPECT_TRUE(f.tables() == before) << c.kvart;
        if (c.said.starts_with("Правильно")) {
            EXPECT_EQ(f.ui.boxes().back().icon, platform::Icon::stop);
        }
    }
}

// A move is one change: whatever write or sync fails, every file is as
// before the press; a move that completes writes what it writes without
// the change. Both the period new to the archive and the Yes that replaces
// it there.
TEST(ArchiveMove, AFailedWriteAnywhereLeavesEveryFileAsBeforeThePress) {
    for (const bool replaced : {false, true}) {
        const Press<FundAtWork> press{[replaced] {
                                          auto f = std::make_unique<FundAtWork>();
                                          working(*f, "01", 100);
                                          working(*f, "02", 200, "58");
                                          working(*f, "60", 300);
                                          if (replaced) archived(*f, "02", 900);
                                          f->app().kod0 = f->app().kod_fil = "WW";
                                          answer(*f, replaced ? std::vector<Answer>{Answer::yes, Answer::yes, Answer::yes}
                                                              : std::vector<Answer>{});
                                          return f;
                                      },
                                      move};
        EXPECT_GT(expect_every_failure_puts_back(press), 0) << replaced;
        expect_same_as_without_changes(press);
        expect_journal_synced_before_every_table_write(press, 1);  // its end is its one write point
    }
}
