// "РАСЧЕТ ЛПУ" at the insurer: the region total of form N-1 summed over
// the received reports of the period, the register's marks and count, and
// the refusals that leave everything as it was.
#include "insurer_fixture.h"

#include "sections/press_faults.h"

#include "db/record_layouts.h"
#include "smo/region_total.h"

namespace {

using xbase::Decimal;

// Every cell of section `n` of a received report: `base` plus the cell's
// place in the layout, in kopecks, so that no two cells hold the same.
void every_cell(Insurer& i, int n, const char* lpu, std::int64_t base, const char* smo = "58",
                const char* period = "20201 1 ") {
    std::map<std::string, std::int64_t> cents;
    std::int64_t place = 0;
    for (const db::Cell& c : db::section_layout(db::Form::n1, n).cells()) cents[c.name] = base + ++place;
    i.received(n, lpu, cents, smo, period);
}

std::vector<std::string> files_of(Insurer& i, const std::vector<std::string>& names) {
    i.session->areas.commit_all();
    std::vector<std::string> bytes;
    for (const std::string& n : names) bytes.push_back(read_file(i.folders.database / n));
    return bytes;
}

const std::vector<std::string> changed_by_a_total = {"f_zor_eve.dbf", "r_1_0.dbf", "r_2_0.dbf", "r_3_0.dbf",
                                                     "ohib_oms.dbf"};

}  // namespace

TEST(RegionTotal, TheCellsOfTheLayoutsAreSummedOverTheOrganisationsOfThePeriod) {
    Insurer i;
    // Summed: 01 (twice: also a report it addressed to another payer), 02,
    // 60 and 77, which the register does not hold. Not summed: a stored
    // region total, other periods before and after.
    struct Report {
        const char* lpu;
        const char* smo;
        const char* period;
        std::int64_t base;
        bool summed;
    } reports[] = {{"01", "58", "20201 1 ", 100000, true},  {"02", "58", "20201 1 ", 200000, true},
                   {"WW", "58", "20201 1 ", 900000, false}, {"60", "58", "20201 1 ", 300000, true},
                   {"01", "60", "20201 1 ", 400000, true},  {"77", "58", "20201 1 ", 500000, true},
                   {"02", "58", "20191 1 ", 600000, false}, {"02", "58", "20201 2 ", 700000, false}};
    for (const Report& r : reports)
        for (int n = 1; n <= 3; ++n) every_cell(i, n, r.lpu, r.base, r.smo, r.period);
    // A row marked for another period is reset and marked again; one never
    // submitted keeps its date.
    i.on_row("58");
    db::set_submission_mark(i.area(7), "0 ", "2019", "4 ", "12", {2020, 1, 5});
    i.area(7).flush();
    i.area(23).append_blank();
    i.app().kod_fil = "58";

    ASSERT_TRUE(smo::build_region_total(*i.session));

    for (int n = 1; n <= 3; ++n) {
        const auto cells = db::section_layout(db::Form::n1, n).cells();
        EXPECT_EQ(cells.size(), n == 1 ? 13u : 84u);
        xbase::Table& total = i.area(10 + n);
        ASSERT_EQ(total.record_count(), 1u) << n;
        const xbase::Record r = total.record(1);
        EXPECT_EQ(r.text("lpu_cod") + r.text("god_0") + r.text("kvart") + r.text("mes_0") + r.text("smo"), "WW20201 1 58");
        EXPECT_EQ(r.date("data_ras"), (xbase::Date{2020, 2, 10}));
        EXPECT_EQ(xbase::trim(r.text("ver")), "");
        std::int64_t place = 0;
        for (const db::Cell& c : cells) {
            ++place;
            std::int64_t sum = 0;
            for (const Report& rep : reports)
                if (rep.summed) sum += rep.base + place;
            EXPECT_EQ(r.number(c.name), Decimal(sum, 2)) << c.name;
        }
    }
    // Each registered organisation counted once, 77 not at all.
    const auto boxes = i.ui.boxes();
    const auto count = std::find_if(boxes.begin(), boxes.end(),
                                    [](const platform::MessageBox& b) { return b.title == "ЗАПРОС ОБРАБОТАН УСПЕШНО"; });
    ASSERT_NE(count, boxes.end());
    EXPECT_EQ(count->text, "КОЛ-ВО ОБРАБОТАННЫХ ЛПУ:=          3");
    EXPECT_EQ(count->timeout_ms, 1500);
    EXPECT_EQ(count->icon, platform::Icon::question);
    for (const char* marked : {"01", "02", "60"}) {
        EXPECT_EQ(i.mark(marked), "+|1 |20201 1 ") << marked;
        EXPECT_EQ(i.row(marked).date("data_ras"), (xbase::Date{2020, 2, 10}));
    }
    for (const char* unmarked : {"58", "p3", "P3"}) {
        EXPECT_EQ(i.mark(unmarked), "-|  |        ") << unmarked;
        EXPECT_EQ(i.row(unmarked).text("reg_0"), "-");
    }
    EXPECT_EQ(i.row("58").date("data_ras"), (xbase::Date{2020, 1, 5}));
    EXPECT_EQ(i.area(23).record_count(), 0u);
    i.area(16).go_top();
    EXPECT_EQ(xbase::trim(i.area(16).text("per_1")), "Формирование формы №2 МЕД");
    EXPECT_EQ(i.app().lpuname, fund_full_name);
    EXPECT_EQ(i.app().adrpoh, "440000, г. Заречный, ул. Советская, д. 1");
    EXPECT_EQ(i.app().naim_fil, insurer_name);
    EXPECT_EQ(i.app().naim0_1, insurer_name);
    EXPECT_EQ(i.ui.opened().back(), "form_lpu_01smo_146");
    EXPECT_EQ(i.session->areas.selected(), 11);
}

