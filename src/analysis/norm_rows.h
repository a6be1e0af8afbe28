#pragma once
#include "page_translation.h"
#include "result_rows.h"

#include "startup/session.h"
#include "xbase/decimal.h"

#include <array>
#include <optional>
#include <string>
#include <unordered_map>

// The annual norms of lpu_norm (area 135) and the values of a norm row.
namespace analysis {

// NORM_YEAR at a norm key (N4 + OTD + KATEG), 0 when there is none: what a
// seek of the key in the order of kod01_0.idx finds, the first visible row
// of that key. A walk asks for a norm at almost every row, so the keys
// (when they are short) are read once, in that order, when the first is
// asked for; a statistics record's key is made of its bytes.
class AnnualNorms {
public:
    // The norms of the rows of a walk over `nr`, the statistics file.
    AnnualNorms(startup::Session& s, const xbase::Table& nr);
    // At a key given as its text.
    xbase::Decimal at(const std::string& key);
    // At the key of a statistics record: its n4 + otd_cod + kateg.
    xbase::Decimal of(const xbase::Record& r);

private:
    void read();
    std::optional<xbase::Decimal> looked_up(std::string_view bytes);
    startup::Session& s_;
    const xbase::Table& nr_;
    std::array<int, 3> key_fields_;
    bool read_ = false, short_keys_ = false;
    std::optional<PageTranslation> from_nr_;
    std::unordered_map<std::uint64_t, std::uint32_t> first_;  // weighted key -> record
    int norm_year_ = -1;
};

// N5 of the organisation's own norm row (its code, its code and a blank,
// the blank category), or the marker "  ?????? ".
std::string norm_name(startup::Session& s, const std::string& code);

// lpu_norm opened again in its area, in the region order of kod01_0.idx in
// stat (N4 + OTD + KATEG + CODE_R).
void region_order(startup::Session& s);

// The region's norm of a category: the first region row ("s3") of it in the
// region order, 0 when there is none.
xbase::Decimal region_norm(startup::Session& s, const std::string& kateg);

// kateg_nam (a new row's blank for the blank category), norm, pr_all and
// what follows from them: prognoz = pr_all × 12 / 9, otklon = prognoz −
// norm, proz_otkl = pr_all × 100 / norm (0 when norm is 0), each exact and
// rounded once to its field.
struct NormFields {
    ResultRows::Field kateg_nam{"kateg_nam"}, norm{"norm"}, pr_all{"pr_all"}, prognoz{"prognoz"}, otklon{"otklon"},
        proz_otkl{"proz_otkl"};
    std::string adults, children;  // kateg_nam's bytes, made at their first use
};
void norm_values(ResultRows& rows, NormFields& fields, const std::string& kateg, xbase::Decimal pr_all,
                 xbase::Decimal norm);

}  // namespace analysis
