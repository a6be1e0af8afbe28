#pragma once
#include "code_page.h"
#include "date.h"
#include "dbf_header.h"
#include "decimal.h"

#include <optional>
#include <string>
#include <string_view>

namespace xbase {

// One value read from a field, in the form its type gives; how values move
// between fields of different types (copies and appends by name).
struct FieldValue {
    enum class Kind { text, number, date, logical, raw } kind = Kind::raw;
    bool blank = true;
    std::string text;  // UTF-8 for text; the bytes for raw
    Decimal number;
    std::optional<Date> date;
    std::optional<bool> logical;
};

// The per-type rules, one entry per type letter (C, N, F, D, L; every other
// letter is kept as raw bytes).
struct FieldType {
    char letter;
    FieldValue::Kind kind;
    char blank_byte;
};
const FieldType& field_type(char letter, int width);

// The bytes a new blank record holds in the field.
std::string blank_bytes(const FieldDescriptor& f);

FieldValue read_value(const FieldDescriptor& f, std::string_view bytes, CodePage page);

// The bytes of `value` in field `f`, converted to its type, width and
// decimals; nullopt when a number does not fit. Throws Error when the value
// cannot be held by the field at all (a text not in the code page, a number
// too large to convert).
std::optional<std::string> field_bytes(const FieldDescriptor& f, const FieldValue& value, CodePage page);

// The logical value of a stored L byte: T, t, Y, y true; F, f, N, n false;
// anything else (blank, ?) no value.
std::optional<bool> logical_of(char c);

}  // namespace xbase