// Every refusal comes before the first change: the register's marks, the
// region total tables and ohib_oms stay byte for byte as they were.
TEST(RegionTotal, ARefusalLeavesTheMarksTheTotalAndTheErrorsAsTheyWere) {
    struct Case {
        const char* what;
        std::function<void(Insurer&)> stored;
        const char* text;
        const char* title;
        int timeout_ms;
    } cases[] = {
        {"only other periods", [](Insurer& i) { i.received_report("01", 100, "58", "20191 1 "); },
         "НЕТ ДАННЫХ ПО ПЕРИОДУ 1 РАЗДЕЛА", "ВНИМАНИЕ !!!!!", 3000},
        {"no section 2",
         [](Insurer& i) {
             i.received(1, "01");
             i.received(3, "01");
         },
         "НЕТ ДАННЫХ ПО ПЕРИОДУ 2 РАЗДЕЛА", "ВНИМАНИЕ !!!", 3000},
        {"section 3 only of the region total",
         [](Insurer& i) {
             i.received(1, "01");
             i.received(2, "01");
             i.received(3, "WW");
         },
         "НЕТ ДАННЫХ ПО ПЕРИОДУ 3 РАЗДЕЛА", "ВНИМАНИЕ !!!", 3000},
        {"a sum beyond N(16,2)",
         [](Insurer& i) {
             i.received_report("01");
             i.received_report("02");
             i.received(2, "60", {{"str_19_9", 600000000000000}});
             i.received(2, "p3", {{"str_19_9", 500000000000000}});
         },
         "СУММА НЕ ПОМЕЩАЕТСЯ В ПОЛЕ Стр.19.9", "ВНИМАНИЕ !!!!", 0},
    };
    for (const Case& c : cases) {
        Insurer i;
        c.stored(i);
        i.on_row("02");
        db::set_submission_mark(i.area(7), "0 ", "2020", "1 ", "1 ", {2020, 2, 1});
        i.area(7).flush();
        i.area(11).append_blank();
        i.area(11).replace("lpu_cod", "WW");
        i.area(23).append_blank();
        const auto before = files_of(i, changed_by_a_total);

        EXPECT_FALSE(smo::build_region_total(*i.session)) << c.what;

        ASSERT_EQ(i.ui.boxes().size(), 1u) << c.what;
        const platform::MessageBox b = i.ui.boxes().back();
        EXPECT_EQ(b.text, c.text) << c.what;
        EXPECT_EQ(b.title, c.title) << c.what;
        EXPECT_EQ(b.timeout_ms, c.timeout_ms) << c.what;
        EXPECT_EQ(b.icon, platform::Icon::stop) << c.what;
        EXPECT_EQ(files_of(i, changed_by_a_total), before) << c.what;
        EXPECT_EQ(i.mark("02"), "+|0 |20201 1 ") << c.what;
        EXPECT_TRUE(i.ui.opened().empty()) << c.what;
    }
}

TEST(RegionTotal, TheListResetClearsEveryMarkAndEmptiesTheTotal) {
    Insurer i;
    i.received_report("01");
    i.received_report("02");
    ASSERT_TRUE(smo::build_region_total(*i.session));
    i.area(23).append_blank();
    smo::reset_register_marks(*i.session);
    for (const char* code : {"01", "02", "58", "60", "p3", "P3"}) EXPECT_EQ(i.mark(code), "-|  |        ") << code;
    EXPECT_EQ(i.row("01").date("data_ras"), (xbase::Date{2020, 2, 10}));  // the date stays
    for (int area : {11, 12, 13, 23}) EXPECT_EQ(i.area(area).record_count(), 0u) << area;
    EXPECT_EQ(i.area(14).record_count(), 2u);  // the store keeps the reports
}

// "РАСЧЕТ ЛПУ" and "<0> СПИСОК ЛПУ" are each one change: whatever write or
// sync fails, every file is as before the press, and neither the box that
// reports the outcome nor the total's screen was shown; a press that
// completes writes what it writes without the change.
TEST(RegionTotal, AFailedWriteAnywhereLeavesEveryFileAsBeforeThePress) {
    struct Case {
        const char *button, *outcome;
    } cases[] = {{"raschet_lpu", "КОЛ-ВО ОБРАБОТАННЫХ ЛПУ:="}, {"reset_list", "Нажмите кл. 'РАСЧЕТ ЛПУ'"}};
    for (const Case& c : cases) {
        const Press<Insurer> press{[] {
                                       auto i = std::make_unique<Insurer>();
                                       i->received_report("01", 100);
                                       i->received_report("02", 200, "60");
                                       i->received_report("02", 300, "58", "20194 12");
                                       i->on_row("02");
                                       db::set_submission_mark(i->area(7), "0 ", "2019", "4 ", "12", {2020, 1, 5});
                                       i->area(7).flush();
                                       for (int area : {11, 12, 13, 23}) {
                                           i->area(area).append_blank();
                                           i->area(area).flush();
                                       }
                                       i->open_main();
                                       return i;
                                   },
                                   [&c](Insurer& i) { i.click(c.button); },
                                   [&c](Insurer& i, const std::string& at) {
                                       for (const std::string& said : i.box_texts())
                                           EXPECT_FALSE(said.starts_with(c.outcome)) << at;
                                       EXPECT_EQ(i.ui.opened(), std::vector<std::string>{}) << at;
                                   }};
        EXPECT_GT(expect_every_failure_puts_back(press), 0) << c.button;
        expect_same_as_without_changes(press);
        expect_journal_synced_before_every_table_write(press, 1);  // its end is its one write point
    }
}
