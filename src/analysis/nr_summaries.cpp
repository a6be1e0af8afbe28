#include "nr_summaries.h"

#include "frame.h"
#include "group_walk.h"
#include "texts.h"

#include "db/keys.h"

namespace analysis {
namespace {

using Type = BlockRow::Type;

const char* const polyclinic = " ИТОГО :  по ПОЛИКЛИНИКЕ  ";
const char* const day_hospital = " ИТОГО : по ДН.СТАЦИОНАРУ ";
const char* const hospital = " ИТОГО :  по СТАЦИОНАРУ  ";
const char* const total = " ИТОГО :      ";

Block three(const char* label, const char* others = "") {
    return {{" ", label}, {"В", others}, {"Д", others}};
}

// Detail rows of every shown record; each group's block and the
// organisation's in three rows by category.
const GroupWalk& fulfilment() {
    static const GroupWalk w{texts::lpu_not_found, Details::every_record, false,
                             {three(polyclinic), three(day_hospital), three(hospital)}, three(total), {}};
    return w;
}

// Detail rows of department "118" only; the polyclinic's block splits its
// blank-category total by the department types.
const GroupWalk& by_type() {
    static const GroupWalk w{texts::lpu_missing,
                             Details::department_118,
                             true,
                             {Block{{" ", polyclinic, nullptr, Type::source},
                                    {" ", "   ", "П"},
                                    {" ", "   ", "О"},
                                    {" ", "   ", "Н"},
                                    {"В", "      "},
                                    {"Д", "      "}},
                              three(day_hospital, "      "), three(hospital, "      ")},
                             three(total, "      "),
                             {"П", "О", "Н"}};
    return w;
}

void summary(startup::Session& s, const GroupWalk& w, const std::string& layout) {
    const FolderKept folder(s);
    const std::string organisation = db::fixed(s.app.dogcod_a, 2);
    s.report_variables["kod0_a"] = organisation;
    if (!statistics_test(s, Family::nr_00) || !start(s, Family::nr_00, group_walk_reads())) return;
    if (walk_groups(s, w, organisation)) finish(s, layout);
}

}  // namespace

void norm_fulfilment(startup::Session& s, const char* layout) { summary(s, fulfilment(), layout); }

void department_type_summary(startup::Session& s) { summary(s, by_type(), "stat_f14_01"); }

}  // namespace analysis
