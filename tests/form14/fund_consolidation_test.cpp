#include "fund_fixture.h"

#include "sections/press_faults.h"

#include "form14/region_total_f14.h"

#include "xbase/text.h"

namespace {

using namespace f14_fund;
using Strings = std::vector<std::string>;

const startup::PeriodBoxes september{"2011", "3 ", "9 "};

// The result box, which the section 1 screen's own notices follow.
platform::MessageBox result(const Site& site) {
    for (const platform::MessageBox& b : site.ui.boxes())
        if (b.text.starts_with("КОЛ-ВО ОБРАБОТАННЫХ ЛПУ:=")) return b;
    ADD_FAILURE() << "no result box";
    return {};
}

// The demo's organisation 01 passes; 02 has no section 3; 77, which the
// register lacks, has no section 1 and one line pair off; a WW record and a
// report of August are passed over.
std::string n(std::int64_t c, int width) { return xbase::str(cents(c), width, 2); }

void at_work(Site& site) {
    startup::Session& s = site.s();
    write_report(s, db::area::stores, {.code = "02", .a = 300000, .b = 20000, .base = 500, .three = false});
    Report seventy_seven{.code = "77", .base = 2000, .date = {2011, 9, 30}, .one = false};
    write_report(s, db::area::stores, seventy_seven);
    write_report(s, db::area::stores, {.code = "WW", .a = 1, .b = 1, .base = 1});
    write_report(s, db::area::stores, {.code = "02", .mes = "8 ", .a = 9, .b = 9, .base = 9});
    xbase::Table& three = site.area(6);
    three.select_order(1);
    ASSERT_TRUE(three.seek("7720113 9 "));
    three.replace("str_50_3", cents(1));  // row 21 of section 2 reads 20.21
    three.commit();
    site.area(23).append_blank();  // a failure of an earlier run
    site.area(23).commit();
}

struct Fixture {
    Site site;
    Fixture() { at_work(site); }
};

}  // namespace

TEST(Form14Consolidation, SumsControlsAndMarksEveryOrganisationOfThePeriod) {
    Fixture f;
    Site& site = f.site;
    form14::form_region_total(site.s(), september);

    for (int n = 1; n <= 3; ++n) {
        ASSERT_EQ(site.area(n).record_count(), 1u) << n;
        site.area(n).go_top();
        EXPECT_EQ(site.area(n).text("lpu_cod") + site.area(n).text("god_0") + site.area(n).text("kvart") +
                      site.area(n).text("mes_0"),
                  "WW20113 9 ");
    }
    // Section 1: 01 and 02; section 2: 01, 02 and 77; section 3: 01 and 77.
    EXPECT_EQ(site.area(1).number("str_01_3"), cents(125000000 + 300000));
    EXPECT_EQ(site.area(1).number("str_14_3_3"), cents(7));
    EXPECT_EQ(site.area(2).number("str_15_3"), cents(1000000 + 515 + 2015));
    EXPECT_EQ(site.area(3).number("str_44_3"), cents(1000000 + 2015));
    EXPECT_EQ(site.area(3).number("str_50_3"), cents(1000000 + 25000 * 6 + 1));
    // Section 1 is dated today, section 2 by its first record, section 3 by
    // the lowest code's.
    EXPECT_EQ(*site.area(1).date("data_ras"), (xbase::Date{2011, 10, 5}));
    EXPECT_EQ(*site.area(2).date("data_ras"), (xbase::Date{2011, 10, 5}));
    EXPECT_EQ(*site.area(3).date("data_ras"), (xbase::Date{2011, 10, 5}));

    // 02: the missing section 3, its balance right; 77: one pair, the total
    // right, the balance with zeros for rows 01 and 02.
    const Strings expected = {
        "Нет данных соответствия в файле № 6 по строке 15.3 = " + n(515, 16) + " не <> стр.44.3= " + n(0, 16) +
            "  разн. = " + n(-515, 16),
        "Строка 21.3= " + n(2021, 15) + " не <> стр.50.3= " + n(1, 15) + "  разн. = " + n(-2020, 15),
        "Строки(01.3+02.3-15.3)= " + n(-2015, 15) + " не <> стр.43.3= " + n(147985, 15) + " разн.= " + n(-150000, 15),
    };
    EXPECT_EQ(site.failures(), expected);
    xbase::Table& errors = site.area(23);
    const std::pair<const char*, const char*> named[] = {{"02", "ГБУЗ «Детская городская больница № 2»"}, {"77", ""}, {"77", ""}};
    for (std::uint32_t n = 1; n <= 3; ++n) {
        const xbase::Record r = errors.record(n);
        EXPECT_EQ(xbase::trim_right(r.text("lpu_name")), named[n - 1].first);
        EXPECT_EQ(xbase::trim_right(r.text("zn_str_ekr")), named[n - 1].first);
        EXPECT_EQ(xbase::trim_right(r.text("zn_str_dbf")), named[n - 1].second);
        EXPECT_EQ(r.text("god_0") + r.text("kvart") + r.text("mes_0"), "20113 9 ");
        EXPECT_EQ(xbase::trim(r.text("str0")), "");
    }

    // 01 and 02 are marked; 77 is neither counted nor marked.
    xbase::Table& reg = site.area(7);
    for (reg.go_top(); !reg.eof(); reg.skip()) {
        const std::string code = reg.text("lpu_cod");
        const bool marked = code == "01" || code == "02";
        EXPECT_EQ(reg.text("sdano"), marked ? "+" : "-") << code;
        EXPECT_EQ(reg.text("mes_0"), marked ? "9 " : "  ") << code;
    }
    const platform::MessageBox box = result(site);
    EXPECT_EQ(box.text, "КОЛ-ВО ОБРАБОТАННЫХ ЛПУ:=          2 КОЛ-ВО ОШИБОК =           3");
    EXPECT_EQ(box.title, "  ВНИМАНИЕ !!!!(нажмите кл.Просмотр ошибок)");
    EXPECT_EQ(box.icon, platform::Icon::question);
    EXPECT_EQ(box.timeout_ms, 0);
    EXPECT_EQ(site.ui.opened(), Strings{"form_lpu_01_kop"});

    const startup::AppState& a = site.app();
    EXPECT_EQ(a.kod0, "WW");
    EXPECT_EQ(a.naim0, "Территориальный фонд обязательного медицинского страхования Заречной области");
    EXPECT_EQ(a.lpuname, "ТФОМС Заречной области");
    EXPECT_EQ(a.adrpoh, "440000, г. Заречный, ул. Советская, д. 1");
    EXPECT_EQ(a.ing_sum3, "  ");
    EXPECT_EQ(xbase::trim(site.area(16).text("per_1")), "Формирование формы F-14 МЕД");
    // Left by the last organisation controlled, 77.
    EXPECT_EQ(a.sss153, cents(2015));
    EXPECT_EQ(a.sss443, cents(2015));
}

