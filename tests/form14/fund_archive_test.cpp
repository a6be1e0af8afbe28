#include "fund_fixture.h"

#include "sections/press_faults.h"

#include "form14/archive_f14.h"

#include "xbase/text.h"

namespace {

using namespace f14_fund;
using platform::Answer;
using Strings = std::vector<std::string>;

const startup::PeriodBoxes september{"2011", "3 ", "9 "};
const db::SectionAreas& archive = db::area::f14::archive;

std::string period_of(xbase::Table& t, std::uint32_t n) {
    const xbase::Record r = t.record(n);
    return r.text("lpu_cod") + r.text("mes_0");
}

// The working set holds September of 01 (the demo's) and 02, and a record
// of August in section 1; the archive holds September of 01 in sections 1
// and 2 and August of 02.
void at_work(Site& site) {
    startup::Session& s = site.s();
    write_report(s, db::area::stores, {.code = "02", .date = {2011, 9, 20}});
    write_report(s, db::area::stores, {.code = "p3", .mes = "8 ", .two = false, .three = false});
    write_report(s, archive, {.code = "01", .a = 1, .b = 1, .base = 1, .three = false});
    write_report(s, archive, {.code = "02", .mes = "8 "});
}

struct Fixture {
    Site site;
    Fixture() { at_work(site); }
    void answer(std::initializer_list<Answer> answers) {
        for (Answer a : answers) site.ui.answer_next(a);
    }
};

}  // namespace

// Every question comes before the first change: No to any of them leaves
// every table as it was.
TEST(Form14Archive, IntoTheArchiveAsksEveryQuestionFirst) {
    Fixture f;
    const auto before = snapshot(f.site.s());
    f.answer({Answer::ok, Answer::ok, Answer::ok, Answer::yes, Answer::no});
    form14::to_archive(f.site.s(), september);
    EXPECT_EQ(snapshot(f.site.s()), before);
    const auto boxes = f.site.ui.boxes();
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[0].text, "ВНИМАНИЕ !!! ДАННЫЕ № 1 БУДУТ ПЕРЕМЕЩЕНЫ В АРХИВ");
    EXPECT_EQ(boxes[0].timeout_ms, 3000);
    EXPECT_EQ(boxes[3].text, "ВНИМАНИЕ !!! В АРХИВЕ № 1, ЕСТЬ ЗАПИСИ ПО ДАННОМУ ПЕРИОДУ, КОТОРЫЕ БУДУТ АННУЛИРОВАНЫ");
    EXPECT_EQ(boxes[3].title, "БУДЕТЕ ИХ УДАЛЯТЬ ???");
    EXPECT_EQ(boxes[3].icon, platform::Icon::stop);
    EXPECT_EQ(boxes[4].text, "ВНИМАНИЕ !!! В АРХИВЕ № 2, ЕСТЬ ЗАПИСИ ПО ДАННОМУ ПЕРИОДУ, КОТОРЫЕ БУДУТ АННУЛИРОВАНЫ");
    EXPECT_EQ(boxes[4].icon, platform::Icon::question);

    // A section that lacks the period: the notices of the others, the refusal.
    Fixture missing;
    missing.site.area(6).zap();
    const auto held = snapshot(missing.site.s());
    form14::to_archive(missing.site.s(), september);
    EXPECT_EQ(snapshot(missing.site.s()), held);
    EXPECT_EQ(missing.site.box_texts(),
              (Strings{"ВНИМАНИЕ !!! ДАННЫЕ № 1 БУДУТ ПЕРЕМЕЩЕНЫ В АРХИВ", "ВНИМАНИЕ !!! ДАННЫЕ № 2 БУДУТ ПЕРЕМЕЩЕНЫ В АРХИВ",
                        "НЕТ ДАННЫХ ПО ОДНОМУ ИЗ РАЗДЕЛОВ ДАННОГО ПЕРИОДА( №1,№2,№3 разделы) В РАБОЧЕМ ФАЙЛЕ"}));

    // A period part of 0 says so and changes nothing.
    Fixture zero;
    const auto kept = snapshot(zero.site.s());
    form14::to_archive(zero.site.s(), {"2011", "3 ", "  "});
    EXPECT_EQ(snapshot(zero.site.s()), kept);
    EXPECT_EQ(zero.site.box_texts(), Strings{"Правильно введите год,квартал,месяц"});
}

