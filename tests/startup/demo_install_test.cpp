#include "demo_install.h"

#include "xbase/scratch.h"

#include "db/index_families.h"
#include "exchange/zip_package.h"
#include "startup/config.h"
#include "startup/edition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using startup::Folders;

std::string trimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

std::unique_ptr<xbase::Table> open(const fs::path& p, const xbase::Environment& env) {
    return xbase::Table::open(p, env, {xbase::OpenMode::shared, true, false});
}

std::vector<std::string> column(const fs::path& p, const char* field) {
    xbase::Environment env;
    auto t = open(p, env);
    std::vector<std::string> out;
    for (std::uint32_t n = 1; n <= t->record_count(); ++n) out.push_back(trimmed(t->record(n).text(field)));
    return out;
}

bool holds(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

// The member tables of a demo package, read from a copy in `out`.
std::vector<std::unique_ptr<xbase::Table>> package_tables(const fs::path& zip, const std::vector<std::string>& members,
                                                          const Scratch& out, const xbase::Environment& env) {
    const auto read = exchange::read_zip(read_file(zip), members, "demo", 1 << 20, exchange::Plain::refused);
    EXPECT_FALSE(read.fault) << zip;
    std::vector<std::unique_ptr<xbase::Table>> t;
    for (const exchange::Member& m : read.members) {
        write_file(out / m.name, m.bytes);
        t.push_back(open(out / m.name, env));
    }
    return t;
}

// One installation shared by the read-only checks.
class DemoInstall : public testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = new Scratch;
        tools::make_demo_install(scratch_->dir / "dxv", scratch_->dir / "no_layouts");
    }
    static void TearDownTestSuite() { delete scratch_; }
    static Folders folders() { return Folders::under(scratch_->dir / "dxv"); }
    static Scratch* scratch_;
};
Scratch* DemoInstall::scratch_ = nullptr;

// Every file an edition requires, also the extracted tables that the fund
// would only warn about; the folders hold nothing else but the fund's
// packages and statistics files waiting in the import folder and the
// analyses' tables in stat.
TEST_F(DemoInstall, EveryRequiredAndPreparedTableIsThere) {
    const fs::path db = folders().database;
    for (const startup::Edition& e : startup::editions()) {
        const fs::path db = Folders::under(scratch_->dir / "dxv", e.database_folder).database;
        for (const startup::RequiredFile& f : e.required) EXPECT_TRUE(fs::is_regular_file(db / f.path)) << e.program << ": " << f.path;
        for (const startup::TableStep& t : e.tables) EXPECT_TRUE(fs::is_regular_file(db / t.file)) << e.program << ": " << t.file;
    }
    for (const char* sub : {"INP", "INP/ARX", "import", "stat", "out"}) {
        EXPECT_TRUE(fs::is_directory(db / sub)) << sub;
        for (const fs::directory_entry& f : fs::directory_iterator(db / sub))
            EXPECT_TRUE(f.is_directory() || std::string(sub) == "INP" || std::string(sub) == "import" ||
                        std::string(sub) == "stat")
                << f.path();
    }
    std::set<std::string> stat;
    for (const fs::directory_entry& f : fs::directory_iterator(db / "stat")) stat.insert(f.path().filename().string());
    EXPECT_EQ(stat, (std::set<std::string>{"lpu_norm.dbf", "nr_00.dbf", "nr_01.dbf", "nr_02.dbf", "otdlpu.dbf", "st_00.dbf"}));
}

