#pragma once
#include "xbase/code_page.h"

#include <array>
#include <string_view>

namespace analysis {

// Bytes of one code page as another holds them, byte by byte: what decoding
// them and encoding the text again gives, where every byte has its like.
class PageTranslation {
public:
    PageTranslation(xbase::CodePage from, xbase::CodePage to);
    // False, with `out` partly written, when a byte has no like.
    bool translate(std::string_view in, char* out) const;

private:
    std::array<char, 256> like_{};
    std::array<bool, 256> has_like_{};
};

}  // namespace analysis
