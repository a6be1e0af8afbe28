#include "form14_fixture.h"

#include "form14/export_f123.h"
#include "form14/oms_smo_0.h"

#include "db/work_area_map.h"
#include "exchange/zip_package.h"
#include "platform/form.h"
#include "sections/control_errors.h"
#include "sections/press_faults.h"

#include <QLineEdit>
#include <QTableWidget>

namespace {

namespace fs = std::filesystem;
using xbase::Decimal;
using Strings = std::vector<std::string>;

Decimal cents(std::int64_t c) { return Decimal(c, 2); }

const startup::PeriodBoxes september{"2011", "3 ", "9 "};

void keyed(xbase::Table& t, const char* code, const char* mes = "9 ") {
    t.append_blank();
    t.replace("lpu_cod", code);
    t.replace("god_0", "2011");
    t.replace("kvart", "3 ");
    t.replace("mes_0", mes);
    t.commit();
}

}  // namespace

TEST(Form14Window, RaschetPreparesTheStoredReportOrBlankOnes) {
    Site site;
    site.area(23).append_blank();
    site.app().kod0 = "01";
    form14::raschet(site.s(), september);
    EXPECT_EQ(site.ui.opened(), Strings{"form_lpu_01_kop"});
    EXPECT_EQ(site.area(23).record_count(), 0u);
    for (int n = 1; n <= 3; ++n) ASSERT_EQ(site.area(n).record_count(), 1u) << n;
    EXPECT_EQ(site.area(1).number("str_01_3"), cents(125000000));
    EXPECT_EQ(*site.area(1).date("data_ras"), (xbase::Date{2011, 10, 5}));
    EXPECT_EQ(site.app().ing_sum3, "        12500.00");
    EXPECT_EQ(site.app().naim0, "ГБУЗ «Городская поликлиника № 1»");
    EXPECT_EQ(site.app().ostkon, cents(125000000));
    EXPECT_EQ(xbase::trim(site.area(16).text("per_1")), "Формирование формы F-14 МЕД");

    // Only section 1 stored: the others are blank keyed records of today.
    Site other;
    keyed(other.area(4), "02");
    other.app().kod0 = "02";
    other.clock = platform::FixedClock{{{2011, 10, 7}, 9, 0, 0}};
    form14::raschet(other.s(), september);
    EXPECT_EQ(other.area(2).text("lpu_cod") + other.area(2).text("mes_0"), "029 ");
    EXPECT_EQ(*other.area(2).date("data_ras"), (xbase::Date{2011, 10, 7}));
    EXPECT_EQ(other.area(2).number("str_43_3"), Decimal());
    EXPECT_EQ(other.app().ing_sum3, "         3800.00");

    // A code that the register and the amounts lack.
    Site unknown;
    unknown.app().kod0 = "77";
    form14::raschet(unknown.s(), september);
    EXPECT_EQ(unknown.app().naim0, "? ");
    EXPECT_EQ(unknown.app().lpuname, " ");
    EXPECT_EQ(unknown.app().ing_sum3, "  ");
    EXPECT_EQ(unknown.app().ostkon, Decimal());
    EXPECT_EQ(unknown.area(1).text("lpu_cod"), "77");
}

// A refused period and a blank organisation change nothing.
TEST(Form14Window, RaschetRefusesBeforeItEmptiesAnything) {
    struct Case {
        const char* kod0;
        startup::PeriodBoxes boxes;
        const char* said;
    } cases[] = {{"01", {"2009", "3 ", "9 "}, "Неправильно задан год:"},
                 {"01", {"2011", "1 ", "4 "}, "Неправильно задано соответствие месяц-квартал:"},
                 {"", september, "НЕ ЗАДАН КОД ЛПУ, РАСЧЕТ НЕВОЗМОЖЕН !!!"}};
    for (const Case& c : cases) {
        Site site;
        keyed(site.area(1), "01");
        site.area(23).append_blank();
        site.app().kod0 = c.kod0;
        form14::raschet(site.s(), c.boxes);
        EXPECT_EQ(site.box_texts(), Strings{c.said});
        EXPECT_EQ(site.area(1).record_count(), 1u);
        EXPECT_EQ(site.area(23).record_count(), 1u);
        EXPECT_TRUE(site.ui.opened().empty());
    }
}

