/*
 * Turns the text of an index key expression into a list of parts, then builds a key of fixed width
 * from a record with them. parse looks the field names up once and stores offsets and widths, so
 * evaluate_into works on the raw record without the field list. Text goes through the weight
 * table, while a numeric field alone gives the eight bytes of encode_number; weigh and number_key
 * make search keys in these same two forms. Only a pointer to the weight table is kept, so the
 * table must outlive the expression.
 */
#include "key_expression.h"

#include "error.h"
#include "text.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace xbase {
namespace {

// Reads the expression from `i` onward. Its methods skip blanks first, take even when it then
// fails, so blanks between tokens do not matter. word gives an empty string when the next
// character is no letter, digit or underscore, and the callers test for that.
struct Lexer {
    std::string_view s;
    std::size_t i = 0;
    void blanks() {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    }
    bool take(char c) {
        blanks();
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    std::string word() {
        blanks();
        std::size_t b = i;
        while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) ++i;
        return std::string(s.substr(b, i - b));
    }
    bool at_end() {
        blanks();
        return i == s.size();
    }
};

// The sign bit is flipped and the highest byte goes first, so that unsigned byte comparison gives
// numeric order: -1 becomes 7F FF .. FF, 0 becomes 80 00 .. 00 and 1 becomes 80 00 .. 01.
std::string encode_number(std::int64_t v) {
    std::uint64_t u = std::uint64_t(v) ^ (std::uint64_t(1) << 63);
    std::string k(8, '\0');
    for (int i = 7; i >= 0; --i, u >>= 8) k[i] = char(u & 0xFF);
    return k;
}

}  // namespace

KeyExpression KeyExpression::parse(std::string_view text, const std::vector<FieldDescriptor>& fields,
                                   const std::array<std::uint8_t, 256>& weights, const std::string& table) {
    KeyExpression e;
    e.text_ = std::string(text);
    e.weights_ = &weights;
    auto fail = [&](const std::string& why) -> Error {
        return Error(table + ": ВЫРАЖЕНИЕ ИНДЕКСА \"" + std::string(text) + "\": " + why);
    };
    auto field_of = [&](const std::string& name) {
        for (std::size_t f = 0; f < fields.size(); ++f)
            if (equal_ignoring_case(fields[f].name, name)) return int(f);
        throw fail("НЕТ ПОЛЯ " + name);
    };
    auto number = [&](Lexer& lx) {
        std::string w = lx.word();
        // Three digits at most keep stoi from overflowing. A minus sign is refused as well,
        // because word stops before it and comes back empty.
        if (w.empty() || w.size() > 3 || !std::all_of(w.begin(), w.end(), ::isdigit)) throw fail("ОЖИДАЕТСЯ ШИРИНА");
        return std::stoi(w);
    };
    Lexer lx{text};
    do {
        std::string w = lx.word();
        if (w.empty()) throw fail("ОЖИДАЕТСЯ ПОЛЕ ИЛИ ФУНКЦИЯ");
        // Zeroed, so that STR without a third argument gets no decimals.
        Part p{};
        // The bracket alone tells a function from a field, so a field that is itself named STR can
        // still be a key.
        if (lx.take('(')) {
            std::string arg = lx.word();
            p.field = field_of(arg);
            const FieldDescriptor& f = fields[p.field];
            if (equal_ignoring_case(w, "ALLTRIM")) {
                if (f.type != 'C') throw fail("ALLTRIM ТРЕБУЕТ СИМВОЛЬНОЕ ПОЛЕ");
                p.kind = Kind::Trimmed;
                p.out_width = f.width;
            } else if (equal_ignoring_case(w, "STR")) {
                if (f.type != 'N' && f.type != 'F') throw fail("STR ТРЕБУЕТ ЧИСЛОВОЕ ПОЛЕ");
                p.kind = Kind::Str;
                p.out_width = 10;
                if (lx.take(',')) {
                    p.out_width = number(lx);
                    if (lx.take(',')) p.decimals = number(lx);
                }
                if (p.out_width < 1 || p.decimals > Decimal::max_scale) throw fail("НЕВЕРНАЯ ШИРИНА STR");
            } else {
                throw fail("НЕИЗВЕСТНАЯ ФУНКЦИЯ " + w);
            }
            if (!lx.take(')')) throw fail("ОЖИДАЕТСЯ \")\"");
        } else {
            p.field = field_of(w);
            const FieldDescriptor& f = fields[p.field];
            if (f.type == 'N' || f.type == 'F') {
                p.kind = Kind::Number;
                p.decimals = f.decimals;
                p.out_width = 8;
            } else if (f.type == 'C' || f.type == 'D' || f.type == 'L') {
                p.kind = Kind::Field;
                p.out_width = f.width;
            } else {
                throw fail("ПОЛЕ " + f.name + " ТИПА " + std::string(1, f.type) + " НЕ МОЖЕТ БЫТЬ КЛЮЧОМ");
            }
        }
        p.offset = fields[p.field].offset;
        p.width = fields[p.field].width;
        e.parts_.push_back(p);
    } while (lx.take('+'));
    if (!lx.at_end()) throw fail("ЛИШНИЙ ТЕКСТ");
    bool any_number = false;
    for (const Part& p : e.parts_) any_number |= p.kind == Kind::Number;
    // numeric_ speaks for the whole key and number_key looks at the first part alone, so a numeric
    // field cannot share a key with other parts.
    if (any_number && e.parts_.size() > 1) throw fail("ЧИСЛОВОЕ ПОЛЕ ВХОДИТ В КЛЮЧ ТОЛЬКО ЧЕРЕЗ STR");
    e.numeric_ = any_number;
    for (const Part& p : e.parts_) e.width_ += p.out_width;
    return e;
}

