// Every layout of layouts/ printed over its edition's demo installation, as
// the press or print of the program that prints it, and compared page by
// page with the page texts kept in pages/ (page_texts.h).
#include "platform/page_texts.h"
#include "platform/report.h"
#include "platform/test_ui.h"
#include "platform/texts.h"

#include "analysis/norm_analyses.h"
#include "analysis/nr_summaries.h"
#include "analysis/volumes.h"
#include "db/work_area_map.h"
#include "demo_install.h"
#include "exchange/programs.h"
#include "fund/region_totals.h"
#include "sections/section1_screen.h"
#include "smo/lpu_register.h"
#include "startup/config.h"
#include "startup/period.h"
#include "startup/preparation.h"
#include "totals/report_header.h"
#include "xbase/scratch.h"

#include <ctime>
#include <functional>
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
// report's name.
class PrintingUi : public platform::TestUi {
public:
    explicit PrintingUi(fs::path folder) : folder_(std::move(folder)) {}
    void preview(const platform::Report& r) override {
        TestUi::preview(r);
        r.write_pdf(folder_ / (r.name + ".pdf"));
        printed.insert(r.name);
    }
    std::set<std::string> printed;

private:
    fs::path folder_;
};

// An edition started on the demo installation as its main window finds it.
struct EditionRun {
    PrintingUi ui;
    platform::FixedClock clock{{{2026, 12, 10}, 9, 30, 0}};
    std::unique_ptr<startup::Session> s;
    EditionRun(const fs::path& root, const fs::path& pdfs, const char* program) : ui(pdfs) {
        const startup::Edition& e = *startup::find_edition(program);
        const startup::Folders folders = startup::Folders::under(root, e.database_folder);
        s = std::make_unique<startup::Session>(ui, clock, folders, e);
        sections::register_section1_screens(*s);
        exchange::register_exchange(*s);
        EXPECT_TRUE(startup::load_configuration(*s));
        s->app = startup::start_values(s->edition, s->config.reporting_year);
        EXPECT_TRUE(startup::set_reporting_period(*s));
        s->current_folder = folders.database;
        EXPECT_TRUE(startup::check_presence(*s) && startup::prepare_tables(*s)) << program;
    }
    ~EditionRun() {
        for (platform::Window* w : s->windows.open_windows()) delete w;
        s->areas.close_all();
    }
};

using Press = std::function<void(startup::Session&)>;

// The region totals of both forms, which the fund's prints of forms N-1 and
// N-2 show: form N-1 over the month its working set holds, form N-2 over the
// start period's insurers' packages loaded from the import folder.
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
        settings.replace("per6", (s.folders.database / "import" / ("OMS_088_" + std::string(insurer) + ".ZIP")).string());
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

struct Recipe {
    const char* program;
    std::vector<Press> presses;
};

const std::vector<Recipe>& recipes() {
    using analysis::NormAnalysis;
    using analysis::VolumeButton;
    using smo::Listing;
    using S = startup::Session;
    static const std::vector<Recipe> r = {
        {"pr_oms_foms",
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
          region_totals,
          reports(db::Form::n1, {"forma_lpu_01_146", "forma_lpu_02_146W", "forma_lpu_03_W", "forma_lpu_02_146",
                                 "forma_lpu_03", "forma_lpu_01", "forma_lpu_02"}),
          reports(db::Form::n2, {"forma_smo_01_146", "forma_smo_02_146W", "forma_smo_03", "forma_smo_02_146",
                                 "forma_cmo_01", "forma_cmo_02", "forma_cmo_03"})}},
        {"pr_oms_smo", {reports(db::Form::n1, {"forma_lpu_01_smo"})}},
    };
    return r;
}

}  // namespace

TEST(ReportPages, EveryLayoutPrintsItsPagesAsBefore) {
    Scratch scratch;
    tools::make_demo_install(scratch.dir);
    const fs::path pdfs = scratch / "pdf";
    fs::create_directories(pdfs);
    std::set<std::string> printed;
    for (const Recipe& r : recipes()) {
        EditionRun run(scratch.dir, pdfs, r.program);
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
