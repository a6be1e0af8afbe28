// The organisation's unload vgr_00 and reload zagr_01_tfoms of the form 14-Ф
// edition: its own package for the fund, written and read back in-process.
#include "fund_fixture.h"

#include "form14/oms_smo_0.h"
#include "form14/oms_smo_foms.h"

#include "db/work_area_map.h"
#include "demo_packages.h"
#include "exchange/zip_package.h"
#include "sections/press_faults.h"
#include "xbase/dbf_image.h"
#include "xbase/file_faults.h"
#include "xbase/text.h"

namespace {

namespace fs = std::filesystem;
using namespace f14_fund;
using Strings = std::vector<std::string>;

const startup::PeriodBoxes september{"2011", "3 ", "9 "};
const std::vector<std::string> members = {"r_1_0.dbf", "r_2_0.dbf", "r_3_0.dbf"};

// Organisation 01's report of September prepared by "РАСЧЕТ", its screen
// closed again.
void prepared(Site& site) {
    site.app().kod0 = "01";
    form14::raschet(site.s(), september);
    for (platform::Window* w : site.session->windows.open_windows()) delete w;
    site.ui.clear();
}

// "ВЫГРУЗКА в ТФОМС " into `folder`.
void unload_into(Site& site, const fs::path& folder) {
    site.ui.choose_next(folder / "");
    form14::unload(site.s(), september);
}

std::map<int, std::vector<std::string>> tables(Site& site, std::initializer_list<int> areas) {
    std::map<int, std::vector<std::string>> m;
    for (int a : areas) m[a] = records(site.area(a));
    return m;
}

// The members of a package, read with the region's password.
std::vector<xbase::DbfImage> read_package(const fs::path& zip) {
    const exchange::ZipRead read = exchange::read_zip(read_file(zip), members, "demo", 1 << 20, exchange::Plain::refused);
    EXPECT_FALSE(read.fault) << read.detail;
    std::vector<xbase::DbfImage> out;
    for (const exchange::Member& m : read.members) out.push_back(xbase::DbfImage::parse(m.bytes, m.name, xbase::Environment{}));
    return out;
}

std::string text(const xbase::DbfImage& t, const char* field) { return t.value(1, *t.field(field)).text; }
Decimal number(const xbase::DbfImage& t, const char* field) { return t.value(1, *t.field(field)).number; }

}  // namespace

// Each member holds the section's working record alone, in the form 14-Ф
// layout, with the edition's version; the working tables keep no version.
TEST(Form14Exchange, TheUnloadPacksTheWorkingRecordsForTheFund) {
    Site site;
    prepared(site);
    write_report(site.s(), db::area::working, {.code = "01"});  // a second record of the same key, after the first
    const auto before = tables(site, {1, 2, 3, 4, 5, 6});
    const fs::path out = site.scratch.dir / "out";
    fs::create_directories(out);
    unload_into(site, out);
    const Strings said = site.box_texts();
    ASSERT_EQ(said.size(), 2u) << testing::PrintToString(said);
    EXPECT_TRUE(said[0].starts_with(" ВЫХОДНЫЕ ДАННЫЕ БУДУТ ПОМЕЩЕНЫ В ПАПКУ:")) << said[0];
    EXPECT_EQ(said[1], "ЗАПРОС ОБРАБОТАН УСПЕШНО:");
    EXPECT_EQ(tables(site, {1, 2, 3, 4, 5, 6}), before);
    EXPECT_EQ(xbase::trim(site.area(1).text("ver")), "");
    ASSERT_TRUE(fs::exists(out / "OMS_088_01.ZIP"));

    const auto package = read_package(out / "OMS_088_01.ZIP");
    ASSERT_EQ(package.size(), 3u);
    for (int n = 1; n <= 3; ++n) {
        const xbase::DbfImage& t = package[std::size_t(n - 1)];
        EXPECT_EQ(t.header().record_count, 1u) << n;
        EXPECT_EQ(t.header().fields.size(), db::section_layout(db::Form::f14, n).fields().size()) << n;
        EXPECT_EQ(xbase::trim(text(t, "ver")), "V-1.8 от 06.10.2011") << n;
        EXPECT_EQ(text(t, "lpu_cod") + text(t, "god_0") + text(t, "kvart") + text(t, "mes_0"), "0120113 9 ") << n;
        EXPECT_EQ(t.value(1, *t.field("data_ras")).date, (xbase::Date{2011, 10, 5})) << n;
    }
    // The demo report's figures, not those of the record after it.
    EXPECT_EQ(number(package[0], "str_01_3"), cents(125000000));
    EXPECT_EQ(number(package[1], "str_42_6"), cents(1675000 / 4));
    EXPECT_EQ(number(package[2], "str_71_8"), cents(1675000 / 5));
}