// "РАСЧЕТ" is one change: whatever write or sync fails, the working tables,
// the error table and prom_izm hold what they held before; one that
// completes writes what it writes without the change. The stored report
// copied, and blank records for a code the stores lack.
TEST(Form14Window, AFailedWriteAnywhereInRaschetLeavesTheReportPreparedBefore) {
    for (const char* code : {"01", "77"}) {
        const Press<Site> press{[code] {
                                    auto site = std::make_unique<Site>();
                                    site->app().kod0 = code;
                                    for (int n = 1; n <= 3; ++n) keyed(site->area(n), "02");  // an older report
                                    site->area(23).append_blank();
                                    return site;
                                },
                                [](Site& site) { form14::raschet(site.s(), september); }};
        EXPECT_GT(expect_every_failure_puts_back(press), 0) << code;
        expect_same_as_without_changes(press);
    }
}

TEST(Form14Window, ReviewAndUnloadWantTheOrganisationsPreparedReport) {
    Site site;
    site.app().kod0 = "01";
    form14::review(site.s(), september);
    EXPECT_EQ(site.box_texts(), Strings{"НЕСООТВЕТСТВИЕ ДАННЫХ С ЭКРАНА И БД. "});
    site.ui.clear();
    form14::raschet(site.s(), september);
    for (platform::Window* w : site.session->windows.open_windows()) delete w;
    form14::review(site.s(), {"2011", "3 ", "8 "});
    EXPECT_EQ(site.box_texts(), Strings{"НЕСООТВЕТСТВИЕ ДАННЫХ С ЭКРАНА И БД. "});
    form14::review(site.s(), september);
    EXPECT_TRUE(site.is_open("form_lpu_01_kop"));

    // A cancelled dialog runs no program.
    site.ui.clear();
    form14::unload(site.s(), september);
    form14::load(site.s(), september);
    EXPECT_EQ(site.box_texts(), (Strings{"НЕ ВЫБРАНА ПАПКА ДЛЯ ВЫХОДНЫХ ДАННЫХ !!!", "ФАЙЛ НЕ ВЫБРАН, ЗАГРУЗКА НЕ ПРОВОДИТСЯ !!!"}));
    EXPECT_TRUE(site.ui.programs().empty());
}

