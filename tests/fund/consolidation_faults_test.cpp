// The fund's two consolidations met by every failed write and sync: each is
// one change, and what it did (the deletions it was told to make, the
// failures of the controls, the count) is said, and its screen opened, only
// once the change has happened.
#include "fund_fixture.h"

#include "sections/press_faults.h"

#include "fund/region_totals.h"
#include "fund/texts.h"

namespace {

using platform::Answer;

// The beginnings of the boxes that report the outcome.
const char* const outcome[] = {"ЗАПИСИ(с др. пар.) В КОЛ_ВЕ =          1 УДАЛЕНЫ С БД", "НЕОБХОДИМО ИСПРАВИТЬ ОШИБКИ",
                               "КОЛ-ВО ОБРАБОТАННЫХ"};

void nothing_reported(FundAtWork& f, const std::string& at) {
    for (const std::string& said : f.said())
        for (const char* text : outcome) EXPECT_FALSE(said.starts_with(text)) << at << ": " << said;
    EXPECT_EQ(f.ui.opened(), std::vector<std::string>{}) << at;
}

// A stale total and error row, a register row marked for another period.
void left_from_before(FundAtWork& f, int total_area, const char* code, int register_area) {
    f.area(total_area).append_blank();
    f.area(total_area).replace("lpu_cod", "WW");
    f.area(total_area).flush();
    f.area(23).append_blank();
    f.area(23).flush();
    f.on_row(code, register_area);
    db::set_submission_mark(f.area(register_area), "0 ", "2019", "4 ", "12", {2020, 1, 5});
    f.area(register_area).flush();
}

}  // namespace

// Both consolidations delete records of other periods on the answers, renew
// the marks, write the failures of the controls (form N-1), the totals and
// the status text.
TEST(FundConsolidations, AFailedWriteAnywhereLeavesEveryFileAsBeforeThePress) {
    struct Case {
        const char* what;
        void (*fill)(FundAtWork&);
        bool (*press)(startup::Session&);
    } cases[] = {
        {fund::texts::n1_total_button,
         [](FundAtWork& f) {
             f.received_report("01", 100, "WW");
             f.received_report("60", 300, "WW");
             f.received(2, "02", {{"str_11_4", 5000}}, "WW", "20194 12");
             f.received(3, "02", {{"str_22_4", 7000}}, "WW", "20201 2 ");
             left_from_before(f, 11, "60", 7);
             // Section 1's count; No, then Yes to deleting, in sections 2 and 3.
             for (Answer a : {Answer::ok, Answer::no, Answer::yes, Answer::no, Answer::yes}) f.ui.answer_next(a);
         },
         fund::build_n1_region_total},
        {fund::texts::n2_total_button,
         [](FundAtWork& f) {
             for (int n = 1; n <= 3; ++n) {
                 f.insurers(n, "58", f.every_cell(db::Form::n2, n, 100000));
                 f.insurers(n, "60", f.every_cell(db::Form::n2, n, 200000));
             }
             f.insurers(1, "60", {{"str_01_3", 400}}, "20194 12");
             f.insurers(3, "58", {{"str_29_3", 500}}, "20201 2 ");
             left_from_before(f, 1, "60", 8);
             for (Answer a : {Answer::no, Answer::yes, Answer::ok, Answer::no, Answer::yes}) f.ui.answer_next(a);
         },
         fund::build_n2_region_total},
    };
    for (const Case& c : cases) {
        const Press<FundAtWork> press{[&c] {
                                          auto f = std::make_unique<FundAtWork>();
                                          f->app().naim0 = "ТФОМС населения Заречной области";
                                          c.fill(*f);
                                          return f;
                                      },
                                      [&c](FundAtWork& f) { EXPECT_TRUE(c.press(*f.session)); },
                                      nothing_reported};
        EXPECT_GT(expect_every_failure_puts_back(press), 0) << c.what;
        expect_same_as_without_changes(press);
        expect_journal_synced_before_every_table_write(press, 1);  // its end is its one write point
    }
}
