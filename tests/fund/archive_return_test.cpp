// "из  АРХИВа ЛПУ" and "из  АРХИВа СМО": a period of either form back from
// the archive into the working set, the questions asked of every working
// section that holds records before anything changes, the sums of two
// archive records of one organisation, the dates, payer and version of the
// records written, and the refusals that change nothing.
#include "fund_fixture.h"

#include "sections/press_faults.h"

#include "fund/archives.h"

#include <algorithm>

namespace {

using platform::Answer;
using xbase::Decimal;

// What differs between the two forms in a test.
struct Form {
    const char* name;
    db::Form form;
    const totals::ArchiveReturn& (*procedure)();
    int archive[3], working[3], register_area;
    const char* codes[2];  // two organisations (form N-1) or insurers (N-2)
    const char* button;    // of the main window
    const char* shown;     // the first cell of section 2 as its sheet names it
};

const Form forms[] = {
    {"N-1", db::Form::n1, fund::lpu_archive_return, {21, 22, 27}, {14, 15, 17}, 7, {"01", "02"}, "Command1", "Стр.10.8"},
    {"N-2", db::Form::n2, fund::smo_archive_return, {24, 25, 26}, {4, 5, 6}, 8, {"58", "60"}, "Command5", "Стр.18.8"},
};

void put(FundAtWork& f, int area, const char* code, const std::map<std::string, std::int64_t>& cents, const char* period,
         xbase::Date date = {2020, 1, 20}) {
    f.report_into(area, code, cents, "WW", period);
    xbase::Table& t = f.area(area);
    t.go_to(t.record_count());
    t.replace("data_ras", std::optional<xbase::Date>(date));
    t.replace("ver", "V-old");
    t.flush();
}

// Every cell of a section of the form, distinct per organisation.
std::map<std::string, std::int64_t> cells(FundAtWork& f, const Form& form, int n, std::int64_t base) {
    return f.every_cell(form.form, n, base);
}

// The archive holds January 2020 of both organisations and December 2019
// of the first; the working set holds two other periods in every section.
void busy(FundAtWork& f, const Form& form) {
    for (int n = 1; n <= 3; ++n) {
        const int a = form.archive[n - 1], w = form.working[n - 1];
        put(f, a, form.codes[0], cells(f, form, n, 1000), "20201 1 ", {2020, 1, 21});
        put(f, a, form.codes[1], cells(f, form, n, 2000), "20201 1 ", {2020, 1, 22});
        put(f, a, form.codes[0], cells(f, form, n, 3000), "20194 12");
        put(f, w, form.codes[0], cells(f, form, n, 4000), "20194 11");
        put(f, w, form.codes[1], cells(f, form, n, 5000), "20201 2 ");
    }
}

void run(FundAtWork& f, const Form& form) { totals::return_from_archive(*f.session, form.procedure()); }

// The first cell of a section that a return carries.
std::string first_cell(db::Form form, int n) {
    for (const db::Cell& c : db::section_layout(form, n).cells())
        if (!c.repeat) return c.name;
    return {};
}

std::vector<std::string> last(const std::vector<std::string>& v, std::size_t n) {
    return std::vector<std::string>(v.end() - std::ptrdiff_t(std::min(n, v.size())), v.end());
}

std::vector<std::string> report(const std::array<std::array<int, 3>, 3>& counts) {
    std::array<std::string, 3> found;
    for (int n = 0; n < 3; ++n)
        found[std::size_t(n)] = "НАЙДЕНО В АРХИВЕ СООТВЕТСТВУЮЩИХ расчету записей № " + std::to_string(n + 1) + " = ";
    return count_report(found, "ЗАПИСАНО В РАБОЧИЙ ФАЙЛ ЗАПИСЕЙ № ", "ОТКОРРЕКТИРОВАНО В РАБОЧИЙ ФАЙЛ ЗАПИСЕЙ № ", counts,
                        "ЗАПРОС ОБРАБОТАН УСПЕШНО: | ВНИМАНИЕ!!!ЗАПИСИ ВВЕДЕНЫ В РАБОЧИЙ ФАЙЛ");
}

const std::vector<std::string> notices = {
    "ВНИМАНИЕ !!! ДАННЫЕ РАЗДЕЛА №1 БУДУТ ПЕРЕМЕЩЕНЫ ДЛЯ РАБОТЫ ИЗ АРХИВА | ВНИМАНИЕ !!!!!",
    "ВНИМАНИЕ !!! ДАННЫЕ РАЗДЕЛА №2 БУДУТ ПЕРЕМЕЩЕНЫ ДЛЯ РАБОТЫ ИЗ АРХИВА | ВНИМАНИЕ !!!!!",
    "ВНИМАНИЕ !!! ДАННЫЕ РАЗДЕЛА № 3 БУДУТ ПЕРЕМЕЩЕНЫ ДЛЯ РАБОТЫ ИЗ АРХИВА | ВНИМАНИЕ !!!!!"};

std::string question(int n) {
    return "ВНИМАНИЕ !!! В РАБОЧЕМ ФАЙЛЕ №" + std::to_string(n) +
           ", ЕСТЬ ЗАПИСИ КОТОРЫЕ БУДУТ АННУЛИРОВАНЫ | БУДЕТЕ ИХ УДАЛЯТЬ ???";
}

}  // namespace