// Every section table at the full layout; only the fund's working set of
// form N-1, its archives and the last extract hold reports.
TEST_F(DemoInstall, SectionTablesHaveTheFullLayout) {
    using db::Family;
    struct Case {
        Family family;
        const char* folder;
        int section;
        std::size_t fields;
        std::uint32_t records;
    } cases[] = {
        {Family::r, "", 1, 20, 0},     {Family::r, "", 2, 91, 0},     {Family::r, "", 3, 91, 0},
        {Family::s, "", 1, 20, 5},     {Family::s, "", 2, 91, 5},     {Family::s, "", 3, 91, 5},
        {Family::t, "", 1, 20, 55},    {Family::t, "", 2, 91, 55},    {Family::t, "", 3, 91, 55},
        {Family::r, "ARX", 1, 20, 0},  {Family::r, "ARX", 2, 91, 0},  {Family::r, "ARX", 3, 91, 0},
        {Family::r, "INP", 1, 20, 1},  {Family::r, "INP", 2, 91, 1},  {Family::r, "INP", 3, 91, 1},
        {Family::rr, "", 1, 23, 0},    {Family::rr, "", 2, 121, 0},   {Family::rr, "", 3, 70, 0},
        {Family::ss, "", 1, 23, 0},    {Family::ss, "", 2, 121, 0},   {Family::ss, "", 3, 70, 0},
        {Family::tt, "", 1, 23, 24},   {Family::tt, "", 2, 121, 24},  {Family::tt, "", 3, 70, 24},
    };
    xbase::Environment env;
    for (const Case& c : cases) {
        const fs::path p = folders().database / c.folder / (db::section_table(c.family, c.section) + ".dbf");
        auto t = open(p, env);
        EXPECT_EQ(t->fields().size(), c.fields) << p;
        EXPECT_EQ(t->record_count(), c.records) << p;
        EXPECT_EQ(t->code_page_mark(), 0xC9) << p;
    }
}

TEST_F(DemoInstall, RegistersHoldTheirRows) {
    const fs::path db = folders().database;
    const auto lpu = column(db / "f_zor_eve.dbf", "lpu_cod");
    for (const char* code : {"p3", "P3", "01", "02", "58", "60"}) EXPECT_TRUE(holds(lpu, code)) << code;
    EXPECT_EQ(std::set<std::string>(lpu.begin(), lpu.end()).size(), lpu.size()) << "codes repeat";
    EXPECT_EQ(column(db / "smo.dbf", "cod"), (std::vector<std::string>{"58", "60"}));
    EXPECT_EQ(column(db / "f_zor_eve0.dbf", "lpu_cod"), lpu);

    // Every row has a Russian name and an address; the insurers and P3 have
    // not submitted, the organisations of the fund's working set have.
    struct Case {
        const char* table;
        std::vector<const char*> filled;
    } cases[] = {{"f_zor_eve.dbf", {"lpu_name", "adr_poh"}}, {"smo.dbf", {"q_name", "q_j", "q_adres"}}};
    xbase::Environment env;
    for (const Case& c : cases) {
        auto t = open(db / c.table, env);
        for (std::uint32_t n = 1; n <= t->record_count(); ++n) {
            const xbase::Record r = t->record(n);
            const bool submitted = std::string(c.table) == "f_zor_eve.dbf" && r.text("lpu_cod") != "P3";
            EXPECT_EQ(r.text("sdano"), submitted ? "+" : "-") << c.table << " " << n;
            EXPECT_EQ(r.text("reg_0"), "-") << c.table << " " << n;
            EXPECT_EQ(trimmed(r.text("god_0") + r.text("kvart") + r.text("mes_0")).empty(), !submitted) << c.table << " " << n;
            for (const char* f : c.filled) EXPECT_NE(trimmed(r.text(f)), "") << c.table << " " << n << " " << f;
        }
    }
    EXPECT_EQ(trimmed(open(db / "f_zor_eve.dbf", env)->record(1).text("lpu_name")), "ГБУЗ «Городская поликлиника № 1»");
    EXPECT_EQ(open(db / "f_zor_eve.dbf", env)->record(1).number("ost_kon"), xbase::Decimal(125000000, 2));
}

TEST_F(DemoInstall, OneWorkRecordAndAnEmptyErrorList) {
    xbase::Environment env;
    EXPECT_EQ(open(folders().database / "prom_izm.dbf", env)->record_count(), 1u);
    EXPECT_EQ(open(folders().database / "ohib_oms.dbf", env)->record_count(), 0u);
}

