/*
 * Converts field values between their stored bytes and a typed form. Reading and writing both take
 * the kind from one lookup by type letter and width, which also gives the blank byte. Writing goes
 * by the kind of the target field and then by the kind of the value, so a value read from one
 * field can go into a field of another type.
 */
#include "field_value.h"

#include "error.h"

namespace xbase {
namespace {

const FieldType types[] = {
    {'C', FieldValue::Kind::text, ' '},    {'N', FieldValue::Kind::number, ' '}, {'F', FieldValue::Kind::number, ' '},
    {'D', FieldValue::Kind::date, ' '},    {'L', FieldValue::Kind::logical, ' '},
};
// dBase memo pointers are ten blanks; the binary types of later versions
// (I, B, T, Y, 4-byte memo pointers, null flags) start as zero bytes.
const FieldType raw_text{'?', FieldValue::Kind::raw, ' '};
const FieldType raw_binary{'?', FieldValue::Kind::raw, '\0'};

// The result is a view into the caller's bytes and must not outlive them.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\0')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
    return s;
}

}  // namespace

const FieldType& field_type(char letter, int width) {
    for (const FieldType& t : types)
        if (t.letter == letter) return t;
    // Width tells the two forms of a memo pointer apart: M of width 10 starts as spaces, M of
    // width 4 as zero bytes.
    return (letter == 'M' || letter == 'G' || letter == 'P') && width == 10 ? raw_text : raw_binary;
}

std::string blank_bytes(const FieldDescriptor& f) { return std::string(f.width, field_type(f.type, f.width).blank_byte); }

std::optional<bool> logical_of(char c) {
    switch (c) {
        case 'T': case 't': case 'Y': case 'y': return true;
        case 'F': case 'f': case 'N': case 'n': return false;
        default: return std::nullopt;
    }
}

FieldValue read_value(const FieldDescriptor& f, std::string_view bytes, CodePage page) {
    FieldValue v;
    v.kind = field_type(f.type, f.width).kind;
    switch (v.kind) {
        case FieldValue::Kind::text:
            v.text = decode(page, bytes);
            v.blank = trim(bytes).empty();
            break;
        case FieldValue::Kind::number: {
            // A blank number parses as zero, so this flag is what tells an empty field from a
            // stored 0.
            v.blank = trim(bytes).empty();
            auto n = parse_stored_number(bytes);  // throws when too large
            if (!n) throw Error("В ПОЛЕ " + f.name + " НЕ ЧИСЛО: \"" + std::string(trim(bytes)) + "\"");
            v.number = *n;
            break;
        }
        case FieldValue::Kind::date:
            v.date = Date::from_dbf(bytes);
            v.blank = !v.date;
            v.text = std::string(bytes);
            break;
        case FieldValue::Kind::logical:
            v.logical = logical_of(bytes.empty() ? ' ' : bytes[0]);
            v.blank = !v.logical;
            break;
        case FieldValue::Kind::raw:
            v.text = std::string(bytes);
            // Raw bytes are never called blank, since a field of spaces or zeros must be copied as
            // it stands.
            v.blank = false;
            break;
    }
    return v;
}

std::optional<std::string> field_bytes(const FieldDescriptor& f, const FieldValue& v, CodePage page) {
    const FieldValue::Kind target = field_type(f.type, f.width).kind;
    // An empty value takes the blank form of the target field, so an empty number copied into a
    // text field gives spaces and not 0.
    if (v.blank && v.kind != FieldValue::Kind::raw) return blank_bytes(f);
    auto fit_text = [&](std::string bytes) {
        // The width counts bytes in the table's code page, so fitting comes after encoding; longer
        // text is cut, shorter text is padded with spaces.
        bytes.resize(f.width, ' ');
        return bytes;
    };
    switch (target) {
        case FieldValue::Kind::text: {
            std::string utf8;
            switch (v.kind) {
                case FieldValue::Kind::text: utf8 = v.text; break;
                case FieldValue::Kind::number: utf8 = v.number.to_string(); break;
                case FieldValue::Kind::date: utf8 = v.date ? v.date->to_dbf() : v.text; break;
                case FieldValue::Kind::logical: utf8 = *v.logical ? "T" : "F"; break;
                // Raw bytes are not UTF-8 and so go around the encoding step.
                case FieldValue::Kind::raw: return fit_text(v.text);
            }
            auto bytes = encode(page, utf8);
            if (!bytes) throw Error("ПОЛЕ " + f.name + ": ТЕКСТ НЕ ЗАПИСЫВАЕТСЯ В КОДИРОВКЕ " + code_page_name(page));
            return fit_text(*bytes);
        }
        case FieldValue::Kind::number: {
            Decimal n;
            if (v.kind == FieldValue::Kind::number) n = v.number;
            else if (v.kind == FieldValue::Kind::text) n = val(v.text);
            else return blank_bytes(f);
            // A number too wide for the field comes back as nullopt, which leaves the decision to
            // the caller.
            return format_field_number(n, f.width, f.decimals);
        }
        case FieldValue::Kind::date:
            if (v.kind == FieldValue::Kind::date && v.date) return v.date->to_dbf();
            if (v.kind == FieldValue::Kind::text)
                if (auto d = Date::from_dbf(trim(v.text))) return d->to_dbf();
            // Text that is no date, and values of other kinds, leave the date field blank.
            return blank_bytes(f);
        case FieldValue::Kind::logical: {
            std::optional<bool> b = v.kind == FieldValue::Kind::logical ? v.logical
                                    : v.kind == FieldValue::Kind::text && !v.text.empty()
                                        ? logical_of(trim(v.text).empty() ? ' ' : trim(v.text)[0])
                                        : std::nullopt;
            return std::string(1, b ? (*b ? 'T' : 'F') : ' ');
        }
        case FieldValue::Kind::raw:
            // Raw bytes are copied only at equal width; a ten-byte memo pointer meant for a
            // four-byte field leaves that field blank.
            if (v.kind == FieldValue::Kind::raw && int(v.text.size()) == f.width) return v.text;
            return blank_bytes(f);
    }
    return blank_bytes(f);
}

}  // namespace xbase