// Yes to every question: the working set loses every period it held and
// holds the archive's period alone, the archive is as it was, the register
// marks the organisations of section 1, and ohib_oms is empty.
TEST(ArchiveReturn, ThePeriodComesBackAndTheWorkingSetHoldsItAlone) {
    for (const Form& form : forms) {
        FundAtWork f;
        busy(f, form);
        f.area(23).append_blank();
        f.area(23).flush();
        f.app().kod_fil = "WW";
        for (int i = 0; i < 3; ++i) f.ui.answer_next(Answer::ok);
        for (int i = 0; i < 3; ++i) f.ui.answer_next(Answer::yes);
        const auto before = f.tables();

        run(f, form);

        const auto said = f.said();
        ASSERT_EQ(said.size(), 3u + 3u + 10u) << testing::PrintToString(said);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(said[i], notices[i]) << form.name;
            EXPECT_EQ(f.ui.boxes()[i].timeout_ms, 3000) << form.name;
            EXPECT_EQ(said[3 + i], question(int(i) + 1)) << form.name;
            EXPECT_EQ(f.ui.boxes()[3 + i].buttons, platform::Buttons::yes_no);
            EXPECT_TRUE(f.ui.boxes()[3 + i].default_no);
            EXPECT_EQ(f.ui.boxes()[3 + i].icon, platform::Icon::stop);
        }
        EXPECT_EQ(last(said, 10), report({{{2, 2, 0}, {2, 2, 0}, {2, 2, 0}}})) << form.name;
        const auto after = f.tables();
        for (int n = 0; n < 3; ++n) {
            const std::string archive = f.area(form.archive[n]).name() + ".dbf";
            EXPECT_EQ(after.at(archive), before.at(archive)) << form.name << " " << archive;
            const int w = form.working[n];
            EXPECT_EQ(f.keys(w), (std::vector<std::string>{std::string(form.codes[0]) + "20201 1 ",
                                                           std::string(form.codes[1]) + "20201 1 "}))
                << form.name << " " << n;
            for (std::uint32_t r = 1; r <= 2; ++r) {
                const xbase::Record rec = f.area(w).record(r);
                std::int64_t place = 0;
                for (const db::Cell& c : db::section_layout(form.form, n + 1).cells()) {
                    if (c.repeat) {
                        EXPECT_TRUE(rec.number(c.name).is_zero()) << c.name;
                        continue;
                    }
                    EXPECT_EQ(rec.number(c.name), Decimal(std::int64_t(r) * 1000 + ++place, 2)) << c.name;
                }
                if (form.form == db::Form::n1) {
                    EXPECT_EQ(rec.date("data_ras"), (r == 1 ? xbase::Date{2020, 1, 21} : xbase::Date{2020, 1, 22})) << n;
                    EXPECT_EQ(rec.text("smo"), "WW");
                    EXPECT_EQ(xbase::trim(rec.text("ver")), n == 0 ? "V-test" : "") << n;
                } else {
                    EXPECT_EQ(rec.date("data_ras"), (xbase::Date{2020, 2, 10})) << n;
                    EXPECT_EQ(xbase::trim(rec.text("ver")), "") << n;
                }
            }
        }
        for (const char* code : form.codes) EXPECT_EQ(f.mark(code, form.register_area), "+|0 |20201 1 ") << code;
        xbase::Table& reg = f.area(form.register_area);
        int unmarked = 0;
        for (std::uint32_t r = 1; r <= reg.record_count(); ++r)
            if (reg.record(r).text("sdano") == "-") ++unmarked;
        EXPECT_EQ(unmarked, int(reg.record_count()) - 2) << form.name;
        EXPECT_EQ(f.area(23).record_count(), 0u);
        // Pressed again, the same working set, the questions asked again.
        for (int i = 0; i < 3; ++i) f.ui.answer_next(Answer::ok);
        for (int i = 0; i < 3; ++i) f.ui.answer_next(Answer::yes);
        const auto once = f.tables();
        f.ui.clear();
        run(f, form);
        EXPECT_EQ(f.said().size(), 16u) << form.name;
        const auto twice = f.tables();
        for (int n = 0; n < 3; ++n) {
            const std::string working = f.area(form.working[n]).name() + ".dbf";
            EXPECT_EQ(f.keys(form.working[n]).size(), 2u);
            EXPECT_EQ(twice.at(working), once.at(working)) << working;
        }
    }
}