TEST_F(DemoInstall, EveryEditionReadsItsConfiguration) {
    const int this_year = xbase::system_date().year;
    struct Case {
        const char* program;
        int year;
        const char *kvart, *mes;
    } cases[] = {
        {"pr_zor_eve", this_year, "", ""},       {"pr_oms_smo", this_year, "", ""},
        {"pr_oms_foms", this_year, "", ""},      {"pr_zor_eve_k", 2015, "1 ", "2 "},
        {"pr_zor_eve_kor", 2012, "3 ", "9 "},    {"pr_zor_eve_foms", 2011, "3 ", "9 "},
        {"pr_oms_smo_foms", 2011, "3 ", "9 "},
    };
    ASSERT_EQ(std::size(cases), startup::editions().size());
    for (const Case& c : cases) {
        const startup::EditionConfig conf = startup::read_edition_config(folders(), *startup::find_edition(c.program));
        EXPECT_EQ(conf.reporting_year, c.year) << c.program;
        EXPECT_EQ(conf.kvart, c.kvart) << c.program;
        EXPECT_EQ(conf.mes, c.mes) << c.program;
    }
}

TEST_F(DemoInstall, SecretsAreReadableByTheirOwnerOnly) {
    std::vector<fs::path> secrets = {folders().program / "archive.conf"};
    for (const auto& e : fs::directory_iterator(folders().program))
        if (e.path().extension() == ".accounts") secrets.push_back(e.path());
    ASSERT_EQ(secrets.size(), 7u);
    for (const fs::path& p : secrets)
        EXPECT_EQ(fs::status(p).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write) << p;
}

TEST_F(DemoInstall, TheFundIsNamedForTheRegionTotals) {
    const auto fund = startup::read_settings(startup::fund_config_file(folders()));
    EXPECT_EQ(fund.at("fund_name"), "Территориальный фонд обязательного медицинского страхования Заречной области");
    EXPECT_EQ(fund.at("fund_postal_address"), "440000, г. Заречный, ул. Советская, д. 1");
}

// The packages of the demo organisations for the demo insurers, for the
// period the insurer's edition starts on, with figures whose totals agree,
// beside the demo insurers' for the fund.
TEST_F(DemoInstall, ThePackagesOfTheDemoOrganisationsAreThereForTheInsurers) {
    const fs::path folder = tools::demo_packages_folder(scratch_->dir / "dxv");
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    std::set<std::string> expected;
    for (const char* insurer : {"58", "60"})
        for (const char* lpu : {"01", "02", "58", "60", "p3"}) expected.insert(std::string("OMS_") + insurer + "_" + lpu + ".ZIP");
    expected.insert({"OMS_088_058.ZIP", "OMS_088_060.ZIP"});
    EXPECT_EQ(names, expected);

    const xbase::Date today = xbase::system_date();
    const int month = today.month == 1 ? 12 : today.month - 1;
    const std::string period = std::to_string(today.month == 1 ? today.year - 1 : today.year) +
                               std::to_string((month - 1) / 3 + 1) + " " + (month < 10 ? std::to_string(month) + " " : std::to_string(month));
    Scratch out;
    xbase::Environment env;
    const auto t = package_tables(folder / "OMS_60_02.ZIP", {"r_1_0.dbf", "r_2_0.dbf", "r_3_0.dbf"}, out, env);
    ASSERT_EQ(t.size(), 3u);
    for (const auto& section : t) {
        const xbase::Record r = section->record(1);
        EXPECT_EQ(r.text("smo") + r.text("lpu_cod") + r.text("god_0") + r.text("kvart") + r.text("mes_0"), "6002" + period);
    }
    auto cell = [&](int n, const char* name) { return t[std::size_t(n - 1)]->record(1).number(name); };
    EXPECT_EQ(cell(2, "str_10_8"), cell(2, "str_11_8") + cell(2, "str_12_8") + cell(2, "str_13_8") + cell(2, "str_14_8") +
                                       cell(2, "str_11b_8") + cell(2, "str_11c_8") + cell(2, "str_12b_8"));
    EXPECT_EQ(cell(2, "str_10_8") + cell(2, "str_15_8"),
              cell(1, "str_06_3") + cell(1, "str_07a_3") - cell(1, "str_07b_3") - cell(1, "str_07_3"));
    EXPECT_EQ(cell(3, "str_21_8") + cell(3, "str_26_8"), cell(1, "str_08_3") - cell(1, "str_09_3"));
    EXPECT_EQ(cell(1, "str_02_3"), cell(1, "str_03_3") + cell(1, "str_04_3"));
    EXPECT_FALSE(cell(1, "str_01_3").is_zero());
    EXPECT_FALSE(fs::exists(scratch_->dir / "dxv" / ".packing"));
}