// The rows of the export: line 65 sums six lines, line 71 carries line 57,
// column 6 goes into column 5; names from the register, the fund's for WW.
TEST(Form14Export, EveryRowOfThePeriodFromTheStores) {
    Site site;
    xbase::Table& three = site.area(6);
    for (const char* code : {"WW", "77"}) {
        keyed(three, code);
        for (int line = 55; line <= 71; ++line)
            for (int column : {5, 6}) three.replace(db::cell_name(std::to_string(line), column), cents(100));
        three.replace("str_57_3", cents(5700));
        three.replace("str_44_8", cents(4400));
        three.commit();
    }
    keyed(three, "02", "8 ");  // another period
    site.ui.choose_next(site.scratch.dir);
    form14::export_for_form123(site.s(), september);
    EXPECT_EQ(site.box_texts(),
              (Strings{"ВВОДЯТСЯ ДАННЫЕ ЗА: год,квартал,месяц  2011  3   9 ", "ЗАПИСАНО ЗАПИСЕЙ В ФАЙЛ: SPR_124_BUX  = ",
                       "ФАЙЛ СОЗДАН ДЛЯ РАБОТЫ , ЕГО НЕОБХОДИМО ВЫГРУЗИТЬ В ЭКОН.ОТДЕЛ ЛПУ ! ",
                       " ВЫХОДНЫЕ ДАННЫЕ НЕ ПОМЕЩАТЬ В ПАПКУ С:DXV\\BD_F14_BUX\\OMS_OUT: ",
                       " ВЫХОДНЫЕ ДАННЫЕ БУДЕТ ПОМЕЩЕНЫ В ПАПКУ:" + site.scratch.dir.string() + "/",
                       "ЗАПРОС ОБРАБОТАН УСПЕШНО:"}));
    EXPECT_EQ(site.ui.boxes()[1].title, "         3");
    EXPECT_TRUE(fs::exists(site.scratch.dir / "SPR_124_BUX.ZIP"));
    EXPECT_TRUE(fs::exists(site.folders.database / "OMS_OUT" / "SPR_124_BUX.dbf"));

    auto table = xbase::Table::open(site.folders.database / "OMS_OUT" / "SPR_124_BUX.dbf", xbase::Environment{});
    ASSERT_EQ(table->record_count(), 3u);
    const xbase::Record demo = table->record(1), fund = table->record(2), unknown = table->record(3);
    EXPECT_EQ(demo.text("cd"), "01");
    EXPECT_EQ(xbase::trim(demo.text("naim")), "ГБУЗ «Городская поликлиника № 1»");
    EXPECT_EQ(demo.number("str_02_3"), cents(90000000));
    // The demo's line 44: 10000.00 in column 3, 2000.00 in columns 4-8.
    EXPECT_EQ(demo.number("str_44_3"), cents(1000000));
    EXPECT_EQ(demo.number("str_44_5"), cents(400000));
    EXPECT_EQ(xbase::trim(fund.text("naim")), "Территориальный фонд обязательного медицинского страхования Заречной области");
    EXPECT_EQ(fund.number("str_02_3"), Decimal());
    EXPECT_EQ(fund.number("str_65_5"), cents(1200));
    EXPECT_EQ(fund.number("str_71_5"), cents(200));
    EXPECT_EQ(fund.number("str_71_3"), cents(5700));
    EXPECT_EQ(fund.number("str_70_4"), Decimal());
    EXPECT_EQ(xbase::trim(unknown.text("naim")), "?????");
    EXPECT_EQ(site.app().naim0, "");
}

TEST(Form14Export, APeriodWithoutSectionThreeWritesNoRow) {
    Site site;
    keyed(site.area(4), "02", "8 ");
    form14::export_for_form123(site.s(), {"2011", "3 ", "8 "});
    EXPECT_EQ(site.box_texts().back(), "ФАЙЛ НЕ СОЗДАН ДЛЯ РАБОТЫ !");
    EXPECT_EQ(xbase::Table::open(site.folders.database / "OMS_OUT" / "SPR_124_BUX.dbf", xbase::Environment{})->record_count(), 0u);
    EXPECT_FALSE(fs::exists(site.scratch.dir / "SPR_124_BUX.ZIP"));

    // The notice comes before the period check; no section 1 of the period
    // leaves the table as it was.
    site.ui.clear();
    form14::export_for_form123(site.s(), {"2009", "3 ", "9 "});
    EXPECT_EQ(site.box_texts(), (Strings{"ВВОДЯТСЯ ДАННЫЕ ЗА: год,квартал,месяц  2009  3   9 ", "Неправильно задан год:"}));
    site.ui.clear();
    form14::export_for_form123(site.s(), {"2011", "3 ", "7 "});
    EXPECT_EQ(site.box_texts().back(), "НЕСООТВЕТСТВИЕ ДАННЫХ С ЭКРАНА И БД. ");
    // A cancelled folder dialog runs no packer.
    site.ui.clear();
    form14::export_for_form123(site.s(), september);
    EXPECT_EQ(site.box_texts().back(), "НЕ ВЫБРАНА ПАПКА ДЛЯ ВЫХОДНЫХ ДАННЫХ !!!");
}

