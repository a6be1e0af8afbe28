/*
 * Runs the six norm analyses from one table of data. Each table row ties an analysis to a results
 * family, a report layout and the GroupWalk that drives the shared walk; norm_analysis picks the
 * row, then tests, starts, walks and finishes, going on only while the stage before succeeds.
 */
#include "norm_analyses.h"

#include "frame.h"
#include "group_walk.h"
#include "texts.h"

#include "db/keys.h"

#include <algorithm>

namespace analysis {
namespace {

using Code = BlockRow::Code;

// The rows stand in the order blank, "В", "Д", and only the blank-category row carries the label.
Block three(const char* label, Code n4 = Code::organisation) {
    return {{" ", label, nullptr, BlockRow::Type::blank, n4}, {"В", "", nullptr, BlockRow::Type::blank, n4},
            {"Д", "", nullptr, BlockRow::Type::blank, n4}};
}

// Details and block timing keep the GroupWalk defaults, so each walk made here differs only in
// these four arguments. An empty run_total leaves out the closing block.
GroupWalk norms(Scope scope, Progress progress, Naming naming, Block run_total = {}) {
    return {.not_found = texts::lpu_not_found,
            .scope = scope,
            .rows = Rows::norms,
            .groups = {three(" ИТОГО :  по ПОЛИКЛИНИКЕ  "), three(" ИТОГО : по ДН.СТАЦИОНАРУ "),
                       three(" ИТОГО : по СТАЦИОНАРУ ")},
            .organisation = three(" ИТОГО :  "),
            .run_total = std::move(run_total),
            .progress = progress,
            .naming = naming};
}

struct Button {
    NormAnalysis analysis;
    Family family;
    const char* layout;
    GroupWalk walk;
};

const Button& button(NormAnalysis a) {
    // Built at the first call and kept for the whole run, which keeps the returned reference
    // valid.
    static const Button buttons[] = {
        {NormAnalysis::picked, Family::nr_01, "stat_f14_04", norms(Scope::picked, Progress::count, Naming::none)},
        {NormAnalysis::picked_named, Family::nr_01, "stat_f14_05WW",
         norms(Scope::picked, Progress::found, Naming::norms)},
        {NormAnalysis::every_05, Family::nr_01, "stat_f14_05",
         norms(Scope::every_organisation, Progress::read, Naming::norms)},
        {NormAnalysis::every_05W, Family::nr_01, "stat_f14_05W",
         norms(Scope::every_organisation, Progress::read, Naming::norms)},
        {NormAnalysis::every_06, Family::nr_02, "stat_f14_06",
         norms(Scope::every_organisation, Progress::read, Naming::norms)},
        {NormAnalysis::region, Family::nr_02, "stat_f14_06",
         norms(Scope::every_organisation, Progress::read, Naming::norms, three(" ИТОГО ПО ВСЕМ МО:  ", Code::blank))},
    };
    // The found position is dereferenced directly, so a value added to NormAnalysis needs a row in
    // the table.
    return *std::find_if(std::begin(buttons), std::end(buttons), [a](const Button& b) { return b.analysis == a; });
}

}  // namespace

void norm_analysis(startup::Session& s, NormAnalysis analysis) {
    const Button& b = button(analysis);
    const FolderKept folder(s);
    const std::string organisation = db::fixed(s.app.dogcod_a, 2);
    s.report_variables["kod0_a"] = organisation;
    if (!statistics_test(s, b.family) || !start(s, b.family, group_walk_reads())) return;
    if (walk_groups(s, b.walk, organisation)) finish(s, b.layout);
}

}  // namespace analysis