// A folder in the database folder, a section without the organisation's
// record of the period, and a package that cannot be written: nothing is
// written anywhere, and the success never shows.
TEST(Form14Exchange, TheUnloadRefusesBeforeItCallsAnythingDone) {
    struct Case {
        const char* what;
        std::function<fs::path(Site&)> folder;
        std::function<void(Site&)> harm;
        std::string said;
    } cases[] = {
        {"the database folder", [](Site& s) { return s.folders.database / "OMS_OUT"; }, nullptr,
         " ВЫХОДНЫЕ ДАННЫЕ ПОМЕЩАТЬ В ПАПКУ:"},
        {"section 3 of another period",
         [](Site& s) { return s.scratch.dir; },
         [](Site& s) {
             s.area(3).go_top();
             s.area(3).replace("mes_0", "8 ");
             s.area(3).commit();
         },
         "НЕСООТВЕТСТВИЕ ДАННЫХ С ЭКРАНА И БД. "},
        {"a folder that is not there", [](Site& s) { return s.scratch.dir / "gone"; }, nullptr, "ФАЙЛ НЕ ЗАПИСАН: "},
    };
    for (const Case& c : cases) {
        Site site;
        prepared(site);
        if (c.harm) c.harm(site);
        const auto before = tables(site, {1, 2, 3, 4, 5, 6});
        unload_into(site, c.folder(site));
        ASSERT_FALSE(site.ui.boxes().empty()) << c.what;
        EXPECT_TRUE(site.box_texts().back().starts_with(c.said)) << c.what << ": " << site.box_texts().back();
        EXPECT_EQ(site.ui.boxes().back().icon, platform::Icon::stop) << c.what;
        EXPECT_EQ(tables(site, {1, 2, 3, 4, 5, 6}), before) << c.what;
        for (const auto& f : fs::recursive_directory_iterator(site.scratch.dir))
            EXPECT_NE(f.path().filename(), "OMS_088_01.ZIP") << c.what;
    }
}