// A sum that the export table cannot hold writes nothing.
TEST(Form14Export, ASumThatDoesNotFitEmptiesNothing) {
    Site site;
    keyed(site.area(6), "77");
    site.area(6).replace("str_65_3", Decimal::integer(9999999999999LL));
    site.area(6).replace("str_66_3", Decimal::integer(9999999999999LL));
    site.area(6).commit();
    form14::export_for_form123(site.s(), september);
    EXPECT_EQ(site.box_texts().back(), "ЗНАЧЕНИЯ НЕ ПОМЕЩАЮТСЯ В ПОЛЯ, ИСПРАВЬТЕ ДАННЫЕ: str_65_3");
}

// The export's table is one change: whatever write or sync fails, it holds
// the rows of the export before; an export that completes writes what it
// writes without the change. Rows of the period (the folder then refused,
// so that nothing is written after the change), and a period without
// section 3, which only empties the table.
TEST(Form14Export, AFailedWriteAnywhereLeavesTheRowsOfTheExportBefore) {
    const struct Case {
        const char* what;
        startup::PeriodBoxes boxes;
    } cases[] = {{"rows", september}, {"no row", {"2011", "3 ", "8 "}}};
    for (const Case& c : cases) {
        const Press<Site> press{[] {
                                    auto site = std::make_unique<Site>();
                                    keyed(site->area(4), "02", "8 ");
                                    auto before = xbase::Table::open(site->folders.database / "OMS_OUT" / "SPR_124_BUX.dbf",
                                                                     site->s().environment);
                                    before->append_blank();  // a row of an earlier export
                                    before->replace("cd", "02");
                                    before->close();
                                    site->ui.choose_next(std::string(300, 'x'));
                                    return site;
                                },
                                [&c](Site& site) { form14::export_for_form123(site.s(), c.boxes); }};
        EXPECT_GT(expect_every_failure_puts_back(press), 0) << c.what;
        expect_same_as_without_changes(press);
    }
}

// The packer reads the table that the export's change has written.
TEST(Form14Export, ThePackageHoldsTheRowsJustWritten) {
    Site site;
    site.ui.choose_next(site.scratch.dir);
    form14::export_for_form123(site.s(), september);
    const fs::path table = site.folders.database / "OMS_OUT" / "SPR_124_BUX.dbf";
    ASSERT_EQ(xbase::Table::open(table, xbase::Environment{})->record_count(), 1u);
    const auto read = exchange::read_zip(read_file(site.scratch.dir / "SPR_124_BUX.ZIP"), {"spr_124_bux.dbf"}, "demo",
                                         1 << 20, exchange::Plain::accepted);
    ASSERT_FALSE(read.fault);
    ASSERT_EQ(read.members.size(), 1u);
    EXPECT_EQ(read.members[0].bytes, read_file(table));
}

TEST(Form14ErrorList, ListsAreaTwentyThreeInRedUnlessANoteSaysOtherwise) {
    Site site;
    site.app().kod0 = "01";
    for (const char* note : {"", "ИНФОРМАЦИЯ", "СПРАВКА по строке 05"}) {
        sections::append_control_error(site.s(), "Строка 16.3=", "01");
        site.area(23).replace("str0", note);
    }
    site.s().areas.select(23);
    auto* list = static_cast<platform::Form*>(site.session->windows.open("form_f14_ohib"));
    EXPECT_EQ(list->windowTitle().toStdString(), "ОШИБКИ ПО ФОРМЕ №2  КОТОРЫЕ НЕОБХОДИМО ИСПРАВИТЬ");
    QTableWidget& g = *list->grid("errors");
    Strings headers;
    for (int c = 0; c < g.columnCount(); ++c) headers.push_back(g.horizontalHeaderItem(c)->text().toStdString());
    EXPECT_EQ(headers, (Strings{"Дата ввода", "Строка в которой ошибка", "Вид ошибки", "Lpu_name", "God_0", "Kvart", "Mes_0",
                                "Zn_str_ekr", "Zn_str_dbf"}));
    ASSERT_EQ(g.rowCount(), 3);
    const QColor red(255, 0, 0), green(0, 185, 47);
    for (int c = 0; c < g.columnCount(); ++c) {
        EXPECT_EQ(g.item(0, c)->foreground().color(), red);
        EXPECT_EQ(g.item(1, c)->foreground().color(), green);
        EXPECT_EQ(g.item(2, c)->foreground().color(), green);
    }
    EXPECT_EQ(list->box("lpu_name")->text().toStdString(), "ГБУЗ «Городская поликлиника № 1»");
    // No second copy of the table is opened.
    EXPECT_EQ(site.s().areas.area_of("ohib_f14"), std::nullopt);
    Site::press(*list, "ПЕЧАТЬ");
    EXPECT_EQ(site.ui.previews(), Strings{"prot_ohib"});
    EXPECT_EQ(site.s().areas.selected(), 23);
}

