#include "fund_fixture.h"

#include "form14/oms_smo_foms.h"
#include "form14/received_report.h"

#include "db/index_families.h"
#include "db/keys.h"
#include "exchange/zip_package.h"
#include "sections/press_faults.h"
#include "xbase/text.h"

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace f14_fund;
using platform::Answer;
using Strings = std::vector<std::string>;

const startup::PeriodBoxes september{"2011", "3 ", "9 "};

std::string file_bytes(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Organisation 02's report as a package of the region, written with the
// package writer: its three tables made in a folder of their own by the
// same fixture as the working set's, then zipped. `change` alters a
// section's record before it is packed.
fs::path package(Site& site, const std::string& name, const Report& r,
                 void (*change)(xbase::Table&, int section) = nullptr, const std::string& password = "demo") {
    const fs::path dir = site.scratch.dir / ("made_" + name);
    fs::create_directories(dir);
    startup::Session& s = site.s();
    const db::SectionAreas made{{141, 142, 143}};
    for (int n = 1; n <= 3; ++n)
        xbase::Table::create(dir / ("r_" + std::to_string(n) + "_0.dbf"), db::section_layout(db::Form::f14, n).fields(),
                             s.environment)
            ->close();
    for (int n = 1; n <= 3; ++n) s.areas.open(made[n], dir / ("r_" + std::to_string(n) + "_0.dbf"), "made" + std::to_string(n), xbase::OpenMode::exclusive);
    write_report(s, made, r);
    std::vector<exchange::Member> members;
    for (int n = 1; n <= 3; ++n) {
        if (change) {
            s.areas.table(made[n])->go_top();
            change(*s.areas.table(made[n]), n);
            s.areas.table(made[n])->commit();
        }
        s.areas.close(made[n]);
        members.push_back({"r_" + std::to_string(n) + "_0.dbf", file_bytes(dir / ("r_" + std::to_string(n) + "_0.dbf"))});
    }
    const fs::path zip = site.scratch.dir / name;
    exchange::write_zip(zip, members, exchange::Encryption::aes256, password);
    return zip;
}

fs::path inp(Site& site) { return site.folders.database / "INP"; }

bool received_open(Site& site) {
    for (int n = 1; n <= 3; ++n)
        if (site.s().areas.alias(db::area::package[n]) != "v_" + std::to_string(n) + "_0") return false;
    return true;
}

platform::Form& fund_window(Site& site) { return *static_cast<platform::Form*>(site.session->windows.open("oms_smo_foms")); }

}  // namespace

