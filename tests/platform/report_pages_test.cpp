// Every layout of layouts/ printed over its edition's demo installation, as
// the press or print of the program that prints it, and compared page by
// page with the page texts kept in pages/ (page_texts.h).
#include "platform/page_texts.h"
#include "platform/form.h"
#include "platform/report.h"
#include "platform/test_ui.h"
#include "platform/texts.h"
#include "registration.h"

#include "analysis/norm_analyses.h"
#include "analysis/nr_summaries.h"
#include "analysis/volumes.h"
#include "db/work_area_map.h"
#include "demo_install.h"
#include "form14/oms_smo_0.h"
#include "identification/windows.h"
#include "fund/region_totals.h"
#include "smo/lpu_register.h"
#include "startup/config.h"
#include "startup/period.h"
#include "startup/preparation.h"
#include "totals/report_header.h"
#include "xbase/scratch.h"

#include <QPushButton>
#include <QTest>

#include <ctime>
#include <functional>
#include <map>
#include <set>

// The demo installation is made on one day (its periods and marks follow the
// system date), so that its reports read the same whenever the test runs.
extern "C" time_t time(time_t* t) {
    const time_t day = 1796904000;  // 2026-12-10 12:00 UTC
    if (t) *t = day;
    return day;
}

namespace {

// A screen that prints every report it is shown into a PDF file of the
// report's name, unless a report of that name was printed there before.
class PrintingUi : public platform::TestUi {
public:
    explicit PrintingUi(fs::path folder) : folder_(std::move(folder)) {}
    void preview(const platform::Report& r) override {
        TestUi::preview(r);
        const fs::path pdf = folder_ / (r.name + ".pdf");
        if (!fs::exists(pdf)) r.write_pdf(pdf);
        printed.insert(r.name);
    }
    std::set<std::string> printed;

private:
    fs::path folder_;
};

// Who logs in to an edition.
struct Login {
    const char *name, *password;
};

// An edition started on the demo installation and logged in to, as its main
// window finds it.
struct EditionRun {
    PrintingUi ui;
    platform::FixedClock clock{{{2026, 12, 10}, 9, 30, 0}};
    std::unique_ptr<startup::Session> s;
    EditionRun(const fs::path& root, const fs::path& pdfs, const char* program, const Login& login) : ui(pdfs) {
        const startup::Edition& e = *startup::find_edition(program);
        const startup::Folders folders = startup::Folders::under(root, e.database_folder);
        s = std::make_unique<startup::Session>(ui, clock, folders, e);
        register_everything(*s);
        EXPECT_TRUE(startup::load_configuration(*s));
        s->app = startup::start_values(s->edition, s->config.reporting_year);
        EXPECT_TRUE(startup::set_reporting_period(*s));
        s->current_folder = folders.database;
        EXPECT_TRUE(startup::check_presence(*s) && startup::prepare_tables(*s)) << program;
        identification::press_ok(*s, e.identification_window, login.name, login.password);
        EXPECT_NE(s->app.par0, 0) << program;
    }
    ~EditionRun() {
        for (platform::Window* w : s->windows.open_windows()) delete w;
        s->areas.close_all();
    }
};

using Press = std::function<void(startup::Session&)>;

// The region totals of both forms, which the fund's prints of forms N-1 and
// N-2 show: form N-1 over the month its working set holds, form N-2 over the
// start period's insurers' packages loaded from the packages folder.
void region_totals(startup::Session& s) {
    const startup::AppState start = s.app;
    xbase::Table& received = *s.areas.table(db::area::n1_received[1]);
    received.go_top();
    s.app.god0 = received.text("god_0");
    s.app.kvart0 = received.text("kvart");
    s.app.mes0 = received.text("mes_0");
    EXPECT_TRUE(fund::build_n1_region_total(s));
    s.app.god0 = start.god0;
    s.app.kvart0 = start.kvart0;
    s.app.mes0 = start.mes0;
    xbase::Table& settings = *s.areas.table(db::area::settings);
    for (const char* insurer : {"058", "060"}) {
        settings.go_top();
        settings.replace("per6", (tools::demo_packages_folder(s.folders.root) / ("OMS_088_" + std::string(insurer) + ".ZIP")).string());
        settings.flush();
        EXPECT_TRUE(s.run_program("zagr_03a_tfoms")) << insurer;
    }
    EXPECT_TRUE(fund::build_n2_region_total(s));
}

Press reports(db::Form form, std::vector<const char*> layouts) {
    return [=](startup::Session& s) {
        totals::name_the_report(s, form);
        for (const char* l : layouts) s.preview_report(l);
    };
}

Press of_01(void (*press)(startup::Session&)) {
    return [=](startup::Session& s) {
        s.app.dogcod_a = "01";
        press(s);
    };
}

platform::TestUi& screen(startup::Session& s) { return static_cast<platform::TestUi&>(s.ui); }

// The windows of a run closed, as their Esc leaves the main window.
void close_windows(startup::Session& s) {
    for (platform::Window* w : s.windows.open_windows()) delete w;
}

platform::Form& window(startup::Session& s, const char* name) {
    close_windows(s);
    return *static_cast<platform::Form*>(s.windows.open(name));
}

void press(platform::Form& w, const char* button) { QTest::mouseClick(w.button(button), Qt::LeftButton); }

// The statistics paths window's "Печать", which prints the settings record.
void settings_print(startup::Session& s) {
    screen(s).when_modal("zagr_st_nr_tfoms", [](platform::Window& w) { press(static_cast<platform::Form&>(w), "print"); });
    EXPECT_EQ(s.windows.open("zagr_st_nr_tfoms"), nullptr);
}

// The insurer: organisations 01's and 02's packages loaded, the region
// total of form N-1 made and its form printed.
void insurer_prints(startup::Session& s) {
    for (const char* package : {"OMS_58_01.ZIP", "OMS_58_02.ZIP"}) {
        screen(s).choose_next(tools::demo_packages_folder(s.folders.root) / package);
        press(window(s, "oms_smo"), "load");
    }
    press(window(s, "oms_smo"), "raschet_lpu");
    press(window(s, "oms_smo"), "form1");
}

// Form 14-Ф at an organisation: its stored report of the period taken by
// "РАСЧЕТ", then printed by each of its print buttons.
void f14_organisation_prints(startup::Session& s) {
    press(window(s, "oms_smo_0"), "raschet");
    for (const char* button : {"print1", "print2", "print22"}) press(window(s, "oms_smo_0"), button);
}

// Form 14-Ф at the fund: organisation 02's package loaded and written, the
// region total formed and printed.
void f14_fund_prints(startup::Session& s) {
    screen(s).choose_next(tools::demo_packages_folder(s.folders.root) / "OMS_088_02.ZIP");
    press(window(s, "oms_smo_foms"), "Command6");
    screen(s).answer_next(platform::Answer::yes);
    press(window(s, "oms_smo_foms"), "Command7");
    press(window(s, "oms_smo_foms"), "Command1");
    press(window(s, "oms_smo_foms"), "Command4");
}

// Each edition over the installation of its kind of site, logged in to by
// the site's demo login; a layout that two presses print is compared as the
// first prints it.
struct Recipe {
    tools::DemoSite site;
    const char* program;
    Login login;
    std::vector<Press> presses;
};

const std::vector<Recipe>& recipes() {
    using analysis::NormAnalysis;
    using analysis::VolumeButton;
    using smo::Listing;
    using S = startup::Session;
    using tools::DemoSite;
    static const std::vector<Recipe> r = {
        {DemoSite::fund, "pr_oms_foms", {"ТФОМС", "12345"},
         {of_01([](S& s) { analysis::norm_analysis(s, NormAnalysis::picked); }),
          of_01([](S& s) { analysis::norm_analysis(s, NormAnalysis::picked_named); }),
          [](S& s) { analysis::norm_analysis(s, NormAnalysis::every_05); },
          [](S& s) { analysis::norm_analysis(s, NormAnalysis::every_05W); },
          [](S& s) { analysis::norm_analysis(s, NormAnalysis::region); },
          of_01([](S& s) { analysis::volumes(s, VolumeButton::accepted); }),
          of_01([](S& s) { analysis::volumes(s, VolumeButton::paid); }),
          of_01([](S& s) { analysis::volumes(s, VolumeButton::accepted_totals); }),
          of_01([](S& s) { analysis::volumes(s, VolumeButton::paid_totals); }),
          of_01([](S& s) { analysis::norm_fulfilment(s, "stat_f14_01"); }),
          of_01([](S& s) { analysis::norm_fulfilment(s, "stat_f14_01-KOR"); }),
          of_01([](S& s) { analysis::volume_summary(s); }),
          [](S& s) { analysis::all_volume_summary(s); },
          [](S& s) { smo::number_rows(s, Listing::with_errors); },
          [](S& s) { smo::number_rows(s, Listing::without_errors); },
          [](S& s) { smo::number_rows(s, Listing::not_submitted); },
          [](S& s) { smo::number_rows(s, Listing::submitted); },
          [](S& s) { s.preview_report("prot_ohib"); },
          settings_print,
          region_totals,
          reports(db::Form::n1, {"forma_lpu_01_146", "forma_lpu_02_146W", "forma_lpu_03_W", "forma_lpu_02_146",
                                 "forma_lpu_03", "forma_lpu_01", "forma_lpu_02"}),
          reports(db::Form::n2, {"forma_smo_01_146", "forma_smo_02_146W", "forma_smo_03", "forma_smo_02_146",
                                 "forma_cmo_01", "forma_cmo_02", "forma_cmo_03"})}},
        {DemoSite::insurer, "pr_oms_smo", {"CMO058", "demo-smo-058"}, {insurer_prints}},
        {DemoSite::f14_organisation, "pr_oms_smo_foms", {"LPU001", "demo-lpu-001"}, {f14_organisation_prints}},
        {DemoSite::f14_fund, "pr_oms_smo_foms", {"ТФОМС", "12345"}, {f14_fund_prints}},
    };
    return r;
}

}  // namespace

TEST(ReportPages, EveryLayoutPrintsItsPagesAsBefore) {
    Scratch scratch;
    const fs::path pdfs = scratch / "pdf";
    fs::create_directories(pdfs);
    std::set<std::string> printed;
    for (const Recipe& r : recipes()) {
        const fs::path site = scratch / tools::site_name(r.site);
        if (!fs::exists(site)) tools::make_demo_site(site, r.site);
        EditionRun run(site, pdfs, r.program, r.login);
        for (const Press& p : r.presses) p(*run.s);
        for (const platform::MessageBox& b : run.ui.boxes())
            for (const char* refusal : {platform::texts::no_layout, platform::texts::broken_layout})
                EXPECT_NE(b.text.rfind(refusal, 0), 0u) << r.program << ": " << b.text;
        printed.insert(run.ui.printed.begin(), run.ui.printed.end());
    }
    for (const auto& e : fs::directory_iterator(tools::default_layouts_folder())) {
        if (e.path().extension() != ".layout") continue;
        const std::string name = e.path().stem().string();
        if (!printed.count(name)) {
            ADD_FAILURE() << name << " is printed by no press of this test";
            continue;
        }
        expect_pages(name, pdfs / (name + ".pdf"));
    }
}