// A period `back` months before the month before the system month, as the
// tables key it.
std::string months_before_start(int back) {
    const xbase::Date today = xbase::system_date();
    int year = today.year, month = today.month - 1 - back;
    while (month < 1) {
        month += 12;
        --year;
    }
    return std::to_string(year) + std::to_string((month - 1) / 3 + 1) + " " +
           (month < 10 ? std::to_string(month) + " " : std::to_string(month));
}

std::set<std::string> periods_of(const fs::path& table) {
    xbase::Environment env;
    auto t = open(table, env);
    std::set<std::string> out;
    for (std::uint32_t n = 1; n <= t->record_count(); ++n) {
        const xbase::Record r = t->record(n);
        out.insert(r.text("god_0") + r.text("kvart") + r.text("mes_0"));
    }
    return out;
}

// The fund holds the month before the start period in its working set, as
// its loads left it, the months before that in its archives, and the start
// period's packages in its import folder.
TEST_F(DemoInstall, TheFundIsAtWorkOnTheMonthBeforeItsStart) {
    const fs::path db = folders().database;
    std::set<std::string> archived, insurers;
    for (int back = 2; back <= 12; ++back) archived.insert(months_before_start(back));
    for (int back = 1; back <= 12; ++back) insurers.insert(months_before_start(back));
    for (const char* t : {"s_1_0.dbf", "s_2_0.dbf", "s_3_0.dbf"})
        EXPECT_EQ(periods_of(db / t), std::set<std::string>{months_before_start(1)}) << t;
    for (const char* t : {"t_1_0.dbf", "t_2_0.dbf", "t_3_0.dbf"}) EXPECT_EQ(periods_of(db / t), archived) << t;
    for (const char* t : {"tt_1_0.dbf", "tt_2_0.dbf", "tt_3_0.dbf"}) EXPECT_EQ(periods_of(db / t), insurers) << t;
    EXPECT_EQ(column(db / "INP" / "r_1_0.dbf", "lpu_cod"), std::vector<std::string>{"p3"});
    EXPECT_EQ(periods_of(db / "INP" / "r_3_0.dbf"), std::set<std::string>{months_before_start(1)});
    xbase::Environment env;
    auto reg = open(db / "f_zor_eve.dbf", env);
    for (std::uint32_t n = 1; n <= reg->record_count(); ++n) {
        const xbase::Record r = reg->record(n);
        if (r.text("lpu_cod") == "P3") continue;
        EXPECT_EQ(r.text("sdano") + r.text("ohib_0") + r.text("god_0") + r.text("kvart") + r.text("mes_0"),
                  "+0 " + months_before_start(1))
            << r.text("lpu_cod");
    }

    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(db / "import")) names.insert(e.path().filename().string());
    // The statistics files of the year of the month before today.
    const xbase::Date today = xbase::system_date();
    const std::string year = std::to_string(today.month == 1 ? today.year - 1 : today.year);
    EXPECT_EQ(names, (std::set<std::string>{"OMS_088_01.ZIP", "OMS_088_02.ZIP", "OMS_088_58.ZIP", "OMS_088_60.ZIP",
                                            "OMS_088_p3.ZIP", "NR" + year + ".DBF", "ST" + year + ".DBF", "REETERR.DBF"}));
    // An insurer's report of the start period, apart in the packages
    // folder, whose totals are the sums of their parts.
    Scratch out;
    const auto t = package_tables(tools::demo_packages_folder(scratch_->dir / "dxv") / "OMS_088_060.ZIP", {"rr_1_0.dbf", "rr_2_0.dbf", "rr_3_0.dbf"}, out, env);
    ASSERT_EQ(t.size(), 3u);
    for (const auto& section : t) {
        const xbase::Record r = section->record(1);
        EXPECT_EQ(r.text("lpu_cod") + r.text("god_0") + r.text("kvart") + r.text("mes_0"), "60" + months_before_start(0));
    }
    auto cell = [&](int n, const std::string& name) { return t[std::size_t(n - 1)]->record(1).number(name); };
    EXPECT_EQ(cell(1, "str_03_3"), cell(1, "str_04_3") + cell(1, "str_10_3"));
    EXPECT_EQ(cell(1, "str_04_3"), cell(1, "str_05_3") + cell(1, "str_07_3") + cell(1, "str_09_3"));
    EXPECT_EQ(cell(1, "str_13_3"), cell(1, "str_14_3") + cell(1, "str_15_3") + cell(1, "str_16_3") + cell(1, "str_17_3"));
    EXPECT_EQ(cell(1, "str_06_3"), cell(1, "str_15_3"));
    for (const char* col : {"8", "9"}) {
        auto c = [&](const char* row) { return cell(2, std::string("str_") + row + "_" + col); };
        EXPECT_EQ(c("18"), c("19") + c("20") + c("21") + c("22") + c("11b") + c("11c") + c("12b")) << col;
        EXPECT_EQ(c("23"), c("24") + c("26") + c("27") + c("16b") + c("28")) << col;
    }
    for (const char* col : {"3", "4", "5", "6"}) {
        auto c = [&](int row) { return cell(3, "str_" + std::to_string(row) + "_" + col); };
        EXPECT_EQ(c(30), c(31) + c(32) + c(33)) << col;
        EXPECT_EQ(c(35), c(36) + c(37) + c(38) + c(39) + c(40) + c(41) + c(42) + c(43)) << col;
        EXPECT_FALSE(c(30).is_zero()) << col;
    }
}