// 01 + 02 - 15 = 100 + 50 - 30 = 120, while 43 says 110.
TEST(Form14Received, ALoadedReportIsWrittenWithItsBalanceCorrected) {
    Site site;
    site.app().kod0 = "WW";  // the fund logged in
    const fs::path zip = package(site, "OMS_088_02.ZIP", {.code = "02", .a = 10000, .b = 5000, .base = 2985},
                                 [](xbase::Table& t, int n) {
                                     if (n == 2) t.replace("str_43_3", cents(11000));
                                 });
    site.ui.choose_next(zip);
    form14::load_received(site.s(), september);
    ASSERT_TRUE(received_open(site)) << ::testing::PrintToString(site.box_texts());
    xbase::Table& v2 = site.area(db::area::package[2]);
    ASSERT_EQ(v2.order(), 1);
    EXPECT_EQ(v2.index_expression(1).text(), db::lpu_period_key_expression);
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(fs::exists(inp(site) / ("r_" + std::to_string(n) + "_0.dbf"))) << n;
    EXPECT_FALSE(fs::exists(inp(site) / "ARX"));  // no copy is kept
    EXPECT_EQ(site.box_texts().back(), "  ЗАПРОС ОБРАБОТАН  ");

    platform::Form& window = fund_window(site);
    site.ui.clear();
    site.ui.answer_next(Answer::yes);
    Site::press(window, "ЗАПИСЬ В БД ТФОМС");

    const Strings said = site.box_texts();
    ASSERT_EQ(said.size(), 3u);
    EXPECT_EQ(said[0], "БУДЕТЕ ЛИ ВЫ, ЗАПИСЫВАТЬ ДАННОЕ ЛПУ В БД ТФОМС, ИЛИ ОТПРАВИТЕ ЛПУ НА КОРРЕКТИРОВКУ ");
    EXPECT_EQ(said[1], "ОCТАТОК ОТКОРРЕКТИРОВАН В СТРОКЕ 43.3 СТАЛ = " + xbase::str(cents(12000), 16, 2) + " БЫЛ = " +
                           xbase::str(cents(11000), 15, 2));
    EXPECT_EQ(said[2], "ЗАПРОС ОБРАБОТАН УСПЕШНО:");
    EXPECT_FALSE(site.is_open("oms_smo_foms"));
    xbase::Table& s2 = site.area(5);
    s2.select_order(1);
    ASSERT_TRUE(s2.seek("0220113 9 "));
    EXPECT_EQ(s2.number("str_43_3"), cents(12000));
    EXPECT_EQ(*s2.date("data_ras"), (xbase::Date{2011, 10, 1}));
    xbase::Table& s1 = site.area(4);
    s1.select_order(1);
    ASSERT_TRUE(s1.seek("0220113 9 "));
    EXPECT_EQ(s1.number("str_14_3_3"), cents(7));
    EXPECT_EQ(site.app().kod0, "WW");
    EXPECT_EQ(xbase::trim(site.area(16).text("per_1")), "Формирование формы №14-Ф(ОМС)");
    for (int n = 1; n <= 3; ++n) {
        EXPECT_FALSE(fs::exists(inp(site) / ("r_" + std::to_string(n) + "_0.dbf"))) << n;
        EXPECT_EQ(site.s().areas.table(db::area::package[n]), nullptr) << n;
    }

    // The window opened again unloads the fund's region total straight away.
    write_report(site.s(), db::area::working, {.code = "WW"});
    const fs::path out = site.scratch.dir / "out";
    fs::create_directories(out);
    site.ui.choose_next(out);
    site.ui.clear();
    Site::press(fund_window(site), "ВЫГРУЗКА ЛПУ на ДИСК ");
    EXPECT_TRUE(fs::exists(out / "OMS_088_WW.ZIP")) << ::testing::PrintToString(site.box_texts());
}

// A damaged or foreign package is refused before anything is written, and
// a cancelled dialog runs no load: area 33 keeps anal_uhet.
TEST(Form14Received, ALoadRefusesWhatFailsItsChecks) {
    struct Case {
        const char* what;
        std::string name;
        void (*change)(xbase::Table&, int);
        std::string password;
        const char* said;
    } cases[] = {
        {"wrong password", "OMS_088_02.ZIP", nullptr, "other", ""},
        {"sections disagree", "OMS_088_02.ZIP", [](xbase::Table& t, int n) { if (n == 3) t.replace("lpu_cod", "01"); },
         "demo", ""},
        {"another sender's name", "OMS_088_01.ZIP", nullptr, "demo", ""},
        {"cancelled", "", nullptr, "demo", "ФАЙЛ НЕ ВЫБРАН, ЗАГРУЗКА НЕ ПРОВОДИТСЯ !!!"},
    };
    for (const Case& c : cases) {
        Site site;
        if (c.name.empty()) site.ui.cancel_next_dialog();
        else site.ui.choose_next(package(site, c.name, {.code = "02"}, c.change, c.password));
        const auto before = snapshot(site.s());
        form14::load_received(site.s(), september);
        EXPECT_EQ(snapshot(site.s()), before) << c.what;
        EXPECT_EQ(site.s().areas.alias(db::area::package[3]), "anal_uhet") << c.what;
        EXPECT_EQ(site.s().areas.table(db::area::package[1]), nullptr) << c.what;
        for (int n = 1; n <= 3; ++n) EXPECT_FALSE(fs::exists(inp(site) / ("r_" + std::to_string(n) + "_0.dbf"))) << c.what;
        if (*c.said) EXPECT_EQ(site.box_texts().back(), c.said) << c.what;
        else EXPECT_EQ(site.ui.boxes().back().icon, platform::Icon::stop) << c.what;
    }
}

