/*
 * Parses a whole DBF file held as bytes in memory and answers questions about its fields and
 * records from there. The parse reads the header first, then derives the name lookup and the code
 * page from it; the later methods find a record, numbered from 1, by its offset in the same bytes.
 */
#include "dbf_image.h"

#include "code_page.h"
#include "error.h"
#include "key_expression.h"
#include "text.h"

namespace xbase {

DbfImage DbfImage::parse(std::string bytes, const std::string& name, const Environment& env) {
    DbfImage d;
    d.header_ = DbfHeader::parse(bytes, bytes.size(), name);
    // Moved only after the header parse, which still reads the parameter.
    d.bytes_ = std::move(bytes);
    d.names_ = FieldNames(d.header_.fields);
    d.page_ = code_page_for_mark(d.header_.code_page_mark, env.unmarked_code_page);
    d.deleted_visible_ = env.deleted_visible;
    return d;
}

const FieldDescriptor* DbfImage::field(std::string_view name) const {
    const auto i = names_.find(name);
    return i ? &header_.fields[std::size_t(*i)] : nullptr;
}

std::optional<std::uint32_t> DbfImage::first_in_order(std::string_view expression) const {
    const KeyExpression key = KeyExpression::parse(expression, header_.fields, collation_weights(page_), "ПАКЕТ");
    std::optional<std::uint32_t> first;
    std::string best, k;
    for (std::uint32_t n = 1; n <= header_.record_count; ++n) {
        const char* r = record(n);
        if (!deleted_visible_ && r[0] == '*') continue;
        key.evaluate(r, k);
        // Strictly less keeps the earliest record among equal keys: keys B, A, A give record 2.
        if (!first || k < best) {
            first = n;
            best = k;
        }
    }
    return first;
}

FieldValue DbfImage::value(std::uint32_t n, const FieldDescriptor& f) const {
    return read_value(f, std::string_view(record(n) + f.offset, std::size_t(f.width)), page_);
}

}  // namespace xbase