TEST(Form14Archive, IntoTheArchiveReplacesThePeriodAndDeletesOnlyWhatItCopied) {
    Fixture f;
    Site& site = f.site;
    site.area(23).append_blank();
    site.area(23).commit();
    db::set_submission_mark(site.area(7), "0 ", "2011", "3 ", "9 ", {2011, 10, 1});
    site.area(7).flush();
    f.answer({Answer::ok, Answer::ok, Answer::ok, Answer::yes, Answer::yes});
    form14::to_archive(site.s(), september);

    // Section 1 of the archive: August of 02, then September of 01 and 02.
    xbase::Table& t1 = site.area(archive[1]);
    ASSERT_EQ(t1.record_count(), 3u);
    EXPECT_EQ(period_of(t1, 1), "028 ");
    EXPECT_EQ(period_of(t1, 2) + period_of(t1, 3), "019 029 ");
    EXPECT_EQ(t1.record(2).number("str_01_3"), cents(125000000));
    EXPECT_EQ(t1.record(3).number("str_14_3_3"), cents(7));
    EXPECT_EQ(*t1.record(3).date("data_ras"), (xbase::Date{2011, 10, 5}));
    // Sections 2 and 3 keep their records' own dates.
    xbase::Table& t2 = site.area(archive[2]);
    ASSERT_EQ(t2.record_count(), 3u);
    EXPECT_EQ(*t2.record(3).date("data_ras"), (xbase::Date{2011, 9, 20}));
    EXPECT_EQ(site.area(archive[3]).record_count(), 3u);
    // The working set keeps August; the errors are gone, the marks reset.
    ASSERT_EQ(site.area(4).record_count(), 1u);
    EXPECT_EQ(period_of(site.area(4), 1), "p38 ");
    EXPECT_EQ(site.area(5).record_count(), 0u);
    EXPECT_EQ(site.area(6).record_count(), 0u);
    EXPECT_EQ(site.area(23).record_count(), 0u);
    xbase::Table& reg = site.area(7);
    for (reg.go_top(); !reg.eof(); reg.skip()) EXPECT_EQ(reg.text("sdano"), "-");

    const auto boxes = site.ui.boxes();
    ASSERT_EQ(boxes.size(), 15u);
    EXPECT_EQ(boxes[5].text, "НАЙДЕНО В РАБОЧЕМ ФАЙЛЕ CООТВЕТСТВУЮЩИХ расчету записей № 1 = ");
    EXPECT_EQ(boxes[5].title, "         2");
    EXPECT_EQ(boxes[6].text, "ЗАПИСАНО В АРХИВ ЗАПИСЕЙ № 1 = ");
    EXPECT_EQ(boxes[7].text, "ОТКОРРЕКТИРОВАНО В АРХИВЕ ЗАПИСЕЙ № 1 = ");
    EXPECT_EQ(boxes[7].title, "         0");
    EXPECT_EQ(boxes[14].text, "ЗАПРОС ОБРАБОТАН УСПЕШНО:");
    EXPECT_EQ(boxes[14].title, "ВНИМАНИЕ!!!ЗАПИСИ ВВЕДЕНЫ В АРХИВ");
}

// Two working records of one organisation: the second is added into the
// first, which keeps its date in section 2 and takes today's in section 1.
TEST(Form14Archive, ASecondRecordOfAKeyIsAddedIntoTheFirst) {
    Fixture f;
    Site& site = f.site;
    for (int n = 8; n <= 10; ++n) site.area(n).zap();
    write_report(site.s(), db::area::stores, {.code = "02", .a = 5, .base = 0, .date = {2011, 9, 25}});
    f.answer({Answer::ok, Answer::ok, Answer::ok});
    form14::to_archive(site.s(), september);
    xbase::Table& t2 = site.area(archive[2]);
    ASSERT_EQ(t2.record_count(), 2u);
    EXPECT_EQ(t2.record(2).number("str_15_3"), cents(1015 + 15));
    EXPECT_EQ(*t2.record(2).date("data_ras"), (xbase::Date{2011, 9, 20}));
    xbase::Table& t1 = site.area(archive[1]);
    EXPECT_EQ(t1.record(2).number("str_01_3"), cents(100000 + 5));
    EXPECT_EQ(*t1.record(2).date("data_ras"), (xbase::Date{2011, 10, 5}));
    const auto boxes = site.ui.boxes();
    ASSERT_GE(boxes.size(), 6u);
    EXPECT_EQ(boxes[3].title, "         3");  // found in section 1
    EXPECT_EQ(boxes[4].title, "         2");  // written
    EXPECT_EQ(boxes[5].title, "         1");  // added into
}

