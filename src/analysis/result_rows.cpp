#include "result_rows.h"

#include "texts.h"

#include "db/analysis_tables.h"
#include "xbase/code_page.h"
#include "xbase/error.h"
#include "xbase/text.h"

namespace analysis {

void ResultRows::text(std::string_view field, std::string_view value) {
    const std::string kept = xbase::trim_right(std::string(value));
    if (xbase::utf8_length(kept) > std::size_t(t_.field(field).width)) throw DoesNotFit(std::string(field));
    t_.replace(field, value.substr(0, std::min(value.size(), kept.size())));
}

void ResultRows::number(std::string_view field, xbase::Decimal value) {
    const xbase::FieldDescriptor& f = t_.field(field);
    bool exact = false;
    try {
        exact = value.rescaled(f.decimals) == value;
    } catch (const xbase::Error&) {
    }
    if (!exact || !xbase::format_field_number(value, f.width, f.decimals)) throw DoesNotFit(std::string(field));
    t_.replace(field, value);
}

void ResultRows::period(const xbase::Record& source) {
    for (const db::FieldNeed& p : db::statistics_period()) number(p.name, source.number(p.name));
}

bool fitted(platform::Session& s, xbase::Table& result, const std::string& organisation,
            const std::function<void()>& walk) {
    try {
        walk();
        return true;
    } catch (const DoesNotFit& e) {
        result.discard();
        result.zap();
        s.stop(texts::value_too_wide + e.field + texts::value_too_wide_lpu + organisation + ")");
        return false;
    }
}

}  // namespace analysis