// The received sections must agree, carry a known code and a sound period;
// a refusal names the check, writes nothing and leaves the window open.
TEST(Form14Received, WritingRefusesAReportThatFailsItsChecks) {
    struct Case {
        const char* what;
        void (*change)(xbase::Table&, int);
        std::string said;
    } cases[] = {
        {"sections disagree", [](xbase::Table& t, int n) { if (n == 2) t.replace("mes_0", "8 "); },
         "РАЗДЕЛЫ ПРИНЯТОГО ОТЧЕТА НЕ СОВПАДАЮТ ПО КОДУ ЛПУ И ПЕРИОДУ !!!"},
        {"code of the fund", [](xbase::Table& t, int) { t.replace("lpu_cod", "WW"); }, "НЕДОПУСТИМЫЙ КОД ЛПУ В ПРИНЯТОМ ОТЧЕТЕ : WW"},
        {"code not registered", [](xbase::Table& t, int) { t.replace("lpu_cod", "77"); }, "КОДА ЛПУ НЕТ В СПИСКЕ ЛПУ : 77"},
        {"month outside its quarter", [](xbase::Table& t, int) { t.replace("mes_0", "4 "); },
         "НЕПРАВИЛЬНЫЙ ПЕРИОД ПРИНЯТОГО ОТЧЕТА : 20113 4 "},
        {"a balance beyond its cell",
         [](xbase::Table& t, int n) {
             if (n != 1) return;
             for (const char* cell : {"str_01_3", "str_02_3"}) t.replace(cell, xbase::Decimal(999999999999900, 2));
         },
         "СУММА НЕ ПОМЕЩАЕТСЯ В ПОЛЕ Стр.43.3"},
    };
    for (const Case& c : cases) {
        Site site;
        // The tables as a load leaves them, changed where the case says.
        for (int n = 1; n <= 3; ++n)
            xbase::Table::create(inp(site) / ("r_" + std::to_string(n) + "_0.dbf"),
                                 db::section_layout(db::Form::f14, n).fields(), site.s().environment)
                ->close();
        startup::open_section_copies(site.s(), inp(site), db::Family::r, db::area::package, "v_");
        write_report(site.s(), db::area::package, {.code = "02"});
        for (int n = 1; n <= 3; ++n) {
            site.area(db::area::package[n]).go_top();
            c.change(site.area(db::area::package[n]), n);
            site.area(db::area::package[n]).commit();
        }
        platform::Form& window = fund_window(site);
        site.ui.clear();
        const auto before = snapshot(site.s());
        Site::press(window, "ЗАПИСЬ В БД ТФОМС");
        EXPECT_EQ(snapshot(site.s()), before) << c.what;
        EXPECT_EQ(site.box_texts(), Strings{c.said}) << c.what;
        EXPECT_TRUE(site.is_open("oms_smo_foms")) << c.what;
        EXPECT_TRUE(received_open(site)) << c.what;
    }

    // A section 2 of an older layout without row 43.
    {
        Site older;
        for (int n = 1; n <= 3; ++n) {
            auto fields = db::section_layout(db::Form::f14, n).fields();
            if (n == 2) std::erase_if(fields, [](const xbase::FieldSpec& f) { return f.name == "str_43_3"; });
            xbase::Table::create(inp(older) / ("r_" + std::to_string(n) + "_0.dbf"), fields, older.s().environment)->close();
        }
        startup::open_section_copies(older.s(), inp(older), db::Family::r, db::area::package, "v_");
        for (int n = 1; n <= 3; ++n) {
            older.area(db::area::package[n]).append_blank();
            older.area(db::area::package[n]).flush();
        }
        platform::Form& w = fund_window(older);
        older.ui.clear();
        const auto before = snapshot(older.s());
        Site::press(w, "ЗАПИСЬ В БД ТФОМС");
        EXPECT_EQ(snapshot(older.s()), before);
        ASSERT_EQ(older.ui.boxes().size(), 1u);
        EXPECT_NE(older.ui.boxes()[0].text.find(" НЕТ ПОЛЯ str_43_3"), std::string::npos);
    }

    // Nothing loaded: area 33 holds anal_uhet.
    Site none;
    platform::Form& window = fund_window(none);
    none.ui.clear();
    Site::press(window, "ЗАПИСЬ В БД ТФОМС");
    EXPECT_EQ(none.box_texts(), Strings{"НЕТ ПРИНЯТОГО ОТЧЕТА ЛПУ, ЗАГРУЗИТЕ ЕГО С ДИСКА !!! РАЗДЕЛ № 1"});
    EXPECT_TRUE(none.is_open("oms_smo_foms"));
}

