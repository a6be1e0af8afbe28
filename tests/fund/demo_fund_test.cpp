// The demonstration installation's fund through a day's work: it starts
// without a warning, refuses to load while its working set holds the month
// before, moves that month into the archive, takes the start period's
// packages from its import folder and the insurers' from its packages
// folder and consolidates both forms.
#include "demo_install.h"

#include "db/keys.h"
#include "db/work_area_map.h"
#include "exchange/programs.h"
#include "fund/archives.h"
#include "fund/batch_intake.h"
#include "fund/region_totals.h"
#include "platform/test_ui.h"
#include "sections/section1_screen.h"
#include "startup/config.h"
#include "startup/period.h"
#include "startup/preparation.h"
#include "totals/working_set.h"
#include "xbase/scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

void load(startup::Session& s, const fs::path& package, const char* loader) {
    xbase::Table& settings = *s.areas.table(db::area::settings);
    settings.go_top();
    settings.replace("per6", package.string());
    settings.flush();
    EXPECT_TRUE(s.run_program(loader)) << package;
}

// The fund's edition started over a demo installation as its main program
// starts it, on the start period.
class DemoFund : public testing::Test {
protected:
    void start(bool as_issued) {
        if (as_issued)
            tools::make_demo_install(scratch.dir);
        else
            tools::make_demo_site(scratch.dir, tools::DemoSite::fund);
        s = std::make_unique<startup::Session>(ui, clock, folders, *startup::find_edition("pr_oms_foms"));
        exchange::register_exchange(*s);
        sections::register_section1_screens(*s);
        ASSERT_TRUE(startup::load_configuration(*s));
        s->app = startup::start_values(s->edition, s->config.reporting_year);
        ASSERT_TRUE(startup::set_reporting_period(*s));
        s->current_folder = folders.database;
        ASSERT_TRUE(startup::check_presence(*s) && startup::prepare_tables(*s));
        EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;  // no table missing in INP
        s->app.kod0 = s->app.kod_fil = "WW";
        s->app.own = {"WW", "ТФОМС населения Заречной области", "440000, г. Заречный, ул. Советская, д. 1"};
        s->app.naim0 = s->app.own.naim0;
        start_state = s->app;
    }
    // The month before the start, which the working set holds, typed and
    // moved into the archive; then the start period typed again.
    void archive_the_month_before() {
        xbase::Table& s_1_0 = *s->areas.table(db::area::n1_received[1]);
        s_1_0.go_top();
        s->app.god0 = s_1_0.text("god_0");
        s->app.kvart0 = s_1_0.text("kvart");
        s->app.mes0 = s_1_0.text("mes_0");
        ui.clear();
        totals::move_into_archive(*s, fund::lpu_archive_move());
        moved = ui.boxes();
        s->app.god0 = s->app.god00 = start_state.god0;
        s->app.kvart0 = s->app.kvart00 = start_state.kvart0;
        s->app.mes0 = s->app.mes00 = start_state.mes0;
    }
    void TearDown() override {
        if (!s) return;
        for (platform::Window* w : s->windows.open_windows()) delete w;
        s->areas.close_all();
    }

    Scratch scratch;
    const startup::Folders folders = startup::Folders::under(scratch.dir);
    platform::TestUi ui;
    platform::FixedClock clock{{xbase::system_date(), 9, 0, 0}};
    std::unique_ptr<startup::Session> s;
    startup::AppState start_state;
    std::vector<platform::MessageBox> moved;  // the boxes of the move
};

}  // namespace

TEST_F(DemoFund, TheDemoFundMovesItsMonthIntoTheArchiveAndTakesTheImportedPackages) {
    start(true);
    // The month before the start is still in the working set.
    EXPECT_FALSE(totals::holds_no_other_period(*s, db::period_key(start_state.god0, start_state.kvart0, start_state.mes0)));
    xbase::Table& s_1_0 = *s->areas.table(db::area::n1_received[1]);
    archive_the_month_before();
    EXPECT_EQ(moved.back().text, "ЗАПРОС ОБРАБОТАН УСПЕШНО:");
    for (const auto& b : moved) EXPECT_NE(b.buttons, platform::Buttons::yes_no) << b.text;
    EXPECT_EQ(s->areas.table(db::area::n1_archive[1])->record_count(), 60u);

    // The start period's packages, loaded one by one, and both totals.
    EXPECT_EQ(s_1_0.record_count(), 0u);
    for (const char* lpu : {"01", "02", "58", "60", "p3"})
        load(*s, folders.database / "import" / ("OMS_088_" + std::string(lpu) + ".ZIP"), "zagr_03_tfoms");
    for (const char* insurer : {"058", "060"})
        load(*s, tools::demo_packages_folder(scratch.dir) / ("OMS_088_" + std::string(insurer) + ".ZIP"), "zagr_03a_tfoms");
    EXPECT_EQ(s_1_0.record_count(), 5u);
    ui.clear();
    ASSERT_TRUE(fund::build_n1_region_total(*s));
    EXPECT_EQ(ui.boxes().back().text, "КОЛ-ВО ОБРАБОТАННЫХ ЛПУ:=          5");  // and no control failed
    EXPECT_EQ(s->areas.table(db::area::control_errors)->record_count(), 0u);
    ASSERT_TRUE(fund::build_n2_region_total(*s));
    EXPECT_EQ(s->areas.table(db::area::working[1])->record_count(), 1u);
}

// "ПРИЕМ всех  *.ZIP 146-Ф" over the fund's site takes every organisation's
// package in one run: its import folder holds no package that the intake
// refuses, and keeps the statistics files.
TEST_F(DemoFund, TheBatchIntakeTakesEveryOrganisationsPackage) {
    start(false);
    archive_the_month_before();
    ui.clear();
    fund::batch_intake(*s, {start_state.god0, start_state.kvart0, start_state.mes0});
    EXPECT_EQ(ui.boxes().back().text, "ЗАПРОС ОБРАБОТАН УСПЕШНО:");
    for (const auto& b : ui.boxes()) EXPECT_NE(b.icon, platform::Icon::stop) << b.text;
    std::set<std::string> stored;
    xbase::Table& s_1_0 = *s->areas.table(db::area::n1_received[1]);
    for (s_1_0.go_top(); !s_1_0.eof(); s_1_0.skip()) stored.insert(s_1_0.text("lpu_cod"));
    EXPECT_EQ(stored, (std::set<std::string>{"01", "02", "58", "60", "p3"}));
    for (const auto& e : fs::directory_iterator(folders.database / "import"))
        EXPECT_NE(e.path().extension(), ".ZIP") << e.path().filename();
    for (const char* insurer : {"058", "060"})
        EXPECT_TRUE(fs::exists(tools::demo_packages_folder(scratch.dir) / ("OMS_088_" + std::string(insurer) + ".ZIP")));
}