// A No at any question, the last included, leaves every table as it was:
// all questions come before the first change.
TEST(ArchiveReturn, ANoAtAnyQuestionChangesNothing) {
    for (const Form& form : forms)
        for (std::size_t noes = 0; noes < 3; ++noes) {
            FundAtWork f;
            busy(f, form);
            f.on_row(form.codes[0], form.register_area);
            db::set_submission_mark(f.area(form.register_area), "0 ", "2019", "4 ", "11", {2020, 1, 5});
            f.area(form.register_area).flush();
            for (int i = 0; i < 3; ++i) f.ui.answer_next(Answer::ok);
            for (std::size_t i = 0; i < noes; ++i) f.ui.answer_next(Answer::yes);
            f.ui.answer_next(Answer::no);
            const auto before = f.tables();

            run(f, form);

            EXPECT_EQ(f.said().size(), 3u + noes + 1) << form.name << " " << noes;
            EXPECT_TRUE(f.tables() == before) << form.name << " " << noes;
            EXPECT_EQ(f.mark(form.codes[0], form.register_area), "+|0 |20194 11");
        }
}

// Only the working sections that hold records are asked about, a deleted
// record counted; an empty working set is asked nothing.
TEST(ArchiveReturn, EachWorkingSectionThatHoldsRecordsIsAskedAbout) {
    for (const Form& form : forms) {
        struct Case {
            std::vector<int> holding;  // sections of the working set with a record
            bool deleted;              // that record marked deleted
        } cases[] = {{{}, false}, {{2, 3}, false}, {{3}, true}};
        for (const Case& c : cases) {
            FundAtWork f;
            for (int n = 1; n <= 3; ++n) put(f, form.archive[n - 1], form.codes[0], {}, "20201 1 ");
            for (int n : c.holding) {
                put(f, form.working[n - 1], form.codes[1], {}, "20194 12");
                if (c.deleted) {
                    f.area(form.working[n - 1]).delete_record();
                    f.area(form.working[n - 1]).flush();
                }
            }
            for (int i = 0; i < 3; ++i) f.ui.answer_next(Answer::ok);
            for (std::size_t i = 0; i < c.holding.size(); ++i) f.ui.answer_next(Answer::yes);

            run(f, form);

            std::vector<std::string> asked;
            for (const auto& b : f.ui.boxes())
                if (b.buttons == platform::Buttons::yes_no) asked.push_back(b.text + " | " + b.title);
            std::vector<std::string> expected;
            for (int n : c.holding) expected.push_back(question(n));
            EXPECT_EQ(asked, expected) << form.name;
            for (int area : form.working) EXPECT_EQ(f.keys(area), std::vector<std::string>{std::string(form.codes[0]) + "20201 1 "});
        }
    }
}