std::string KeyExpression::weigh(std::string_view bytes) const {
    std::string k(bytes.size(), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) k[i] = char((*weights_)[static_cast<unsigned char>(bytes[i])]);
    return k;
}

// Rescaling to the field's decimals must leave the value equal: with two decimals 1.5 gives the
// key of 150 units, while 1.005 gives nullopt. An Error from the rescaling counts as a value that
// does not fit. Meant for numeric expressions, whose single part holds the decimals.
std::optional<std::string> KeyExpression::number_key(Decimal value) const {
    const Part& p = parts_.front();
    try {
        Decimal v = value.rescaled(p.decimals);
        if (v != value) return std::nullopt;
        return encode_number(v.units());
    } catch (const Error&) {
        return std::nullopt;
    }
}

void KeyExpression::evaluate(const char* record, std::string& key) const {
    key.resize(width_);
    evaluate_into(record, key.data());
}

// Each part must advance `out` by exactly its out_width, since the sum of these is all the room
// the caller gives.
void KeyExpression::evaluate_into(const char* record, char* out) const {
    const auto& w = *weights_;
    for (const Part& p : parts_) {
        std::string_view raw(record + p.offset, p.width);
        switch (p.kind) {
            case Kind::Field:
                for (unsigned char c : raw) *out++ = char(w[c]);
                break;
            case Kind::Trimmed: {
                // Blanks go from both ends and come back behind the text as the weight of a blank,
                // not as a raw blank: "  AB " in a field of five gives the weights of "AB   ".
                std::size_t b = 0, e = raw.size();
                while (b < e && raw[b] == ' ') ++b;
                while (e > b && raw[e - 1] == ' ') --e;
                for (unsigned char c : raw.substr(b, e - b)) *out++ = char(w[c]);
                for (std::size_t k = e - b; k < std::size_t(p.out_width); ++k) *out++ = char(w[' ']);
                break;
            }
            case Kind::Str: {
                std::string s;
                try {
                    auto v = parse_stored_number(raw);
                    // A field without a number, or one that cannot be read or formatted, fills its
                    // part with stars, so one bad record does not stop the indexing and the width
                    // holds.
                    s = v ? str(*v, p.out_width, p.decimals) : std::string(p.out_width, '*');
                } catch (const Error&) {
                    s = std::string(p.out_width, '*');
                }
                for (unsigned char c : s) *out++ = char(w[c]);
                break;
            }
            case Kind::Number: {
                // encode_number turns the smallest integer into eight zero bytes. An Error below
                // leaves it in place, so an unreadable number gets the same key as an absent one.
                std::int64_t units = std::numeric_limits<std::int64_t>::min();  // no number sorts first
                try {
                    if (auto v = parse_stored_number(raw)) units = v->rescaled(p.decimals).units();
                } catch (const Error&) {
                }
                std::string k = encode_number(units);
                out = std::copy(k.begin(), k.end(), out);
                break;
            }
        }
    }
}
}  // namespace xbase