TEST(Form14Consolidation, APassingPeriodSaysItsCountAndClosesItsBox) {
    Site site;
    form14::form_region_total(site.s(), september);
    EXPECT_EQ(site.failures(), Strings{});
    const platform::MessageBox last = result(site);
    EXPECT_EQ(last.text, "КОЛ-ВО ОБРАБОТАННЫХ ЛПУ:=          1");
    EXPECT_EQ(last.title, "ЗАПРОС ОБРАБОТАН УСПЕШНО");
    EXPECT_EQ(last.timeout_ms, 1500);
    EXPECT_EQ(site.ui.opened(), Strings{"form_lpu_01_kop"});

    // A period held by the region total alone sums nothing and still opens
    // the screen over an empty total.
    Site alone;
    for (int n = 4; n <= 6; ++n) alone.area(n).zap();
    write_report(alone.s(), db::area::stores, {.code = "WW"});
    form14::form_region_total(alone.s(), september);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(alone.area(n).record_count(), 0u) << n;
    EXPECT_EQ(result(alone).text, "КОЛ-ВО ОБРАБОТАННЫХ ЛПУ:=          0");
    EXPECT_EQ(alone.ui.opened(), Strings{"form_lpu_01_kop"});
}

// A refused period, a section without the period, or a sum that does not
// fit stops the run before the register, the totals or the errors change.
TEST(Form14Consolidation, RefusesBeforeAnythingChanges) {
    struct Case {
        const char* what;
        startup::PeriodBoxes boxes;
        void (*prepare)(Site&);
        const char* said;
    } cases[] = {
        {"year 2008", {"2008", "3 ", "9 "}, [](Site&) {}, "Неправильно задан год:"},
        {"no section 3", september, [](Site& s) { s.area(6).zap(); }, "НЕТ ДАННЫХ ПО ДАННОМУ ПЕРИОДУ(3 раздел)"},
        {"no section 1", september, [](Site& s) { s.area(4).zap(); }, "НЕТ ДАННЫХ ПО ДАННОМУ ПЕРИОДУ(1 раздел)"},
        {"a sum too large", september,
         [](Site& s) {
             write_report(s.s(), db::area::stores, {.code = "02", .a = 999999999999999, .two = false, .three = false});
             write_report(s.s(), db::area::stores, {.code = "p3", .a = 999999999999999, .two = false, .three = false});
         },
         "СУММА НЕ ПОМЕЩАЕТСЯ В ПОЛЕ Стр.01.3"},
    };
    for (const Case& c : cases) {
        Site site;
        write_report(site.s(), db::area::working, {.code = "WW"});
        db::set_submission_mark(site.area(7), "0 ", "2011", "3 ", "8 ", {2011, 9, 1});
        site.area(7).flush();
        site.area(23).append_blank();
        site.area(23).commit();
        c.prepare(site);
        const auto before = snapshot(site.s());
        form14::form_region_total(site.s(), c.boxes);
        EXPECT_EQ(snapshot(site.s()), before) << c.what;
        ASSERT_FALSE(site.ui.boxes().empty()) << c.what;
        EXPECT_EQ(site.ui.boxes().back().text, c.said) << c.what;
        EXPECT_EQ(site.ui.opened(), Strings{}) << c.what;
    }
}

// "ФОРМИРОВАНИЕ" is one change: whatever write or sync fails, every file is
// as before the press, and neither its count nor its screen was shown; one
// that completes writes what it writes without the change.
TEST(Form14Consolidation, AFailedWriteAnywhereLeavesEveryFileAsBeforeThePress) {
    const Press<Site> press{[] {
                                auto site = std::make_unique<Site>();
                                at_work(*site);
                                return site;
                            },
                            [](Site& site) { form14::form_region_total(site.s(), september); },
                            [](Site& site, const std::string& at) {
                                for (const std::string& said : site.box_texts())
                                    EXPECT_FALSE(said.starts_with("КОЛ-ВО ОБРАБОТАННЫХ")) << at;
                                EXPECT_EQ(site.ui.opened(), Strings{}) << at;
                            }};
    EXPECT_GT(expect_every_failure_puts_back(press), 0);
    expect_same_as_without_changes(press);
    expect_journal_synced_before_every_table_write(press, 1);  // its end is its one write point
}