// Two archive records of one organisation and period in section 2: summed
// into one working record, after a box for form N-1, silently for form N-2.
TEST(ArchiveReturn, TwoArchiveRecordsOfOneOrganisationAreSummed) {
    for (const Form& form : forms) {
        FundAtWork f;
        for (int n = 1; n <= 3; ++n) put(f, form.archive[n - 1], form.codes[0], cells(f, form, n, 100), "20201 1 ");
        put(f, form.archive[1], form.codes[0], cells(f, form, 2, 1000), "20201 1 ");

        run(f, form);

        const auto said = f.said();
        const std::string box = std::string("ПОЧЕМУ КОРРЕКТИРОВКА 2 РАЗДЕЛА  ????? по ЛПУ : ") + form.codes[0] +
                                " | ВНИМАНИЕ !!!!! ФАЙЛ : № 15";
        EXPECT_EQ(std::count(said.begin(), said.end(), box), form.form == db::Form::n1 ? 1 : 0) << testing::PrintToString(said);
        EXPECT_EQ(said.size(), 3u + 10u + (form.form == db::Form::n1 ? 1 : 0)) << form.name;
        EXPECT_EQ(last(said, 10), report({{{1, 1, 0}, {2, 1, 1}, {1, 1, 0}}})) << form.name;
        xbase::Table& w = f.area(form.working[1]);
        ASSERT_EQ(w.record_count(), 1u);
        EXPECT_EQ(w.record(1).number(first_cell(form.form, 2)), Decimal(100 + 1 + 1000 + 1, 2)) << form.name;
    }
}

// Refusals that change nothing but the current period: a section of the
// period missing from the archive (any organisation counts), a month that
// the archive does not know, sums that do not fit.
TEST(ArchiveReturn, ARefusalChangesNothing) {
    for (const Form& form : forms) {
        {
            FundAtWork f;
            put(f, form.archive[0], form.codes[0], {}, "20201 1 ");
            put(f, form.archive[1], form.codes[1], {}, "20201 1 ");
            put(f, form.archive[2], form.codes[0], {}, "20194 12");
            put(f, form.working[0], form.codes[0], {}, "20194 12");
            const auto before = f.tables();
            run(f, form);
            const std::vector<std::string> said = {
                notices[0], notices[1],
                "НЕТ ДАННЫХ ПО ОДНОМУ ИЗ РАЗДЕЛОВ ДАННОГО ПЕРИОДА( №1,№2,№3 разделы) в АРХИВЕ | "
                "ВНИМАНИЕ ЗАПРОС НЕ ОБРАБОТАН!!!!!"};
            EXPECT_EQ(f.said(), said) << form.name;
            EXPECT_EQ(f.ui.boxes().back().timeout_ms, 3000);
            EXPECT_EQ(f.ui.boxes().back().icon, platform::Icon::stop);
            EXPECT_TRUE(f.tables() == before) << form.name;
        }
        {
            FundAtWork f;
            const std::map<std::string, std::int64_t> most = {{first_cell(form.form, 2), 999999999999900}};
            for (int n : {1, 2, 2, 3}) put(f, form.archive[n - 1], form.codes[0], n == 2 ? most : cells(f, form, n, 0), "20201 1 ");
            put(f, form.working[2], form.codes[1], {}, "20194 12");
            f.ui.answer_next(Answer::ok);
            f.ui.answer_next(Answer::ok);
            f.ui.answer_next(Answer::ok);
            f.ui.answer_next(Answer::yes);
            const auto before = f.tables();
            run(f, form);
            EXPECT_EQ(f.said().back(), "СУММА НЕ ПОМЕЩАЕТСЯ В ПОЛЕ " + std::string(form.shown) + " | ВНИМАНИЕ !!!!") << form.name;
            EXPECT_TRUE(f.tables() == before) << form.name;
        }
    }
}

