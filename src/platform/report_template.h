#pragma once
// A layout file read into its sections, and its tags filled in from the
// tables and the run's variables.
#include "report.h"

#include <QPageLayout>
#include <QPageSize>

#include <filesystem>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {
class Table;
struct FieldDescriptor;
}

namespace platform {

// The sections of a layout file as they stand in it.
struct LayoutSections {
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QPageSize::PageSizeId page_size = QPageSize::A4;
    std::string header, body, footer;
};

// Throws LayoutError.
LayoutSections read_layout(const std::filesystem::path& file);

// A band of the body whose records are rows of a table: its template holds
// <tr> rows and nothing else, and it stands in a table, outside any cell.
// Its rows are made record by record while the report is painted.
struct RowBand {
    std::string head;  // "alias" or "alias if field"
    std::string rows;  // the rows of one record, tags unfilled
};

// A body with its row bands left as they are: html[i] stands before
// bands[i], the last piece after the last band.
struct BodyPieces {
    std::vector<std::string> html;
    std::vector<RowBand> bands;
    // The body as one text, each band `i` given as `band(i)`.
    std::string joined(const std::function<std::string(std::size_t)>& band) const;
};

class Renderer {
public:
    Renderer(std::filesystem::path layout, const ReportSources& sources) : layout_(std::move(layout)), s_(sources) {}

    // The text with every tag filled in ({{page}} and {{pages}} left for
    // the pages).
    std::string render(std::string_view text);
    // The body with every tag filled in but those of its row bands, whose
    // first record's rows are filled in once, for what they would refuse.
    BodyPieces render_body(std::string_view text);
    // The rows of every record of a band, as the band fills them in.
    std::string rows_of(const RowBand& band);
    // The rows of a band's template with each tag as the private-use
    // character U+E000 + its number in `tags`, which is appended to.
    std::string with_placeholders(const RowBand& band, std::vector<std::string>& tags);

    // Calls `each` on every record of the band `head` in the table's order,
    // the table positioned on it, until `each` says false; then gives the
    // table's position back (BandWalk).
    void walk(const std::string& head, const std::function<bool(xbase::Table&)>& each);
    // The rows of a band for these records of its table, the table's
    // position given back as after a walk.
    std::string rows_at(const RowBand& band, const std::vector<std::uint32_t>& records);
    // What a tag names, found once for a walk of many records: a field of
    // a table, or a variable with its value.
    struct Source {
        const xbase::Table* table = nullptr;
        const xbase::FieldDescriptor* field = nullptr;
        std::string text;
    };
    Source source(const std::string& tag);
    // The field of the table's current record, or the variable, as shown.
    std::string text(const Source& s) const;
    std::string value(const std::string& tag) { return text(source(tag)); }

private:
    friend class BandWalk;
    struct Output;
    void render(std::string_view text, Output& out);
    [[noreturn]] void fail(const std::string& why) const;
    std::size_t matching_end(std::string_view text, std::size_t from) const;
    xbase::Table& table(const std::string& alias);
    static bool holds_something(const xbase::Table& t, const std::string& field);

    std::filesystem::path layout_;
    const ReportSources& s_;
    std::vector<std::string>* placeholders_ = nullptr;
};

// The records of a band one by one, in the table's order ("alias if field":
// those whose field is not blank and, for a number, not zero). When the walk
// ends, or is dropped before its end, the table is back on the record it
// was on, or at its end when it was there.
class BandWalk {
public:
    BandWalk(Renderer& r, const std::string& head);
    ~BandWalk();
    BandWalk(const BandWalk&) = delete;
    BandWalk& operator=(const BandWalk&) = delete;
    // On to the next record of the band; false past the last one.
    bool next();
    xbase::Table& table() { return *t_; }

private:
    void give_back();
    xbase::Table* t_;
    std::string field_;
    bool was_eof_, started_ = false, ended_ = false;
    std::uint32_t was_;
};

}  // namespace platform