// Each working section that holds records is asked about before anything
// changes; No leaves everything as it was.
TEST(Form14Archive, FromTheArchiveAsksAboutEachWorkingSection) {
    Fixture f;
    Site& site = f.site;
    write_report(site.s(), archive, {.code = "01", .one = false, .two = false});  // section 3 of September
    const auto before = snapshot(site.s());
    f.answer({Answer::ok, Answer::ok, Answer::ok, Answer::yes, Answer::no});
    form14::from_archive(site.s(), september);
    EXPECT_EQ(snapshot(site.s()), before);
    const auto boxes = site.ui.boxes();
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[0].text, "ВНИМАНИЕ !!! ДАННЫЕ №1 БУДУТ ПЕРЕМЕЩЕНЫ ДЛЯ РАБОТЫ ИЗ АРХИВА");
    EXPECT_EQ(boxes[2].text, "ВНИМАНИЕ !!! ДАННЫЕ № 3 БУДУТ ПЕРЕМЕЩЕНЫ ДЛЯ РАБОТЫ ИЗ АРХИВА");
    EXPECT_EQ(boxes[3].text, "ВНИМАНИЕ !!! В РАБОЧЕМ ФАЙЛЕ №1, ЕСТЬ ЗАПИСИ КОТОРЫЕ БУДУТ АННУЛИРОВАНЫ");
    EXPECT_EQ(boxes[4].text, "ВНИМАНИЕ !!! В РАБОЧЕМ ФАЙЛЕ №2, ЕСТЬ ЗАПИСИ КОТОРЫЕ БУДУТ АННУЛИРОВАНЫ");
    EXPECT_EQ(boxes[4].title, "БУДЕТЕ ИХ УДАЛЯТЬ ???");

    // The archive without section 3 of the period: the refusal.
    Fixture missing;
    const auto held = snapshot(missing.site.s());
    form14::from_archive(missing.site.s(), september);
    EXPECT_EQ(snapshot(missing.site.s()), held);
    EXPECT_EQ(missing.site.ui.boxes().back().text,
              "НЕТ ДАННЫХ ПО ОДНОМУ ИЗ РАЗДЕЛОВ ДАННОГО ПЕРИОДА( №1,№2,№3 разделы) в АРХИВЕ");
    EXPECT_EQ(missing.site.ui.boxes().back().timeout_ms, 3000);
}

TEST(Form14Archive, FromTheArchiveTakesThePeriodBackAndMarksSectionOne) {
    Fixture f;
    Site& site = f.site;
    write_report(site.s(), archive, {.code = "01", .date = {2011, 9, 15}, .one = false, .two = false});
    write_report(site.s(), archive, {.code = "p3", .one = false});  // sections 2 and 3 only
    const auto archived = std::vector{records(site.area(8)), records(site.area(9)), records(site.area(10))};
    f.answer({Answer::ok, Answer::ok, Answer::ok, Answer::yes, Answer::yes, Answer::yes});
    form14::from_archive(site.s(), september);

    EXPECT_EQ((std::vector{records(site.area(8)), records(site.area(9)), records(site.area(10))}), archived);
    xbase::Table& s1 = site.area(4);
    ASSERT_EQ(s1.record_count(), 1u);
    EXPECT_EQ(period_of(s1, 1), "019 ");
    EXPECT_EQ(s1.record(1).number("str_01_3"), cents(1));
    EXPECT_EQ(site.area(5).record_count(), 2u);
    xbase::Table& s3 = site.area(6);
    ASSERT_EQ(s3.record_count(), 2u);
    EXPECT_EQ(*s3.record(1).date("data_ras"), (xbase::Date{2011, 9, 15}));
    // Only 01 has section 1 of the period and a register row.
    xbase::Table& reg = site.area(7);
    for (reg.go_top(); !reg.eof(); reg.skip())
        EXPECT_EQ(reg.text("sdano") + reg.text("ohib_0"), reg.text("lpu_cod") == "01" ? "+0 " : "-  ") << reg.text("lpu_cod");
    EXPECT_EQ(site.ui.boxes().back().title, "ВНИМАНИЕ!!!ЗАПИСИ ВВЕДЕНЫ В РАБОЧИЙ ФАЙЛ");
}

