#pragma once
#include "platform/session.h"
#include "xbase/table.h"

#include <array>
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
// (width and decimals), a text its width, or DoesNotFit is thrown. The
// table's appends are held: the rows reach the file a batch in one write,
// the last batch at the table's next commit.
class ResultRows {
public:
    // A field of the result table, found by its name (as the walk spells it)
    // at its first use, then by its number.
    struct Field {
        std::string_view name;
        int index = -1;
    };
    // The statistics file's period fields (n2, n3_start, n3_end).
    using PeriodFields = std::array<int, 3>;

    explicit ResultRows(xbase::Table& t);
    ~ResultRows() { t_.hold_appends(false); }
    ResultRows(const ResultRows&) = delete;
    ResultRows& operator=(const ResultRows&) = delete;

    void append();
    void text(Field& field, std::string_view value);
    void number(Field& field, xbase::Decimal value);
    void text(std::string_view field, std::string_view value);
    void number(std::string_view field, xbase::Decimal value);
    int decimals(Field& field);
    // n2, n3_start and n3_end as the statistics record holds them.
    static PeriodFields period_fields(const xbase::Table& statistics);
    void period(const xbase::Record& source, const PeriodFields& from);

private:
    xbase::Table& t_;
    int found(Field& field) const;
    std::size_t held_ = 0;
    std::array<Field, 3> period_;
};

// Runs the walk of a press; when a value does not fit, the result table is
// emptied and a stop box names the field and the organisation: false.
bool fitted(platform::Session& s, xbase::Table& result, const std::string& organisation,
            const std::function<void()>& walk);

}  // namespace analysis
