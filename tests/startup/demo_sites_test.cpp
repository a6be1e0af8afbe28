// Each kind of site has a demonstration installation of its own, configured
// for today, holding its own work alone.
#include "demo_figures.h"
#include "demo_install.h"

#include "xbase/scratch.h"

#include "exchange/zip_package.h"
#include "startup/config.h"
#include "startup/edition.h"
#include "xbase/dbf_image.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using startup::Folders;
using tools::DemoSite;

std::uint32_t records(const fs::path& table) {
    xbase::Environment env;
    return xbase::Table::open(table, env, {xbase::OpenMode::shared, true, false})->record_count();
}

std::set<std::string> files(const fs::path& folder) {
    std::set<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return out;
    for (const auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
    return out;
}

class DemoSites : public testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = new Scratch;
        for (DemoSite s : {DemoSite::organisation, DemoSite::insurer, DemoSite::fund, DemoSite::f14_organisation, DemoSite::f14_fund})
            tools::make_demo_site(dir(s), s, scratch_->dir / "no_layouts");
    }
    static void TearDownTestSuite() { delete scratch_; }
    static fs::path dir(DemoSite s) { return scratch_->dir / tools::site_name(s); }
    static Folders folders(DemoSite s) { return Folders::under(dir(s)); }
    static Scratch* scratch_;
};
Scratch* DemoSites::scratch_ = nullptr;

}  // namespace

TEST_F(DemoSites, TheirNamesAreTheOnesScriptsRunTakes) {
    for (const char* name : {"lpu", "smo", "fund", "f14_lpu", "f14_fund"}) {
        const auto site = tools::site_named(name);
        ASSERT_TRUE(site) << name;
        EXPECT_EQ(std::string(tools::site_name(*site)), name);
    }
    EXPECT_FALSE(tools::site_named("demo"));
}

// The organisation's site has no packages and only the reports of the
// month before the start period in its store, for the year-to-date cells; the
// insurer's the organisations' packages for it; the fund's its import
// folder, the insurers' packages and its working set; form 14-Ф's organisation its stored report and
// its fund the other organisation's package, its working set empty.
TEST_F(DemoSites, EachHoldsItsOwnWorkAlone) {
    const fs::path inbox = "packages";
    EXPECT_TRUE(files(dir(DemoSite::organisation) / inbox).empty());
    const db::Period before = tools::demo_period(xbase::system_date(), 1);
    for (int n = 1; n <= 3; ++n) {
        xbase::Environment env;
        auto t = xbase::Table::open(folders(DemoSite::organisation).database / ("s_" + std::to_string(n) + "_0.dbf"), env,
                                    {xbase::OpenMode::shared, true, false});
        EXPECT_EQ(t->record_count(), tools::demo_organisations().size() * (1 + tools::demo_insurers().size())) << n;
        for (std::uint32_t i = 1; i <= t->record_count(); ++i) {
            const xbase::Record r = t->record(i);
            EXPECT_EQ(r.text("god_0") + r.text("kvart") + r.text("mes_0"), before.god + before.kvart + before.mes) << n;
        }
    }
    EXPECT_TRUE(files(folders(DemoSite::organisation).database / "import").empty());
    EXPECT_EQ(records(dir(DemoSite::organisation) / "bd_f14_bux" / "s_1_0.dbf"), 0u);

    EXPECT_TRUE(files(dir(DemoSite::insurer) / inbox).contains("OMS_58_01.ZIP"));
    EXPECT_TRUE(files(folders(DemoSite::insurer).database / "import").empty());
    EXPECT_EQ(records(folders(DemoSite::insurer).database / "s_1_0.dbf"), 0u);

    EXPECT_TRUE(files(folders(DemoSite::fund).database / "import").contains("OMS_088_01.ZIP"));
    EXPECT_EQ(files(dir(DemoSite::fund) / inbox), (std::set<std::string>{"OMS_088_058.ZIP", "OMS_088_060.ZIP"}));

    const db::Period period = tools::demo_period(xbase::system_date());
    const fs::path f14 = dir(DemoSite::f14_organisation) / "bd_f14_bux";
    for (int n = 1; n <= 3; ++n) {
        xbase::Environment env;
        auto t = xbase::Table::open(f14 / ("s_" + std::to_string(n) + "_0.dbf"), env, {xbase::OpenMode::shared, true, false});
        ASSERT_EQ(t->record_count(), 1u) << n;
        const xbase::Record r = t->record(1);
        EXPECT_EQ(r.text("lpu_cod") + r.text("god_0") + r.text("kvart") + r.text("mes_0"),
                  "01" + period.god + period.kvart + period.mes);
    }
    EXPECT_TRUE(files(dir(DemoSite::f14_organisation) / inbox).empty());

    const fs::path fund14 = dir(DemoSite::f14_fund);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(records(fund14 / "bd_f14_bux" / ("s_" + std::to_string(n) + "_0.dbf")), 0u) << n;
    ASSERT_EQ(files(fund14 / inbox), std::set<std::string>{"OMS_088_02.ZIP"});
    const auto read = exchange::read_zip(read_file(fund14 / inbox / "OMS_088_02.ZIP"), {"r_1_0.dbf", "r_2_0.dbf", "r_3_0.dbf"},
                                         "demo", 1 << 20, exchange::Plain::refused);
    ASSERT_FALSE(read.fault) << read.detail;
    for (const exchange::Member& m : read.members) {
        const xbase::DbfImage t = xbase::DbfImage::parse(m.bytes, m.name, xbase::Environment{});
        EXPECT_EQ(t.value(1, *t.field("lpu_cod")).text + t.value(1, *t.field("mes_0")).text, "02" + period.mes) << m.name;
        EXPECT_TRUE(t.value(1, *t.field("ver")).text.starts_with("V-1.8 от 06.10.2011")) << m.name;
    }
    // Every site shares the region's password and logins.
    const std::string archive = read_file(folders(DemoSite::organisation).program / "archive.conf");
    for (DemoSite s : {DemoSite::insurer, DemoSite::fund, DemoSite::f14_organisation, DemoSite::f14_fund}) {
        EXPECT_EQ(read_file(folders(s).program / "archive.conf"), archive) << tools::site_name(s);
        EXPECT_TRUE(fs::exists(folders(s).program / "PassIn_f14_tfoms.accounts")) << tools::site_name(s);
    }
}