// The package goes from one installation to another: there it replaces the
// stored report of its key (section 3 as well, without a notice), marks
// nothing, compares no version, keeps no status text and no extract.
TEST(Form14Exchange, TheReloadTakesTheOrganisationsOwnPackageBackIntoItsStore) {
    Site sender;
    prepared(sender);
    for (int n : {1, 2, 3}) {
        xbase::Table& t = sender.area(n);
        t.go_top();
        t.replace(n == 1 ? "str_13_3" : n == 2 ? "str_20_5" : "str_60_7", cents(7777));
        t.commit();
    }
    unload_into(sender, sender.scratch.dir);

    Site site;
    site.app().kod0 = "01";
    site.area(16).go_top();
    site.area(16).replace("per_1", "до загрузки");
    site.area(16).commit();
    const auto reg = tables(site, {7});
    site.ui.choose_next(sender.scratch.dir / "OMS_088_01.ZIP");
    form14::load(site.s(), september);
    EXPECT_EQ(site.box_texts(), (Strings{" ВХОДНЫЕ ДАННЫЕ БУДУТ ПОМЕЩЕНЫ В ПАПКУ:" + (sender.scratch.dir / "OMS_088_01.ZIP").string(),
                                         "ОТКОРРЕКТИРОВАНО", "ОТКОРРЕКТИРОВАНО", "  ЗАПРОС ОБРАБОТАН  "}));
    for (int n = 4; n <= 6; ++n) ASSERT_EQ(site.area(n).record_count(), 1u) << n;
    EXPECT_EQ(site.area(4).record(1).number("str_13_3"), cents(7777));
    EXPECT_EQ(site.area(5).record(1).number("str_20_5"), cents(7777));
    EXPECT_EQ(site.area(6).record(1).number("str_60_7"), cents(7777));
    EXPECT_EQ(xbase::trim(site.area(4).record(1).text("ver")), "");
    EXPECT_EQ(tables(site, {7}), reg);
    EXPECT_EQ(xbase::trim(site.area(16).text("per_1")), "до загрузки");
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(site.s().areas.table(db::area::package[n]), nullptr) << n;
        EXPECT_FALSE(fs::exists(site.folders.database / "INP" / members[std::size_t(n - 1)])) << n;
    }
    EXPECT_EQ(site.s().areas.selected(), 1);

    // Into a store without the report: appended.
    Site empty;
    for (int n = 4; n <= 6; ++n) empty.area(n).zap();
    empty.app().kod0 = "01";
    empty.ui.choose_next(sender.scratch.dir / "OMS_088_01.ZIP");
    form14::load(empty.s(), september);
    EXPECT_EQ(empty.box_texts()[1], "ВВЕДЕНО");
    for (int n = 4; n <= 6; ++n) EXPECT_EQ(empty.area(n).record_count(), 1u) << n;
    EXPECT_EQ(*empty.area(4).record(1).date("data_ras"), (xbase::Date{2011, 10, 5}));
}

// Only "OMS_088_" + its own code + ".ZIP" is taken, and its records must be
// the organisation's; a refusal stores nothing and leaves no extract.
TEST(Form14Exchange, TheReloadRefusesEveryOtherPackage) {
    Site sender;
    prepared(sender);
    unload_into(sender, sender.scratch.dir);
    const fs::path own = sender.scratch.dir / "OMS_088_01.ZIP";
    struct Case {
        std::string kod0, name;
        std::string said;
    } cases[] = {
        {"01", "OMS_088_02.ZIP", " эти файлы не от ЛПУ, (д.б. формат OMS_088_01.ZIP)OMS_088_02.ZIP"},
        {"01", "OMS_60_01.ZIP", " эти файлы не от ЛПУ, (д.б. формат OMS_088_01.ZIP)OMS_60_01.ZIP"},
        {"02", "OMS_088_01.ZIP", " эти файлы не от ЛПУ, (д.б. формат OMS_088_02.ZIP)OMS_088_01.ZIP"},
        // 01's records under 02's name.
        {"02", "OMS_088_02.ZIP", "КОД ОРГАНИЗАЦИИ В ОТЧЕТЕ НЕ СООТВЕТСТВУЕТ ИМЕНИ ФАЙЛА: "},
    };
    for (const Case& c : cases) {
        Site site;
        site.app().kod0 = c.kod0;
        const fs::path renamed = site.scratch.dir / c.name;
        fs::copy_file(own, renamed);
        const auto before = snapshot(site.s());
        site.ui.choose_next(renamed);
        form14::load(site.s(), september);
        EXPECT_TRUE(site.box_texts().back().starts_with(c.said)) << c.name << ": " << site.box_texts().back();
        EXPECT_EQ(snapshot(site.s()), before) << c.name;
        for (const std::string& m : members) EXPECT_FALSE(fs::exists(site.folders.database / "INP" / m)) << c.name;
    }
}

