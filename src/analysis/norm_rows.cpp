/*
 * Finds annual norms and fills the norm columns of a result row. AnnualNorms answers from a map of
 * short keys built at the first request and falls back to a seek when a key cannot be matched that
 * way; the region's norms go by seek alone, after region_order has reopened the table with a
 * longer key. The norms table and its current order are shared through the session.
 */
#include "norm_rows.h"

#include "field_bytes.h"
#include "frame.h"

#include "db/work_area_map.h"
#include "xbase/text.h"

#include <algorithm>
#include <cstring>

namespace analysis {
namespace {

using xbase::Decimal;

const char* const unnamed = "  ?????? ";
const char* const region_rows = "s3";
inline constexpr const char* region_key = "N4+OTD+KATEG+CODE_R";

xbase::Table& norms(startup::Session& s) { return *s.areas.table(db::area::annual_norms); }

// The number of decimals comes from the target field, so the quotient is rounded straight to what
// that field holds.
Decimal rounded(Decimal a, Decimal b, ResultRows& rows, ResultRows::Field& field) {
    return Decimal::divide(a, b, rows.decimals(field));
}

Decimal norm_sought(startup::Session& s, const std::string& key) {
    xbase::Table& t = norms(s);
    return t.seek(key) ? t.number("NORM_YEAR") : Decimal();
}

// A short key's bytes as one number.
std::uint64_t packed(std::string_view key) {
    // Starting from zero leaves the bytes past a short key at zero, so equal keys of one width
    // give equal numbers. The number serves for equality only; its order means nothing.
    std::uint64_t v = 0;
    std::memcpy(&v, key.data(), std::min(key.size(), sizeof v));
    return v;
}

}  // namespace

AnnualNorms::AnnualNorms(startup::Session& s, const xbase::Table& nr)
    : s_(s), nr_(nr),
      key_fields_{nr.field_number("n4"), nr.field_number("otd_cod"), nr.field_number("kateg")} {}

void AnnualNorms::read() {
    read_ = true;
    xbase::Table& t = norms(s_);
    const xbase::KeyExpression& x = t.index_expression(t.order());
    norm_year_ = t.field_number("NORM_YEAR");
    // A key wider than 8 bytes cannot be packed into one number; the map then stays empty and
    // every request ends in a seek.
    short_keys_ = x.width() <= sizeof(std::uint64_t);
    if (!short_keys_) return;
    from_nr_.emplace(nr_.code_page(), t.code_page());
    std::string key;
    for (t.go_top(); !t.eof(); t.skip()) {
        x.evaluate(t.record().bytes(), key);
        // The rows come in index order and try_emplace ignores a repeated key, so the first row of
        // each key is kept, the one a seek would find.
        first_.try_emplace(packed(key), t.recno());
    }
}

// An empty optional means the map cannot answer and the caller must seek; a zero Decimal means the
// key has no norm.
std::optional<Decimal> AnnualNorms::looked_up(std::string_view bytes) {
    xbase::Table& t = norms(s_);
    const xbase::KeyExpression& x = t.index_expression(t.order());
    if (!short_keys_ || bytes.size() != x.width()) return std::nullopt;
    const auto found = first_.find(packed(x.weigh(bytes)));
    return found == first_.end() ? Decimal() : number_in(t.record(found->second), t, norm_year_);
}

Decimal AnnualNorms::at(const std::string& key) {
    if (!read_) read();
    const auto bytes = xbase::encode(norms(s_).code_page(), key);
    const auto norm = bytes ? looked_up(*bytes) : std::nullopt;
    return norm ? *norm : norm_sought(s_, key);
}

Decimal AnnualNorms::of(const xbase::Record& r) {
    if (!read_) read();
    char bytes[sizeof(std::uint64_t)];
    std::size_t length = 0;
    bool translated = short_keys_;
    for (int f : key_fields_) {
        const xbase::FieldDescriptor& d = nr_.fields()[std::size_t(f)];
        // The room left is checked before translate writes, so the buffer is not overrun. With
        // widths 2, 3 and 1 the length goes 2, 5, 6; after one failure the remaining fields are no
        // longer translated.
        translated = translated && length + std::size_t(d.width) <= sizeof bytes &&
                     from_nr_->translate({r.bytes() + d.offset, std::size_t(d.width)}, bytes + length);
        length += d.width;
    }
    const auto norm = translated ? looked_up({bytes, length}) : std::nullopt;
    return norm ? *norm : at(r.text(key_fields_[0]) + r.text(key_fields_[1]) + r.text(key_fields_[2]));
}

std::string norm_name(startup::Session& s, const std::string& code) {
    xbase::Table& t = norms(s);
    // For code "07" the key is "0707  ".
    return t.seek(code + code + "  ") ? xbase::trim_right(t.text("N5")) : unnamed;
}

// Has to run before region_norm, whose key ends in CODE_R.
void region_order(startup::Session& s) {
    s.areas.close(db::area::annual_norms);
    s.areas.open(db::area::annual_norms, stat_folder(s) / "lpu_norm.dbf", "lpu_norm", xbase::OpenMode::shared);
    s.areas.attach(db::area::annual_norms, {{stat_folder(s) / "kod01_0.idx", region_key}});
}

Decimal region_norm(startup::Session& s, const std::string& kateg) {
    // Five blanks fill N4 and OTD, so category "В" is sought as "     Вs3".
    return norm_sought(s, std::string(5, ' ') + kateg + region_rows);
}

void norm_values(ResultRows& rows, NormFields& f, const std::string& kateg, Decimal pr_all, Decimal norm) {
    if (kateg == "В" || kateg == "Д") {
        std::string& name = kateg == "В" ? f.adults : f.children;
        if (name.empty()) name = rows.encoded(f.kateg_nam, kateg == "В" ? "Взрослые" : "Дети");
        rows.bytes(f.kateg_nam, name);
    }
    rows.number(f.norm, norm);
    rows.number(f.pr_all, pr_all);
    const Decimal twelve = Decimal::integer(12), nine = Decimal::integer(9);
    rows.number(f.prognoz, rounded(pr_all * twelve, nine, rows, f.prognoz));
    // Worked from the exact product, not from the rounded prognoz. With pr_all 90 and norm 100,
    // prognoz is 1080 / 9 = 120, otklon is (1080 - 900) / 9 = 20 and proz_otkl is 9000 / 100 = 90.
    rows.number(f.otklon, rounded(pr_all * twelve - norm * nine, nine, rows, f.otklon));
    rows.number(f.proz_otkl,
                norm.is_zero() ? Decimal() : rounded(pr_all * Decimal::integer(100), norm, rows, f.proz_otkl));
}

}  // namespace analysis
