#pragma once
#include "result_rows.h"

#include "startup/session.h"
#include "xbase/decimal.h"

#include <string>

// The annual norms of lpu_norm (area 135) and the values of a norm row.
namespace analysis {

// NORM_YEAR at a norm key (N4 + OTD + KATEG), 0 when there is none.
xbase::Decimal annual_norm(startup::Session& s, const std::string& key);

// N5 of the organisation's own norm row (its code, its code and a blank,
// the blank category), or the marker "  ?????? ".
std::string norm_name(startup::Session& s, const std::string& code);

// lpu_norm opened again in its area, in the region order of kod01_0.idx in
// stat (N4 + OTD + KATEG + CODE_R).
void region_order(startup::Session& s);

// The region's norm of a category: the first region row ("s3") of it in the
// region order, 0 when there is none.
xbase::Decimal region_norm(startup::Session& s, const std::string& kateg);

// kateg_nam, norm, pr_all and what follows from them: prognoz = pr_all × 12
// / 9, otklon = prognoz − norm, proz_otkl = pr_all × 100 / norm (0 when norm
// is 0), each exact and rounded once to its field.
struct NormFields {
    ResultRows::Field kateg_nam{"kateg_nam"}, norm{"norm"}, pr_all{"pr_all"}, prognoz{"prognoz"}, otklon{"otklon"},
        proz_otkl{"proz_otkl"};
};
void norm_values(ResultRows& rows, NormFields& fields, const std::string& kateg, xbase::Decimal pr_all,
                 xbase::Decimal norm);

}  // namespace analysis
