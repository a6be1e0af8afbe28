#pragma once
#include "page_translation.h"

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
// (width and decimals), a text its width, or DoesNotFit is thrown. A row is
// made in a buffer of the record's bytes and appended whole when the next
// row begins or at finish(). The table's appends are held: the rows reach
// the file a batch in one write, the last batch at the table's next commit.
class ResultRows {
public:
    // A field of the result table, found by its name (as the walk spells it)
    // at its first use, then by its number.
    struct Field {
        std::string_view name;
        int index = -1;
    };
    // A character field of the statistics record taken over as it stands:
    // its bytes, translated byte by byte into the result's code page, where
    // both fields have one width and every byte has its like; else by its
    // text, as any other text.
    struct Copied {
        Field to;
        int from = -1;
        bool prepared = false, bytewise = false;
    };
    // A number of the statistics record taken over by its value; for a
    // short field the bytes of the last value are kept, since one value
    // follows another in a run of records (the period most of all).
    struct CopiedNumber {
        Field to;
        int from = -1;
        std::uint64_t last_source = 0;
        std::string last_bytes;
    };
    // Rows of `t` from the records of `source`, the statistics file.
    ResultRows(xbase::Table& t, const xbase::Table& source);
    ~ResultRows() { t_.hold_appends(false); }
    ResultRows(const ResultRows&) = delete;
    ResultRows& operator=(const ResultRows&) = delete;

    // Begins a row; the row before goes into the table.
    void append();
    // The last row goes into the table.
    void finish();

    void text(Field& field, std::string_view value);
    void number(Field& field, xbase::Decimal value);
    void text(std::string_view field, std::string_view value);
    void number(std::string_view field, xbase::Decimal value);
    // A text as its field holds it (code page, blanks), checked for its fit
    // once, for rows that write it again and again.
    std::string encoded(Field& field, std::string_view value);
    void bytes(Field& field, std::string_view encoded);
    int decimals(Field& field);

    void copy(Copied& c, const xbase::Record& source);
    // n2, n3_start and n3_end as the statistics record holds them.
    void period(const xbase::Record& source);

private:
    int found(Field& field) const;
    char* at(int field) { return row_.data() + t_.fields()[field].offset; }
    void flush();
    // The row so far into the table, whose own replace then refuses the text
    // that its code page cannot hold, with the engine's message.
    [[noreturn]] void refuse_text(int field, std::string_view value);
    void prepare(Copied& c);
    void copy(CopiedNumber& c, const xbase::Record& source);

    xbase::Table& t_;
    const xbase::Table& source_;
    std::string blank_, row_;
    bool open_ = false;
    std::size_t held_ = 0;
    std::array<CopiedNumber, 3> period_;
    PageTranslation to_result_;
};

// Runs the walk of a press; when a value does not fit, the result table is
// emptied and a stop box names the field and the organisation: false.
bool fitted(platform::Session& s, xbase::Table& result, const std::string& organisation,
            const std::function<void()>& walk);

}  // namespace analysis