// No at any question, and sums that would not fit, leave every table as it
// was, in both directions.
TEST(Form14Archive, NoAtAnyQuestionOrASumTooLargeChangesNothing) {
    struct Case {
        const char* what;
        bool into;
        std::vector<Answer> answers;
        bool too_large = false;
    } cases[] = {
        {"into, No at the first", true, {Answer::ok, Answer::ok, Answer::ok, Answer::no}},
        {"into, No at the second", true, {Answer::ok, Answer::ok, Answer::ok, Answer::yes, Answer::no}},
        {"into, a sum too large", true, {Answer::ok, Answer::ok, Answer::ok, Answer::yes, Answer::yes, Answer::yes}, true},
        {"from, No at the first", false, {Answer::ok, Answer::ok, Answer::ok, Answer::no}},
        {"from, No at the third", false, {Answer::ok, Answer::ok, Answer::ok, Answer::yes, Answer::yes, Answer::no}},
    };
    for (const Case& c : cases) {
        Fixture f;
        Site& site = f.site;
        write_report(site.s(), archive, {.code = "01", .one = false, .two = false});
        if (c.too_large)
            for (int i = 0; i < 2; ++i)
                write_report(site.s(), db::area::stores, {.code = "58", .a = 999999999999999, .two = false, .three = false});
        const auto before = snapshot(site.s());
        for (Answer a : c.answers) site.ui.answer_next(a);
        if (c.into) form14::to_archive(site.s(), september);
        else form14::from_archive(site.s(), september);
        EXPECT_EQ(snapshot(site.s()), before) << c.what;
        EXPECT_EQ(site.ui.boxes().size(), c.answers.size() + (c.too_large ? 1 : 0)) << c.what;
        if (c.too_large) {
            EXPECT_EQ(site.ui.boxes().back().text, "СУММА НЕ ПОМЕЩАЕТСЯ В ПОЛЕ Стр.01.3") << c.what;
        }
    }
}

// Both ways are one change: whatever write or sync fails, every file is as
// before the press; a press that completes writes what it writes without
// the change. Into the archive with the Yes that replaces September there,
// and back with the working set emptied, section 3 of 01 archived too.
TEST(Form14Archive, AFailedWriteAnywhereLeavesEveryFileAsBeforeThePress) {
    struct Case {
        const char* what;
        void (*press)(startup::Session&, const startup::PeriodBoxes&);
        std::vector<Answer> answers;
    } cases[] = {
        {"into", form14::to_archive, {Answer::ok, Answer::ok, Answer::ok, Answer::yes, Answer::yes, Answer::yes}},
        {"from", form14::from_archive, {Answer::ok, Answer::ok, Answer::ok, Answer::yes, Answer::yes, Answer::yes}},
    };
    for (const Case& c : cases) {
        const Press<Site> press{[&c] {
                                    auto site = std::make_unique<Site>();
                                    at_work(*site);
                                    write_report(site->s(), archive, {.code = "01", .one = false, .two = false});
                                    db::set_submission_mark(site->area(7), "0 ", "2011", "3 ", "9 ", {2011, 10, 1});
                                    site->area(7).flush();
                                    for (Answer a : c.answers) site->ui.answer_next(a);
                                    return site;
                                },
                                [&c](Site& site) { c.press(site.s(), september); }};
        EXPECT_GT(expect_every_failure_puts_back(press), 0) << c.what;
        expect_same_as_without_changes(press);
        expect_journal_synced_before_every_table_write(press, 1);  // its end is its one write point
    }
}
