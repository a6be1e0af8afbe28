/*
 * Decodes and re-encodes each of the 256 byte values once, so that translating a text later takes
 * one table lookup per byte.
 */
#include "page_translation.h"

#include <string>

namespace analysis {

PageTranslation::PageTranslation(xbase::CodePage from, xbase::CodePage to) {
    for (std::size_t b = 0; b < like_.size(); ++b) {
        const auto one = xbase::encode(to, xbase::decode(from, std::string(1, char(b))));
        // A byte that has no single-byte counterpart is only marked here; the failure shows when a
        // text contains it.
        has_like_[b] = one && one->size() == 1;
        if (has_like_[b]) like_[b] = (*one)[0];
    }
}

bool PageTranslation::translate(std::string_view in, char* out) const {
    for (std::size_t n = 0; n < in.size(); ++n) {
        const auto b = static_cast<unsigned char>(in[n]);
        if (!has_like_[b]) return false;
        out[n] = like_[b];
    }
    return true;
}

}  // namespace analysis
