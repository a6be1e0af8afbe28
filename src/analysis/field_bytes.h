#pragma once
#include "xbase/error.h"
#include "xbase/table.h"

#include <string_view>

// A field of a record read straight from its bytes, for walks that read a
// field of every record.
namespace analysis {

inline std::string_view field_bytes(const xbase::Record& r, const xbase::FieldDescriptor& f) {
    return {r.bytes() + f.offset, std::size_t(f.width)};
}

// The number a numeric field holds; a field that holds none is refused as
// the record itself refuses it.
inline xbase::Decimal number_in(const xbase::Record& r, const xbase::Table& t, int field) {
    try {
        if (const auto v = xbase::parse_stored_number(field_bytes(r, t.fields()[std::size_t(field)]))) return *v;
    } catch (const xbase::Error&) {
    }
    return r.number(field);
}

}  // namespace analysis