// The window's boxes: a value of 0 is refused at once; a month of 13 meets
// the archive and finds nothing; the typed period becomes the run's.
TEST(ArchiveReturn, TheWindowsPeriodIsTestedForEmptyValuesAlone) {
    for (const Form& form : forms) {
        struct Case {
            const char *god, *kvart, *mes;
            std::string said;
        } cases[] = {
            {"2020", "1", "  ", "Правильно введите год,квартал,месяц | Пустое значение"},
            {"2020", "4", "13",
             "НЕТ ДАННЫХ ПО ОДНОМУ ИЗ РАЗДЕЛОВ ДАННОГО ПЕРИОДА( №1,№2,№3 разделы) в АРХИВЕ | ВНИМАНИЕ ЗАПРОС НЕ ОБРАБОТАН!!!!!"},
            {"2020", " 1", "1", "ЗАПРОС ОБРАБОТАН УСПЕШНО: | ВНИМАНИЕ!!!ЗАПИСИ ВВЕДЕНЫ В РАБОЧИЙ ФАЙЛ"},
        };
        for (const Case& c : cases) {
            FundAtWork f;
            for (int n = 1; n <= 3; ++n) put(f, form.archive[n - 1], form.codes[0], {}, "20201 1 ");
            f.open_main();
            f.type_period(c.god, c.kvart, c.mes);
            f.click(form.button);
            EXPECT_EQ(f.said().back(), c.said) << form.name << " " << c.mes;
            EXPECT_EQ(f.app().god0 + f.app().mes0, std::string("2020") + (c.mes == std::string("1") ? "1 " : c.mes));
        }
    }
}

// A return is one change: whatever write or sync fails, every file is as
// before the press; one that completes writes what it writes without the
// change. Both forms, over a working set of other periods, a register row
// marked, and two archive records of one organisation in section 2 (form
// N-1's box about them comes inside the change).
TEST(ArchiveReturn, AFailedWriteAnywhereLeavesEveryFileAsBeforeThePress) {
    for (const Form& form : forms) {
        const Press<FundAtWork> press{[&form] {
                                          auto f = std::make_unique<FundAtWork>();
                                          busy(*f, form);
                                          put(*f, form.archive[1], form.codes[1], cells(*f, form, 2, 6000), "20201 1 ");
                                          f->on_row(form.codes[0], form.register_area);
                                          db::set_submission_mark(f->area(form.register_area), "0 ", "2019", "4 ", "11",
                                                                  {2020, 1, 5});
                                          f->area(form.register_area).flush();
                                          f->area(23).append_blank();
                                          f->area(23).flush();
                                          f->app().kod_fil = "WW";
                                          for (int i = 0; i < 3; ++i) f->ui.answer_next(Answer::ok);
                                          for (int i = 0; i < 3; ++i) f->ui.answer_next(Answer::yes);
                                          return f;
                                      },
                                      [&form](FundAtWork& f) { run(f, form); }};
        EXPECT_GT(expect_every_failure_puts_back(press), 0) << form.name;
        expect_same_as_without_changes(press);
        expect_journal_synced_before_every_table_write(press, 1);  // its end is its one write point
    }
}
