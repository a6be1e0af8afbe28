/*
 * Does exact decimal arithmetic on a 64-bit integer with a decimal scale, and turns such numbers
 * into text and back. Sums, products and quotients are worked out in 128 bits and then narrowed by
 * one checked step that throws when 64 bits are not enough. Writing to a field goes through
 * rescaling and plain text; STR repeats that with fewer decimals until the text fits.
 */
#include "decimal.h"

#include "error.h"

#include <cstdlib>
#include <limits>

namespace xbase {
namespace {

using i128 = __int128;

i128 pow10(int n) {
    i128 r = 1;
    for (int i = 0; i < n; ++i) r *= 10;
    return r;
}

bool fits64(i128 v) {
    return v >= std::numeric_limits<std::int64_t>::min() && v <= std::numeric_limits<std::int64_t>::max();
}

// The checked way back from 128 to 64 bits for the arithmetic below: an outsized result throws
// here and is never cut silently.
Decimal make(i128 units, int scale) {
    if (!fits64(units)) throw Error("ЧИСЛО ВНЕ ПРЕДЕЛОВ ТОЧНОЙ АРИФМЕТИКИ");
    return Decimal(static_cast<std::int64_t>(units), scale);
}

// Divides rounding half away from zero.
i128 divide_rounded(i128 num, i128 den) {
    i128 q = num / den;
    i128 r = num % den;
    if (r < 0) r = -r;
    i128 d = den < 0 ? -den : den;
    // Integer division drops the fraction toward zero, so the remainder decides whether to step
    // one further out. For -25 / 10 the quotient is -2 and the remainder 5; 2 * 5 reaches 10 and
    // the signs differ, so the result is -3.
    if (2 * r >= d) q += ((num < 0) != (den < 0)) ? -1 : 1;
    return q;
}

// Brings both to the larger scale; throws when that leaves 64 bits.
std::pair<i128, i128> aligned(Decimal a, Decimal b, int& scale) {
    // With scales from 0 to 18 the largest product is about 9.2e18 * 1e18 = 9.2e36, which 128 bits
    // hold; narrowing is left to the caller.
    scale = std::max(a.scale(), b.scale());
    return {i128(a.units()) * pow10(scale - a.scale()), i128(b.units()) * pow10(scale - b.scale())};
}

// The units' magnitude fits 64 bits unsigned and the scale is at most 18, so
// the text is made without 128-bit division.
std::string plain_text(Decimal v) {
    const std::int64_t units = v.units();
    // Negated as unsigned, because the magnitude of the smallest 64-bit integer has no signed
    // 64-bit form.
    const std::uint64_t u = units < 0 ? 0 - std::uint64_t(units) : std::uint64_t(units);
    std::uint64_t p = 1;
    for (int i = 0; i < v.scale(); ++i) p *= 10;
    char buf[48];
    char* end = buf + sizeof buf;
    char* at = end;
    if (v.scale() > 0) {
        std::uint64_t frac = u % p;
        // Writes one digit per decimal from the right, so zeros are kept: -1250 at scale 2 leaves
        // frac 50 and whole 12, and the text is -12.50.
        for (int i = 0; i < v.scale(); ++i, frac /= 10) *--at = char('0' + frac % 10);
        *--at = '.';
    }
    std::uint64_t whole = u / p;
    // Runs at least once, so 5 at scale 2 becomes 0.05 with a zero before the point.
    do {
        *--at = char('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    if (units < 0) *--at = '-';
    return std::string(at, end);
}

bool is_blank(char c) { return c == ' ' || c == '\0' || c == '\t'; }

}  // namespace

Decimal Decimal::rescaled(int scale) const {
    if (scale < 0 || scale > max_scale) throw Error("НЕДОПУСТИМОЕ ЧИСЛО ДЕСЯТИЧНЫХ ЗНАКОВ");
    if (scale >= scale_) return make(i128(units_) * pow10(scale - scale_), scale);
    // Fewer decimals mean rounding: 1.25 to one decimal is 125 / 10, rounded to 13, so 1.3.
    return make(divide_rounded(units_, pow10(scale_ - scale)), scale);
}

Decimal Decimal::operator-() const { return make(-i128(units_), scale_); }

Decimal operator+(Decimal a, Decimal b) {
    std::int64_t r;
    // Equal scales need no alignment, so a plain 64-bit sum will do. On overflow the code falls
    // through to the 128-bit path, where make throws.
    if (a.scale() == b.scale() && !__builtin_add_overflow(a.units(), b.units(), &r)) return Decimal(r, a.scale());
    int s;
    auto [x, y] = aligned(a, b, s);
    return make(x + y, s);
}

Decimal operator-(Decimal a, Decimal b) {
    std::int64_t r;
    if (a.scale() == b.scale() && !__builtin_sub_overflow(a.units(), b.units(), &r)) return Decimal(r, a.scale());
    int s;
    auto [x, y] = aligned(a, b, s);
    return make(x - y, s);
}

Decimal operator*(Decimal a, Decimal b) {
    i128 p = i128(a.units()) * b.units();
    int s = a.scale() + b.scale();
    // The product is rounded only when the scales add up to more than 18: scales 10 and 12 give
    // 22, so the last four digits are rounded off.
    if (s > Decimal::max_scale) {
        p = divide_rounded(p, pow10(s - Decimal::max_scale));
        s = Decimal::max_scale;
    }
    return make(p, s);
}

Decimal Decimal::divide(Decimal a, Decimal b, int scale) {
    if (b.units() == 0) throw Error("ДЕЛЕНИЕ НА НОЛЬ");
    if (scale < 0 || scale > max_scale) throw Error("НЕДОПУСТИМОЕ ЧИСЛО ДЕСЯТИЧНЫХ ЗНАКОВ");
    i128 num = a.units();
    i128 den = b.units();
    // The power of ten that makes the integer quotient come out at the wanted scale. For 1 / 3
    // with two decimals e is 2, and 100 / 3 gives 33, so 0.33. A negative e enlarges the divisor
    // instead, which leaves a single rounding.
    int e = scale + b.scale() - a.scale();
    if (e >= 0) num *= pow10(e);
    else den *= pow10(-e);
    return make(divide_rounded(num, den), scale);
}

int compare(Decimal a, Decimal b) {
    if (a.scale() == b.scale()) return a.units() < b.units() ? -1 : (a.units() > b.units() ? 1 : 0);
    int s = std::max(a.scale(), b.scale());
    // Compared in 128 bits without narrowing, so values too large to align in 64 bits still
    // compare: 1.5 against 1.50 is 150 against 150.
    i128 x = i128(a.units()) * pow10(s - a.scale());
    i128 y = i128(b.units()) * pow10(s - b.scale());
    return x < y ? -1 : (x > y ? 1 : 0);
}

std::string Decimal::to_string() const { return plain_text(*this); }

std::optional<Decimal> parse_stored_number(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && is_blank(text[b])) ++b;
    while (e > b && is_blank(text[e - 1])) --e;
    if (b == e) return Decimal();
    std::string_view t = text.substr(b, e - b);
    std::size_t i = 0;
    bool neg = false;
    if (t[i] == '-' || t[i] == '+') neg = t[i++] == '-';
    // Up to 36 digits are gathered exactly; longer numbers are refused below.
    static const i128 limit = pow10(36);
    // The first 18 digits go through 64-bit arithmetic, the rest through 128.
    std::uint64_t fast = 0;
    i128 units = 0;
    int scale = 0, ndigits = 0;
    bool point = false, huge = false;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            if (++ndigits <= 18) {
                fast = fast * 10 + std::uint64_t(c - '0');
            } else {
                // The nineteenth digit moves the first eighteen into the 128-bit number, which
                // gathers the rest.
                if (ndigits == 19) units = fast;
                // Only noted here, because the scan must still find out whether the text is a
                // number at all; malformed text gives nullopt, not a throw.
                if (units > limit) huge = true;
                else units = units * 10 + (c - '0');
            }
            if (point) ++scale;
        } else {
            break;
        }
    }
    if (ndigits <= 18) units = fast;
    if (ndigits == 0) return std::nullopt;
    int exponent = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool eneg = false;
        if (i < t.size() && (t[i] == '-' || t[i] == '+')) eneg = t[i++] == '-';
        std::size_t start = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9' && exponent < 1000) exponent = exponent * 10 + (t[i++] - '0');
        if (i == start) return std::nullopt;
        if (eneg) exponent = -exponent;
    }
    if (i != t.size()) return std::nullopt;
    if (huge) throw Error("ЧИСЛО СЛИШКОМ ВЕЛИКО ДЛЯ ТОЧНОЙ АРИФМЕТИКИ: " + std::string(t));
    // The exponent moves the point: 1.5e3 has units 15 and scale 1, so the scale becomes -2, and
    // the loop below turns that into units 1500 at scale 0.
    scale -= exponent;
    while (scale < 0) {
        units *= 10;
        ++scale;
        if (units > limit) throw Error("ЧИСЛО СЛИШКОМ ВЕЛИКО ДЛЯ ТОЧНОЙ АРИФМЕТИКИ: " + std::string(t));
    }
    // Trailing zeros beyond what 64 bits hold are dropped; other digits are not.
    while ((scale > Decimal::max_scale || !fits64(units)) && scale > 0 && units % 10 == 0) {
        units /= 10;
        --scale;
    }
    if (scale > Decimal::max_scale || !fits64(units))
        throw Error("ЧИСЛО СЛИШКОМ ВЕЛИКО ДЛЯ ТОЧНОЙ АРИФМЕТИКИ: " + std::string(t));
    // The sign is applied last, to a magnitude already known to fit.
    return Decimal(static_cast<std::int64_t>(neg ? -units : units), scale);
}

