/*
 * Runs four volume summaries over the NR records, all through one routine. Each summary is a
 * constant GroupWalk that says which records are walked, which of them get detail rows and which
 * total rows follow; summary() prepares the session, hands the description to walk_groups and
 * finishes with the given layout only when the walk succeeds. The pick in dogcod_a is the shared
 * state: it selects the organisation, and the summary of all organisations sets it beforehand and
 * lets the walk move it.
 */
#include "nr_summaries.h"

#include "frame.h"
#include "group_walk.h"
#include "texts.h"

#include "db/keys.h"

namespace analysis {
namespace {

using Type = BlockRow::Type;
using Code = BlockRow::Code;

const char* const polyclinic = " ИТОГО :  по ПОЛИКЛИНИКЕ  ";
const char* const day_hospital = " ИТОГО : по ДН.СТАЦИОНАРУ ";
// This label has two blanks after the colon and two at its end, unlike the hospital label of the
// norm analyses, so the two texts are not interchangeable.
const char* const hospital = " ИТОГО :  по СТАЦИОНАРУ  ";
const char* const total = " ИТОГО :      ";

// The label goes to the blank-category row and others to both the "В" and "Д" rows; n4 applies to
// all three.
Block three(const char* label, const char* others = "", Code n4 = Code::organisation) {
    return {{" ", label, nullptr, Type::blank, n4}, {"В", others, nullptr, Type::blank, n4}, {"Д", others, nullptr, Type::blank, n4}};
}

// Detail rows of every shown record; each group's block and the
// organisation's in three rows by category.
const GroupWalk& fulfilment() {
    // Rows, scope, details and block timing are left at the GroupWalk defaults: volumes of the
    // picked organisation, with each group's block written when a later code is met.
    static const GroupWalk w{.not_found = texts::lpu_not_found,
                             .groups = {three(polyclinic), three(day_hospital), three(hospital)},
                             .organisation = three(total)};
    return w;
}

// Detail rows of department "118" only; the polyclinic's block splits its
// blank-category total by the department types.
const GroupWalk& by_type() {
    // The types named by the split rows are the ones listed in split_types, which decides what is
    // summed; a type added to one needs adding to the other. If the polyclinic's blank-category
    // records hold 10 for "П", 5 for "О" and 3 for "Н", the first row shows 18 and the next three
    // show 10, 5 and 3.
    static const GroupWalk w{.not_found = texts::lpu_missing,
                             .details = Details::department_118,
                             .detail_otd_type = true,
                             .groups = {Block{{" ", polyclinic, nullptr, Type::source},
                                              {" ", "   ", "П"},
                                              {" ", "   ", "О"},
                                              {" ", "   ", "Н"},
                                              {"В", "      "},
                                              {"Д", "      "}},
                                        three(day_hospital, "      "), three(hospital, "      ")},
                             .organisation = three(total, "      "),
                             .split_types = {"П", "О", "Н"}};
    return w;
}

// Detail rows of every shown record with their types; the polyclinic's
// block splits its blank-category total by the department types.
const GroupWalk& volumes_by_department() {
    // Unlike by_type, the "В" and "Д" rows of the polyclinic are also of Type::source, and the
    // rows below the first have empty labels instead of blanks.
    static const GroupWalk w{.not_found = texts::lpu_not_found,
                             .detail_otd_type = true,
                             .groups = {Block{{" ", polyclinic, nullptr, Type::source},
                                              {" ", "", "П"},
                                              {" ", "", "О"},
                                              {" ", "", "Н"},
                                              {"В", "", nullptr, Type::source},
                                              {"Д", "", nullptr, Type::source}},
                                        three(day_hospital), three(hospital)},
                             .organisation = three(total),
                             .split_types = {"П", "О", "Н"}};
    return w;
}

// No detail rows: each organisation's fifteen block rows as it closes, its
// code and name on the first (the first alone for one the register copy
// lacks), then the grand total.
const GroupWalk& every_volume() {
    // The fifteen rows are six for the polyclinic and three each for the day hospital, the
    // hospital and the organisation. Type::blank is already the default, but it has to be written
    // out because n4 comes after it in the aggregate.
    static const GroupWalk w{.not_found = texts::lpu_missing,
                             .scope = Scope::from_01,
                             .details = Details::none,
                             .groups = {Block{{" ", polyclinic, nullptr, Type::source, Code::named},
                                              {" ", "", "П", Type::blank, Code::blank},
                                              {" ", "", "О", Type::blank, Code::blank},
                                              {" ", "", "Н", Type::blank, Code::blank},
                                              {"В", "", nullptr, Type::blank, Code::blank},
                                              {"Д", "", nullptr, Type::blank, Code::blank}},
                                        three(day_hospital, "", Code::blank), three(hospital, "", Code::blank)},
                             .organisation = three(" ИТОГО по ЛПУ:  ", "", Code::blank),
                             .split_types = {"П", "О", "Н"},
                             .run_total = three(" ИТОГО по ВСЕМ ЛПУ:      ", "", Code::blank),
                             .blocks = Blocks::at_close,
                             .naming = Naming::register_copy,
                             .moves_pick = true};
    return w;
}

void summary(startup::Session& s, const GroupWalk& w, const std::string& layout) {
    const FolderKept folder(s);
    // Copied before the walk, because a walk with moves_pick changes dogcod_a as it goes; kod0_a
    // and the walk both get the code picked at the start.
    const std::string organisation = db::fixed(s.app.dogcod_a, 2);
    s.report_variables["kod0_a"] = organisation;
    // start runs only after the test has passed, and it is given the fields the walk will read.
    if (!statistics_test(s, Family::nr_00) || !start(s, Family::nr_00, group_walk_reads())) return;
    if (walk_groups(s, w, organisation)) finish(s, layout);
}

}  // namespace

// The layout is the caller's choice here, while the other summaries each fix their own.
void norm_fulfilment(startup::Session& s, const char* layout) { summary(s, fulfilment(), layout); }

void department_type_summary(startup::Session& s) { summary(s, by_type(), "stat_f14_01"); }

void volume_summary(startup::Session& s) { summary(s, volumes_by_department(), "stat_f14_01W"); }

void all_volume_summary(startup::Session& s) {
    // Must come before summary, which reads the pick for both kod0_a and the organisation it
    // passes on; "01" is also the lowest code of this walk's scope.
    s.app.dogcod_a = "01";
    summary(s, every_volume(), "stat_f14_01-03");
    // Runs even when the summary stopped early, since the pick has been changed by then in either
    // case.
    s.windows.refresh_active();
}

}  // namespace analysis