// An organisation's form N-1 package for the fund bears the name of its
// form 14-Ф package: the fund's load and the organisation's reload refuse it
// by the first cell of the form 14-Ф record that it lacks, before anything
// is written.
TEST(Form14Exchange, BothLoadsRefuseAFormN1PackageOfTheSameName) {
    static const std::string zip = [] {
        Site sender;
        const fs::path made = sender.scratch.dir / "n1";
        tools::make_fund_packages(sender.scratch.dir, made, sender.scratch.dir / "n2");
        return read_file(made / "OMS_088_01.ZIP");
    }();
    struct Case {
        const char* what;
        void (*press)(startup::Session&, const startup::PeriodBoxes&);
    } cases[] = {
        {"the fund's load", form14::load_received},
        {"the organisation's reload", form14::load},
    };
    for (const Case& c : cases) {
        Site site;
        site.app().kod0 = "01";
        const fs::path file = site.scratch.dir / "OMS_088_01.ZIP";
        write_file(file, zip);
        const auto before = snapshot(site.s());
        site.ui.choose_next(file);
        c.press(site.s(), september);
        ASSERT_FALSE(site.ui.boxes().empty()) << c.what;
        EXPECT_EQ(site.box_texts().back(),
                  "ПАКЕТ НЕ ФОРМЫ 14-Ф: В ТАБЛИЦЕ r_1_0.dbf НЕТ ПОЛЯ str_10_3 (OMS_088_01.ZIP)")
            << c.what;
        EXPECT_EQ(site.ui.boxes().back().icon, platform::Icon::stop) << c.what;
        for (const std::string& t : site.box_texts()) EXPECT_EQ(t.find("ЗАПРОС ОБРАБОТАН"), std::string::npos) << c.what;
        EXPECT_EQ(snapshot(site.s()), before) << c.what;
        EXPECT_EQ(site.s().areas.table(db::area::package[1]), nullptr) << c.what;
        for (const std::string& m : members) EXPECT_FALSE(fs::exists(site.folders.database / "INP" / m)) << c.what;
    }
}

// The three stores are one change: a write that fails in the second leaves
// all three as they were, and says which table failed.
TEST(Form14Exchange, AReloadWhoseWriteFailsLeavesTheStoresAsTheyWere) {
    Site sender;
    prepared(sender);
    for (int n : {1, 2, 3}) {
        sender.area(n).go_top();
        sender.area(n).replace(n == 1 ? "str_13_3" : n == 2 ? "str_20_5" : "str_60_7", cents(4242));
        sender.area(n).commit();
    }
    unload_into(sender, sender.scratch.dir);

    Site site;
    site.app().kod0 = "01";
    const auto before = tables(site, {4, 5, 6});
    const fs::path failing = site.folders.database / "s_2_0.dbf";
    {
        FileFaults faults;
        faults.fail_writes_to(failing);
        site.ui.choose_next(sender.scratch.dir / "OMS_088_01.ZIP");
        form14::load(site.s(), september);
    }
    EXPECT_EQ(tables(site, {4, 5, 6}), before);
    ASSERT_FALSE(site.ui.boxes().empty());
    EXPECT_NE(site.box_texts().back().find("s_2_0.dbf"), std::string::npos) << site.box_texts().back();
    for (const std::string& t : site.box_texts()) EXPECT_NE(t, "  ЗАПРОС ОБРАБОТАН  ");
}

// The reload is one change, from the extract to its deletion: every failed
// write or sync leaves every file of the database folder as before it (the
// store, an earlier extract in INP\), the stop box naming a table; without
// a failure it writes what it writes with changes off.
TEST(Form14Exchange, TheReloadIsOneChange) {
    static const std::string zip = [] {
        Site sender;
        prepared(sender);
        unload_into(sender, sender.scratch.dir);
        return read_file(sender.scratch.dir / "OMS_088_01.ZIP");
    }();
    const Press<Site> press{[] {
                                auto site = std::make_unique<Site>();
                                site->app().kod0 = "01";
                                write_file(site->scratch.dir / "OMS_088_01.ZIP", zip);
                                for (const std::string& m : members)
                                    write_file(site->folders.database / "INP" / m, "an earlier extract");
                                // As the window's dialog leaves it, spelt alike in every site.
                                xbase::Table& settings = site->area(16);
                                settings.go_top();
                                settings.replace("per6", "c:\\dxv\\OMS_088_01.ZIP");
                                settings.flush();
                                return site;
                            },
                            [](Site& site) { site.s().run_program("zagr_01_tfoms"); }};
    EXPECT_GT(expect_every_failure_puts_back(press), 0);
    expect_same_as_without_changes(press);
}
