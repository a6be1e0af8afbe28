// The fund's presses met by a power cut: "в АРХИВ ЛПУ" over three
// organisations and one group of the batch intake, each cut at each of its
// file operations and after its last, and then the start's put-back of every
// journal so left cut at each of its own; after each outcome and a start,
// every file is as before the press or as after it.
#include "crash_presses.h"
#include "crash_sites.h"

#include "platform/guard.h"
#include "sections/press_faults.h"
#include "startup/leftovers.h"
#include "xbase/journal.h"
#include "xbase/power_cut.h"

namespace {

struct FundRun {
    platform::TestUi ui;
    platform::FixedClock clock{{{2020, 2, 10}, 9, 0, 0}};
    std::unique_ptr<startup::Session> session;
};

// The cuts watch the database folder alone, below the installation.
startup::Folders installation_of(const fs::path& database) { return startup::Folders::under(database.parent_path()); }

// The files a start leaves: the register's copy, which every start makes
// afresh, aside.
std::map<std::string, std::string> files_of(const fs::path& database) {
    auto files = installation_files(installation_of(database));
    files.erase("f_zor_eve0.dbf");
    return files;
}

CutPress fund_press(const CrashPress& press, std::string period) {
    return {.open =
                [&press, period](const fs::path& database) {
                    auto r = std::make_shared<FundRun>();
                    r->session = std::make_unique<startup::Session>(r->ui, r->clock, installation_of(database),
                                                                    *startup::find_edition("pr_oms_foms"));
                    EXPECT_TRUE(prepare_fund(*r->session, period));
                    for (platform::Answer a : press.answers) r->ui.answer_next(a);
                    return std::shared_ptr<void>(r, r.get());
                },
            .run =
                [&press](void* run) {
                    auto& r = *static_cast<FundRun*>(run);
                    platform::guarded(r.ui, [&] { press.run(*r.session); });
                },
            .start =
                [](const fs::path& database) {
                    // As the frame of a run: the put-back, then the leftovers.
                    xbase::put_back_interrupted_change(database);
                    if (!fs::exists(database / xbase::journal_name)) startup::remove_leftovers(database);
                },
            .files = files_of};
}

}  // namespace

TEST(FundPowerCut, EveryCutOfTheMoveIntoTheArchiveLeavesEveryFileAsBeforeOrAfterIt) {
    FundAtWork site;
    three_organisations(site);
    const CutCounts counts =
        expect_power_cuts_leave_before_or_after(site.folders.database, fund_press(*crash_press(fund::texts::n1_to_archive_button), january));
    EXPECT_GT(counts.cuts, 40u);
    EXPECT_GT(counts.start_cuts, 20u);
}

TEST(FundPowerCut, EveryCutOfAGroupOfTheBatchIntakeLeavesEveryFileAsBeforeOrAfterIt) {
    FundAtWork site;
    three_packages(site);
    const CutCounts counts = expect_power_cuts_leave_before_or_after(site.folders.database, fund_press(intake_press(), february));
    EXPECT_GT(counts.cuts, 40u);
    EXPECT_GT(counts.start_cuts, 20u);
}