// No: the notice, and the window closes; nothing else changes.
TEST(Form14Received, NoClosesTheWindowAndWritesNothing) {
    Site site;
    site.ui.choose_next(package(site, "OMS_088_02.ZIP", {.code = "02"}));
    form14::load_received(site.s(), september);
    ASSERT_TRUE(received_open(site));
    platform::Form& window = fund_window(site);
    site.s().open_window("form_f14_ohib");  // another window stays open: the run goes on
    site.ui.clear();
    const auto before = snapshot(site.s());
    site.ui.answer_next(Answer::no);
    Site::press(window, "ЗАПИСЬ В БД ТФОМС");
    EXPECT_EQ(snapshot(site.s()), before);
    EXPECT_EQ(site.box_texts().back(), " ДАННОЕ ЛПУ НЕ ВВЕДЕНО В БД ТФОМС");
    EXPECT_EQ(site.ui.boxes().back().timeout_ms, 3000);
    EXPECT_FALSE(site.is_open("oms_smo_foms"));
    EXPECT_TRUE(received_open(site));
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(fs::exists(inp(site) / ("r_" + std::to_string(n) + "_0.dbf"))) << n;
}

// The fund's load of a received report and its writing into the store are
// each one change: every failed write or sync leaves every file of the
// database folder as before the press (the earlier extract in INP\, the
// working set, the error table and the status text), and the stop box names
// a table; without a failure each writes what it writes with changes off.
TEST(Form14Received, TheLoadAndTheWritingAreEachOneChange) {
    // One package for every site, its balance to be corrected on writing.
    static const std::string zip = [] {
        Site maker;
        return file_bytes(package(maker, "OMS_088_02.ZIP", {.code = "02", .a = 10000, .b = 5000, .base = 2985},
                                  [](xbase::Table& t, int n) {
                                      if (n == 2) t.replace("str_43_3", cents(11000));
                                  }));
    }();
    // The package chosen as the window's dialog leaves it in per6, under the
    // installation folder's own name, which every site spells alike.
    auto loadable = [](bool stored_before) {
        auto site = std::make_unique<Site>();
        write_file(site->scratch.dir / "OMS_088_02.ZIP", zip);
        // An earlier report's tables in INP\, and the report there already.
        for (int n = 1; n <= 3; ++n)
            xbase::Table::create(inp(*site) / ("r_" + std::to_string(n) + "_0.dbf"),
                                 db::section_layout(db::Form::f14, n).fields(), site->s().environment)
                ->close();
        if (stored_before) write_report(site->s(), db::area::stores, {.code = "02"});
        xbase::Table& settings = site->area(16);
        settings.go_top();
        settings.replace("per6", "c:\\dxv\\OMS_088_02.ZIP");
        settings.flush();
        return site;
    };
    const Press<Site> presses[] = {
        {[&] { return loadable(false); }, [](Site& site) { site.s().run_program("zagr_00_tfoms"); }},
        {[&] {
             auto site = loadable(true);
             site->s().run_program("zagr_00_tfoms");
             fund_window(*site);
             site->ui.clear();
             site->ui.answer_next(Answer::yes);
             return site;
         },
         [](Site& site) {
             auto* window = static_cast<platform::Form*>(site.session->windows.open_windows("oms_smo_foms").at(0));
             Site::press(*window, "ЗАПИСЬ В БД ТФОМС");
         }},
    };
    for (const Press<Site>& press : presses) {
        EXPECT_GT(expect_every_failure_puts_back(press), 0);
        expect_same_as_without_changes(press);
    }
}
