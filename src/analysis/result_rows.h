#pragma once
#include "platform/session.h"
#include "xbase/table.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace analysis {

// A value that does not fit its result field: the press stops, says the
// field and the organisation, and leaves the result table empty.
struct DoesNotFit : std::runtime_error {
    explicit DoesNotFit(const std::string& field) : std::runtime_error(field), field(field) {}
    std::string field;
};

// Appends the rows of a result table; a number must fit its field exactly
// (width and decimals), a text its width, or DoesNotFit is thrown.
class ResultRows {
public:
    explicit ResultRows(xbase::Table& t) : t_(t) {}
    void append() { t_.append_blank(); }
    void text(std::string_view field, std::string_view value);
    void number(std::string_view field, xbase::Decimal value);
    // n2, n3_start and n3_end as the statistics record holds them.
    void period(const xbase::Record& source);
    xbase::Table& table() { return t_; }

private:
    xbase::Table& t_;
};

// Runs the walk of a press; when a value does not fit, the result table is
// emptied and a stop box names the field and the organisation: false.
bool fitted(platform::Session& s, xbase::Table& result, const std::string& organisation,
            const std::function<void()>& walk);

}  // namespace analysis