TEST(DemoInstallRun, CopiesOnlyLayoutFiles) {
    Scratch s;
    fs::create_directories(s / "layouts");
    write_file(s / "layouts" / "list.layout", "[body]\n<p>x</p>\n");
    write_file(s / "layouts" / "notes.txt", "not a layout");
    write_file(s / "layouts" / "forma_f14_00.layout", "[body]\n<p>14</p>\n");
    tools::make_demo_install(s / "dxv", s / "layouts");
    const Folders f = Folders::under(s / "dxv");
    EXPECT_EQ(read_file(f.program / "list.layout"), "[body]\n<p>x</p>\n");
    EXPECT_FALSE(fs::exists(f.program / "notes.txt"));
    // The form 14-Ф application's layouts go into its own folder.
    EXPECT_EQ(read_file(s / "dxv" / "pr_n14" / "forma_f14_00.layout"), "[body]\n<p>14</p>\n");
    EXPECT_FALSE(fs::exists(f.program / "forma_f14_00.layout"));
}

TEST(DemoInstallRun, RefusesAnExistingDatabase) {
    Scratch s;
    tools::make_demo_install(s / "dxv", s / "no_layouts");
    const Folders f = Folders::under(s / "dxv");
    {
        xbase::Environment env;
        auto smo = xbase::Table::open(f.database / "smo.dbf", env);
        smo->append_blank();
        smo->replace("cod", "99");
        smo->close();
    }
    fs::remove(f.program / "pr_zor_eve.conf");
    EXPECT_THROW(tools::make_demo_install(s / "dxv", s / "no_layouts"), tools::InstallExists);
    EXPECT_EQ(column(f.database / "smo.dbf", "cod"), (std::vector<std::string>{"58", "60", "99"}));
    EXPECT_FALSE(fs::exists(f.program / "pr_zor_eve.conf")) << "the program folder was written again";

    // An empty database folder is a database folder too.
    Scratch t;
    fs::create_directories(t / "dxv" / "bd_oms");
    EXPECT_THROW(tools::make_demo_install(t / "dxv", t / "no_layouts"), tools::InstallExists);
    EXPECT_TRUE(fs::is_empty(t / "dxv" / "bd_oms"));
    EXPECT_FALSE(fs::exists(t / "dxv" / "pr_oms"));
}

}  // namespace
