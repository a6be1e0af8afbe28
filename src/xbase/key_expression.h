#pragma once
#include "decimal.h"
#include "dbf_header.h"

#include <array>
#include <optional>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {

// One index key expression, as the tables use them: character fields
// concatenated with "+", ALLTRIM(field) padded back to the field's width,
// STR(field, width[, decimals]) of a number, or a numeric field alone.
// Keys come out as collation weights, so plain byte comparison gives index
// order.
class KeyExpression {
public:
    static KeyExpression parse(std::string_view text, const std::vector<FieldDescriptor>& fields,
                               const std::array<std::uint8_t, 256>& weights, const std::string& table);

    const std::string& text() const { return text_; }
    bool numeric() const { return numeric_; }

    // Every key of the expression has this many bytes.
    std::size_t width() const { return width_; }
    // The key of one record (its bytes, deletion flag at [0]).
    void evaluate(const char* record, std::string& key) const;
    // The same into `width()` bytes at `out`.
    void evaluate_into(const char* record, char* out) const;
    // The key that a text search compares with: the text's code-page bytes
    // weighted like keys.
    std::string weigh(std::string_view code_page_bytes) const;
    // The key of a number for a numeric expression; nullopt when the field
    // cannot hold the value exactly.
    std::optional<std::string> number_key(Decimal value) const;

private:
    enum class Kind { Field, Trimmed, Str, Number };
    struct Part {
        Kind kind;
        int field;
        int offset;
        int width;      // of the field
        int out_width;  // of the key part
        int decimals;
    };
    std::string text_;
    std::vector<Part> parts_;
    bool numeric_ = false;
    std::size_t width_ = 0;
    const std::array<std::uint8_t, 256>* weights_ = nullptr;
};

}  // namespace xbase
