#include "result_rows.h"

#include "texts.h"

#include "platform/texts.h"

#include "db/analysis_tables.h"
#include "xbase/code_page.h"
#include "xbase/error.h"

namespace analysis {
namespace {

// Rows a write: a result of a million records goes out in some hundred
// writes of a few hundred kilobytes.
constexpr std::size_t batch = 2048;

}  // namespace

ResultRows::ResultRows(xbase::Table& t) : t_(t) {
    for (std::size_t i = 0; i < period_.size(); ++i) period_[i].name = db::statistics_period()[i].name;
    t_.hold_appends(true);
}

int ResultRows::found(Field& field) const {
    if (field.index < 0) field.index = t_.field_number(field.name);
    return field.index;
}

void ResultRows::append() {
    if (held_ && held_ % batch == 0) t_.commit();
    ++held_;
    t_.append_blank();
}

void ResultRows::text(Field& field, std::string_view value) {
    const int i = found(field);
    // Trailing blanks are padding: only the text before them must fit.
    const std::string_view kept = value.substr(0, value.find_last_not_of(' ') + 1);
    if (xbase::utf8_length(kept) > std::size_t(t_.fields()[i].width)) throw DoesNotFit(std::string(field.name));
    t_.replace(i, kept);
}

void ResultRows::number(Field& field, xbase::Decimal value) {
    bool exact = false;
    try {
        exact = value.rescaled(decimals(field)) == value;
    } catch (const xbase::Error&) {
    }
    if (!exact || !t_.replace_if_fits(field.index, value)) throw DoesNotFit(std::string(field.name));
}

void ResultRows::text(std::string_view field, std::string_view value) {
    Field f{field};
    text(f, value);
}

void ResultRows::number(std::string_view field, xbase::Decimal value) {
    Field f{field};
    number(f, value);
}

int ResultRows::decimals(Field& field) { return t_.fields()[found(field)].decimals; }

ResultRows::PeriodFields ResultRows::period_fields(const xbase::Table& statistics) {
    PeriodFields from{};
    for (std::size_t i = 0; i < from.size(); ++i) from[i] = statistics.field_number(db::statistics_period()[i].name);
    return from;
}

void ResultRows::period(const xbase::Record& source, const PeriodFields& from) {
    for (std::size_t i = 0; i < from.size(); ++i) number(period_[i], source.number(from[i]));
}

bool fitted(platform::Session& s, xbase::Table& result, const std::string& organisation,
            const std::function<void()>& walk) {
    try {
        walk();
        result.commit();
        return true;
    } catch (const DoesNotFit& e) {
        result.discard();
        result.zap();
        s.stop(platform::texts::value_does_not_fit + e.field + texts::value_too_wide_lpu + organisation + ")");
        return false;
    }
}

}  // namespace analysis
