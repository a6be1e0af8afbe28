/*
 * Builds result rows in one record-sized buffer: append() flushes the row before and resets the
 * buffer to blanks, the setters fill the field bytes in place, and finish() flushes the last row.
 * A value that does not fit throws DoesNotFit, which fitted() turns into an emptied table and a
 * stop box. A walk must call finish() itself, since fitted() only commits the table and knows
 * nothing of an open row.
 */
#include "result_rows.h"

#include "field_bytes.h"
#include "texts.h"

#include "platform/texts.h"

#include "db/analysis_tables.h"
#include "xbase/code_page.h"
#include "xbase/error.h"

#include <cstring>

namespace analysis {
namespace {

// Rows a write: a result of a million records goes out in some hundred
// writes of a few hundred kilobytes.
constexpr std::size_t batch = 2048;

// What format_field_number writes for a value already at the field's
// scale, made straight in the field's bytes from its right end; false when
// it is wider (the field's bytes are then spoilt, and so is the row).
bool put_number(char* at, int width, xbase::Decimal v) {
    const std::int64_t units = v.units();
    // Negating in unsigned arithmetic is defined for the smallest int64 too, where -units would
    // overflow.
    std::uint64_t u = units < 0 ? 0 - std::uint64_t(units) : std::uint64_t(units);
    char* p = at + width;
    const int digits_after = v.scale();
    int left = width;
    // At scale 2 the units -1234 are written as 4, 3, the point, 2, 1 and the sign, so "-12.34"
    // just fills a width of 6; at width 5 the sign finds no room.
    for (int i = 0; i < digits_after; ++i, u /= 10) {
        if (left-- == 0) return false;
        *--p = char('0' + u % 10);
    }
    if (digits_after > 0) {
        if (left-- == 0) return false;
        *--p = '.';
    }
    // Runs at least once, so that zero at scale 2 becomes 0.00 and not .00.
    do {
        if (left-- == 0) return false;
        *--p = char('0' + u % 10);
        u /= 10;
    } while (u > 0);
    if (units < 0) {
        if (left-- == 0) return false;
        *--p = '-';
    }
    while (p > at) *--p = ' ';
    return true;
}

}  // namespace

// Both tables are kept by reference and must outlive this object. The blank row is a copy of the
// bytes of record 0, and appends stay held until the destructor releases them.
ResultRows::ResultRows(xbase::Table& t, const xbase::Table& source)
    : t_(t), source_(source), blank_(t.record(0).bytes(), t.header().record_length),
      to_result_(source.code_page(), t.code_page()) {
    for (std::size_t i = 0; i < period_.size(); ++i) {
        period_[i].to.name = db::statistics_period()[i].name;
        period_[i].from = source.field_number(db::statistics_period()[i].name);
    }
    t_.hold_appends(true);
}

int ResultRows::found(Field& field) const {
    if (field.index < 0) field.index = t_.field_number(field.name);
    return field.index;
}

void ResultRows::append() {
    flush();
    row_ = blank_;
    open_ = true;
}

void ResultRows::finish() { flush(); }

void ResultRows::flush() {
    if (!open_) return;
    // Cleared first, so that another flush without an append() between writes nothing.
    open_ = false;
    // Tested before the append: the first commit comes as row 2049 arrives, with 2048 rows held.
    if (held_ && held_ % batch == 0) t_.commit();
    ++held_;
    t_.append_blank();
    t_.replace_record(row_);
}

void ResultRows::refuse_text(int field, std::string_view value) {
    flush();
    t_.replace(field, value);
    // Reached only if replace() accepts the text; it keeps the function from returning, as its
    // declaration promises.
    throw std::logic_error("a text the code page refused was taken");
}

std::string ResultRows::encoded(Field& field, std::string_view value) {
    const int i = found(field);
    const xbase::FieldDescriptor& f = t_.fields()[i];
    // Trailing blanks are padding: only the text before them must fit.
    const std::string_view kept = value.substr(0, value.find_last_not_of(' ') + 1);
    // The width is compared with characters, not bytes, since a Cyrillic letter takes two bytes in
    // UTF-8. For an all-blank value npos + 1 wraps to 0, so nothing is kept and it fits.
    if (xbase::utf8_length(kept) > std::size_t(f.width)) throw DoesNotFit(std::string(field.name));
    auto bytes = xbase::encode(t_.code_page(), kept);
    if (!bytes) refuse_text(i, kept);
    bytes->resize(f.width, ' ');
    return *bytes;
}

void ResultRows::bytes(Field& field, std::string_view encoded) {
    const xbase::FieldDescriptor& f = t_.fields()[found(field)];
    // A text shorter than the field leaves the remaining bytes as they were; encoded() gives the
    // full width.
    std::memcpy(row_.data() + f.offset, encoded.data(), std::min<std::size_t>(encoded.size(), f.width));
}

void ResultRows::text(Field& field, std::string_view value) { bytes(field, encoded(field, value)); }

void ResultRows::number(Field& field, xbase::Decimal value) {
    const int i = found(field);
    const xbase::FieldDescriptor& f = t_.fields()[i];
    // The value at the field's scale, when it is exactly that.
    xbase::Decimal exact = value.is_zero() ? xbase::Decimal(0, f.decimals) : value;
    bool fits = exact.scale() == f.decimals;
    try {
        if (!fits) {
            exact = value.rescaled(f.decimals);
            // With two decimals 1.505 has no equal, so it is refused; a rescale that throws leaves
            // fits false and ends the same way.
            fits = exact == value;
        }
    } catch (const xbase::Error&) {
    }
    if (!fits || !put_number(at(i), f.width, exact)) throw DoesNotFit(std::string(field.name));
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

void ResultRows::prepare(Copied& c) {
    c.prepared = true;
    // found() also stores the index in c.to, which the bytewise path of copy() uses directly.
    const xbase::FieldDescriptor& to = t_.fields()[std::size_t(found(c.to))];
    const xbase::FieldDescriptor& in = source_.fields()[std::size_t(c.from)];
    c.bytewise = to.type == 'C' && in.type == 'C' && to.width == in.width;
}

void ResultRows::copy(Copied& c, const xbase::Record& source) {
    if (!c.prepared) prepare(c);
    const std::string_view in = field_bytes(source, source_.fields()[std::size_t(c.from)]);
    // A failed translation may leave part of the field overwritten; text() then writes its full
    // width again.
    if (c.bytewise && to_result_.translate(in, at(c.to.index))) return;
    text(c.to, source.text(c.from));
}

void ResultRows::copy(CopiedNumber& c, const xbase::Record& source) {
    const std::string_view in = field_bytes(source, source_.fields()[std::size_t(c.from)]);
    const bool short_field = in.size() <= sizeof c.last_source;
    std::uint64_t bytes = 0;
    if (short_field) std::memcpy(&bytes, in.data(), in.size());
    // Equal source bytes reuse the finished result bytes without parsing or checking them again.
    // last_bytes stays empty until number() has succeeded once, and that call also resolves
    // c.to.index, so the shortcut cannot meet an unresolved field.
    if (short_field && !c.last_bytes.empty() && bytes == c.last_source) {
        std::memcpy(at(c.to.index), c.last_bytes.data(), c.last_bytes.size());
        return;
    }
    number(c.to, number_in(source, source_, c.from));
    if (!short_field) return;
    c.last_source = bytes;
    c.last_bytes.assign(at(c.to.index), t_.fields()[std::size_t(c.to.index)].width);
}

void ResultRows::period(const xbase::Record& source) {
    for (CopiedNumber& c : period_) copy(c, source);
}

bool fitted(platform::Session& s, xbase::Table& result, const std::string& organisation,
            const std::function<void()>& walk) {
    try {
        walk();
        result.commit();
        return true;
    } catch (const DoesNotFit& e) {
        // A ResultRows local to the walk is already destroyed here, and its hold on the appends
        // released. Other exceptions pass to the caller without this cleanup.
        result.discard();
        result.zap();
        s.stop(platform::texts::value_does_not_fit + e.field + texts::value_too_wide_lpu + organisation + ")");
        return false;
    }
}

}  // namespace analysis
