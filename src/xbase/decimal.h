#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace xbase {

// An exact decimal: units scaled by 10^scale. Cells, sums and comparisons
// never touch floating point.
class Decimal {
public:
    static constexpr int max_scale = 18;

    constexpr Decimal() = default;
    constexpr Decimal(std::int64_t units, int scale) : units_(units), scale_(scale) {}
    static constexpr Decimal integer(std::int64_t v) { return Decimal(v, 0); }

    std::int64_t units() const { return units_; }
    int scale() const { return scale_; }
    bool is_zero() const { return units_ == 0; }
    bool negative() const { return units_ < 0; }

    // Rounded half away from zero; throws Error when the result leaves 64 bits.
    Decimal rescaled(int scale) const;

    Decimal operator-() const;
    friend Decimal operator+(Decimal a, Decimal b);
    friend Decimal operator-(Decimal a, Decimal b);
    friend Decimal operator*(Decimal a, Decimal b);  // exact: scales add
    // Quotient rounded once, half away from zero, to `scale` decimals.
    static Decimal divide(Decimal a, Decimal b, int scale);

    friend int compare(Decimal a, Decimal b);
    friend bool operator==(Decimal a, Decimal b) { return compare(a, b) == 0; }
    friend bool operator<(Decimal a, Decimal b) { return compare(a, b) < 0; }
    friend bool operator>(Decimal a, Decimal b) { return compare(a, b) > 0; }
    friend bool operator<=(Decimal a, Decimal b) { return compare(a, b) <= 0; }
    friend bool operator>=(Decimal a, Decimal b) { return compare(a, b) >= 0; }

    // Plain text with all its decimals: "-12.50".
    std::string to_string() const;

private:
    std::int64_t units_ = 0;
    int scale_ = 0;
};

// The number stored in an N or F field: blanks around it, an optional sign,
// digits with an optional point, or an exponent form. Blank is zero.
// nullopt when the text is no number; throws Error when it is a number too
// large for 64-bit arithmetic.
std::optional<Decimal> parse_stored_number(std::string_view text);

// The xBase VAL of a text: leading blanks skipped, an optional sign, then as
// many digits and one point as follow; a text with no digits is zero.
Decimal val(std::string_view text);

// The value as a field of `width` with `decimals` stores it (right-aligned,
// rounded half away from zero); nullopt when it does not fit.
std::optional<std::string> format_field_number(Decimal value, int width, int decimals);

// The xBase STR(value, width, decimals): right-aligned; fewer decimals when
// the value does not fit, asterisks over the whole width when its integer
// part with its sign does not.
std::string str(Decimal value, int width, int decimals = 0);

}  // namespace xbase
