#include "norm_rows.h"

#include "frame.h"

#include "db/work_area_map.h"
#include "xbase/text.h"

namespace analysis {
namespace {

using xbase::Decimal;

const char* const unnamed = "  ?????? ";
const char* const region_rows = "s3";
inline constexpr const char* region_key = "N4+OTD+KATEG+CODE_R";

xbase::Table& norms(startup::Session& s) { return *s.areas.table(db::area::annual_norms); }

Decimal rounded(Decimal a, Decimal b, ResultRows& rows, ResultRows::Field& field) {
    return Decimal::divide(a, b, rows.decimals(field));
}

}  // namespace

Decimal annual_norm(startup::Session& s, const std::string& key) {
    xbase::Table& t = norms(s);
    return t.seek(key) ? t.number("NORM_YEAR") : Decimal();
}

std::string norm_name(startup::Session& s, const std::string& code) {
    xbase::Table& t = norms(s);
    return t.seek(code + code + "  ") ? xbase::trim_right(t.text("N5")) : unnamed;
}

void region_order(startup::Session& s) {
    s.areas.close(db::area::annual_norms);
    s.areas.open(db::area::annual_norms, stat_folder(s) / "lpu_norm.dbf", "lpu_norm", xbase::OpenMode::shared);
    s.areas.attach(db::area::annual_norms, {{stat_folder(s) / "kod01_0.idx", region_key}});
}

Decimal region_norm(startup::Session& s, const std::string& kateg) {
    return annual_norm(s, std::string(5, ' ') + kateg + region_rows);
}

void norm_values(ResultRows& rows, NormFields& f, const std::string& kateg, Decimal pr_all, Decimal norm) {
    rows.text(f.kateg_nam, kateg == "В" ? "Взрослые" : kateg == "Д" ? "Дети" : "");
    rows.number(f.norm, norm);
    rows.number(f.pr_all, pr_all);
    const Decimal twelve = Decimal::integer(12), nine = Decimal::integer(9);
    rows.number(f.prognoz, rounded(pr_all * twelve, nine, rows, f.prognoz));
    rows.number(f.otklon, rounded(pr_all * twelve - norm * nine, nine, rows, f.otklon));
    rows.number(f.proz_otkl,
                norm.is_zero() ? Decimal() : rounded(pr_all * Decimal::integer(100), norm, rows, f.proz_otkl));
}

}  // namespace analysis
