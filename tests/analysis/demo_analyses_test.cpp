// The demonstration fund's norm analyses: every fulfilment percentage of
// every row of every press lies between 50 % and 150 %, whatever month the
// demo is made in, and every norm of category " " is the sum of its adults'
// and children's.
#include "analysis/norm_analyses.h"
#include "demo_figures.h"
#include "demo_install.h"
#include "demo_statistics.h"

#include "platform/clock.h"
#include "platform/test_ui.h"
#include "startup/config.h"
#include "startup/edition.h"
#include "startup/preparation.h"
#include "startup/session.h"
#include "xbase/scratch.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using analysis::NormAnalysis;

// proz_otkl of every row, with the row's label for the message.
std::vector<std::pair<std::string, xbase::Decimal>> percentages(const fs::path& table) {
    // The table is opened by path in an environment of its own, apart from the session's work
    // areas, so the caller has to commit the session's tables beforehand.
    const xbase::Environment env;
    auto t = xbase::Table::open(table, env, {xbase::OpenMode::shared, true, false});
    std::vector<std::pair<std::string, xbase::Decimal>> out;
    for (std::uint32_t n = 1; n <= t->record_count(); ++n) {
        const xbase::Record r = t->record(n);
        out.emplace_back(r.text("n4") + "|" + r.text("otd_cod") + "|" + r.text("kateg") + "|" + r.text("naim_otd"),
                         r.number("proz_otkl"));
    }
    return out;
}

}  // namespace

TEST(DemoAnalyses, EveryFulfilmentPercentageLiesBetween50And150WhateverTheMonth) {
    Scratch scratch;
    // The installation is made once; each month below only writes the analysis tables and the
    // statistics again in the same folder.
    tools::make_demo_install(scratch.dir, tools::default_layouts_folder(), false);
    const startup::Folders folders = startup::Folders::under(scratch.dir);
    const xbase::Decimal low = xbase::Decimal::integer(50), high = xbase::Decimal::integer(150);
    for (int month = 1; month <= 12; ++month) {
        const xbase::Date made{2026, month, 15};
        tools::write_analysis_tables(scratch.dir, made);
        tools::write_demo_statistics(scratch.dir, made);
        platform::TestUi ui;
        // The clock stands on the date the demo data was made for, so the session and its
        // statistics agree on the month whatever day the test runs.
        platform::FixedClock clock({made, 9, 0, 0});
        startup::Session s(ui, clock, folders, *startup::find_edition("pr_oms_foms"));
        ASSERT_TRUE(startup::load_configuration(s));
        // The start values take the reporting year from the configuration, so this cannot move
        // above load_configuration.
        s.app = startup::start_values(s.edition, s.config.reporting_year);
        s.current_folder = folders.database;
        ASSERT_TRUE(startup::prepare_tables(s));
        // The table is the file in which a press leaves its rows. Several presses share one, so
        // each result is read before the next press runs. per_organisation marks those repeated
        // for every demo organisation.
        struct Press {
            NormAnalysis analysis;
            const char* table;
            bool per_organisation;
        } presses[] = {
            {NormAnalysis::picked, "nr_01", true},       {NormAnalysis::picked_named, "nr_01", true},
            {NormAnalysis::every_05, "nr_01", false},    {NormAnalysis::every_05W, "nr_01", false},
            {NormAnalysis::every_06, "nr_02", false},    {NormAnalysis::region, "nr_02", false},
        };
        std::size_t rows = 0;
        for (const Press& p : presses)
            for (const std::string& lpu : tools::demo_organisations()) {
                s.app.dogcod_a = lpu;
                // Previews left by the previous press would otherwise be counted in the check for
                // exactly one.
                ui.clear();
                analysis::norm_analysis(s, p.analysis);
                ASSERT_EQ(ui.previews().size(), 1u) << lpu;
                s.areas.commit_all();
                for (const auto& [row, percent] : percentages(folders.database / "stat" / (std::string(p.table) + ".dbf"))) {
                    ++rows;
                    // Both bounds are allowed: 50 and 150 themselves pass.
                    EXPECT_TRUE(low <= percent && percent <= high)
                        << "month " << month << ", " << row << ": " << percent.to_string() << " %";
                }
                // The other presses run once, with the first demo organisation still set in
                // dogcod_a.
                if (!p.per_organisation) break;
            }
        // With no rows the range check would pass without testing anything. The count covers all
        // presses of the month together, not each one.
        EXPECT_GT(rows, 0u);
        s.areas.close_all();
    }
}

// The norm table's rows of category " " (a group's, an organisation's, the
// region's) and the NR file's records of category " " hold the sum of the
// norms of their "В" and "Д" rows.
TEST(DemoAnalyses, EveryNormOfCategoryBlankIsTheSumOfItsAdultsAndChildren) {
    Scratch scratch;
    tools::make_demo_install(scratch.dir, tools::default_layouts_folder(), false);
    const startup::Folders folders = startup::Folders::under(scratch.dir);
    struct File {
        fs::path table;
        std::vector<const char*> key;
        const char *category, *norm;
    };
    // January, a month in mid-year and December; January stands apart because its statistics
    // belong to the year before, so made = 15 January 2026 is checked in NR2025.DBF and the other
    // two in NR2026.DBF.
    for (int month : {1, 7, 12}) {
        const xbase::Date made{2026, month, 15};
        tools::write_analysis_tables(scratch.dir, made);
        tools::write_demo_statistics(scratch.dir, made);
        const File files[] = {
            {folders.database / "stat" / "lpu_norm.dbf", {"N4", "OTD", "CODE_R"}, "KATEG", "NORM_YEAR"},
            {folders.database / "import" / ("NR" + std::to_string(month == 1 ? 2025 : 2026) + ".DBF"), {"n4", "otd_cod"},
             "kateg", "norm"},
        };
        for (const File& f : files) {
            const xbase::Environment env;
            auto t = xbase::Table::open(f.table, env, {xbase::OpenMode::shared, true, false});
            // Norms by joined key and then by category, so that the up to three rows to be
            // compared meet under one key. Should a key and category occur twice, the later record
            // replaces the earlier.
            std::map<std::string, std::map<std::string, xbase::Decimal>> rows;
            for (std::uint32_t n = 1; n <= t->record_count(); ++n) {
                const xbase::Record r = t->record(n);
                std::string key;
                // The bar after each part keeps different keys apart: "1" with "23" gives "1|23|",
                // while "12" with "3" gives "12|3|".
                for (const char* k : f.key) key += r.text(k) + "|";
                rows[key][r.text(f.category)] = r.number(f.norm);
            }
            std::size_t blank = 0;
            for (auto& [key, norms] : rows) {
                // The category is looked up as one blank, not as an empty string, because text()
                // keeps the blanks that pad a field. Keys without such a row have no sum to check
                // and are passed over.
                if (!norms.contains(" ")) continue;
                ++blank;
                // operator[] adds a default Decimal for a category that is absent, which is why
                // the loop variable is not const.
                EXPECT_EQ(norms[" "], norms["В"] + norms["Д"])
                    << f.table.filename() << ", month " << month << ", " << key << ": " << norms[" "].to_string() << " against "
                    << norms["В"].to_string() << " + " << norms["Д"].to_string();
            }
            // At least one sum must have been compared in each file, or the test would pass on a
            // table without blank categories.
            EXPECT_GT(blank, 0u) << f.table.filename();
        }
    }
}