Decimal val(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    bool neg = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) neg = text[i++] == '-';
    i128 units = 0;
    int scale = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            // Digits past the eighteenth decimal are read over and dropped without rounding.
            if (point && scale == Decimal::max_scale) continue;
            units = units * 10 + (c - '0');
            if (point) ++scale;
            // Checked after each digit, so units cannot outgrow 128 bits however long the text is.
            if (!fits64(units)) throw Error("ЧИСЛО СЛИШКОМ ВЕЛИКО: " + std::string(text));
        } else {
            break;
        }
    }
    return Decimal(static_cast<std::int64_t>(neg ? -units : units), scale);
}

std::optional<std::string> format_field_number(Decimal value, int width, int decimals) {
    Decimal v;
    // A value that leaves 64 bits and a count of decimals outside 0 to 18 both become nullopt, the
    // same answer as text too wide for the field.
    try {
        v = value.rescaled(decimals);
    } catch (const Error&) {
        return std::nullopt;
    }
    std::string s = plain_text(v);
    if (int(s.size()) > width) return std::nullopt;
    return std::string(width - s.size(), ' ') + s;
}

std::string str(Decimal value, int width, int decimals) {
    // Each try rounds the original value anew. 123.456 with width 6 and three decimals needs seven
    // characters, so the next try, with two, gives 123.46.
    for (int d = decimals; d >= 0; --d)
        if (auto s = format_field_number(value, width, d)) return *s;
    return std::string(std::max(width, 0), '*');
}

}  // namespace xbase