// The fixed editions start on the month before the system month, as the
// date-derived ones do; the archive correction corrects up to that month in
// the system month, and views the month before it in either.
TEST_F(DemoSites, TheFixedEditionsAreConfiguredForToday) {
    const xbase::Date today = xbase::system_date();
    const db::Period period = tools::demo_period(today);
    const Folders f = folders(DemoSite::organisation);
    for (const startup::Edition& e : startup::editions()) {
        const startup::EditionConfig c = startup::read_edition_config(f, e);
        if (e.period_rule != startup::PeriodRule::fixed) {
            EXPECT_EQ(c.reporting_year, today.year) << e.program;
            continue;
        }
        if (e.main_window == "zor_eve_korrek") {
            EXPECT_EQ(c.reporting_year, today.year);
            EXPECT_EQ(c.settings.at("correction_month"), std::to_string(today.month));
            continue;
        }
        EXPECT_EQ(c.kvart + c.mes, period.kvart + period.mes) << e.program;
        // The 2011 edition's window holds its period to the system date.
        EXPECT_EQ(c.reporting_year, e.main_window == "zor_eve" ? today.year : std::stoi(period.god)) << e.program;
    }
}

// The configuration written again for today over an installation as issued.
TEST(DemoSitesToday, AnInstallationAsIssuedIsConfiguredForTodayAgain) {
    Scratch s;
    tools::make_demo_install(s / "dxv", s / "no_layouts", false);
    const Folders f = Folders::under(s / "dxv");
    const startup::Edition& e = *startup::find_edition("pr_zor_eve_foms");
    EXPECT_EQ(startup::read_edition_config(f, e).reporting_year, 2011);
    tools::write_edition_configs(f, true);
    const db::Period period = tools::demo_period(xbase::system_date());
    const startup::EditionConfig c = startup::read_edition_config(f, e);
    EXPECT_EQ(c.reporting_year, xbase::system_date().year);
    EXPECT_EQ(c.kvart + c.mes, period.kvart + period.mes);
}