// The sheet takes its key and its values from the insurer's record in area
// 1; where area 1 holds another table it stores nothing.
TEST(Form14Sheet, StoresTheRecordItShows) {
    Site insurer("pr_oms_smo");
    xbase::Table& work = insurer.area(1);
    keyed(work, "58");
    work.replace("str_17_3", cents(1700));
    work.commit();
    insurer.area(23).append_blank();
    auto* sheet = static_cast<platform::Form*>(insurer.session->windows.open("form_f14-f_lpu"));
    EXPECT_EQ(sheet->box("lpu_cod")->text().toStdString(), "58");
    Site::escape(*sheet);
    EXPECT_EQ(insurer.box_texts(), Strings{"ВВЕДЕНО"});
    EXPECT_FALSE(insurer.is_open("form_f14-f_lpu"));
    EXPECT_EQ(insurer.area(23).record_count(), 0u);
    xbase::Table& store = insurer.area(4);
    ASSERT_EQ(store.record_count(), 1u);
    EXPECT_EQ(store.record(1).number("str_17_3"), cents(1700));

    Site f14;
    keyed(f14.area(1), "01");
    auto* other = static_cast<platform::Form*>(f14.session->windows.open("form_f14-f_lpu"));
    Site::press(*other, "Авар.выход");
    EXPECT_FALSE(f14.is_open("form_f14-f_lpu"));
    EXPECT_EQ(f14.area(4).record_count(), 1u);  // the demo's own report only
}

// Opened where its record is not bound, the sheet stores nothing, and each
// way out closes it: it has no close box.
TEST(Form14Sheet, EveryWayOutClosesItWhereItsRecordIsNotBound) {
    for (const char* way : {"Esc", " >>>>> Лист", "Авар.выход"}) {
        Site f14;
        keyed(f14.area(1), "01");
        auto* sheet = static_cast<platform::Form*>(f14.session->windows.open("form_f14-f_lpu"));
        if (std::string(way) == "Esc")
            Site::escape(*sheet);
        else
            Site::press(*sheet, way);
        EXPECT_FALSE(f14.is_open("form_f14-f_lpu")) << way;
        EXPECT_EQ(f14.area(4).record_count(), 1u) << way;  // the demo's own report only
    }
}

// The participants' sheet names its error list form_oms_ohib: the list of
// whichever error table area 23 holds.
TEST(Form14ErrorList, FormOmsOhibIsTheListOfTheTableInAreaTwentyThree) {
    struct Case {
        const char* program;
        const char* window;
        const char* caption;
    } cases[] = {
        {"pr_oms_smo_foms", "form_smo_ohib", "ОШИБКИ ПО ФОРМЕ №2  КОТОРЫЕ НЕОБХОДИМО ИСПРАВИТЬ"},
        {"pr_zor_eve", "form_lpu_ohib", "ОШИБКИ ПО ФОРМЕ №1  КОТОРЫЕ НЕОБХОДИМО ИСПРАВИТЬ"},
    };
    for (const Case& c : cases) {
        Site site(c.program);
        site.s().areas.select(23);
        auto* list = static_cast<platform::Form*>(site.session->windows.open("form_oms_ohib"));
        ASSERT_TRUE(list) << c.program;
        EXPECT_EQ(list->name(), c.window) << c.program;
        EXPECT_EQ(list->windowTitle().toStdString(), c.caption) << c.program;
    }
}
