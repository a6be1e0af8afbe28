// Index order: blank, the other signs in code-page order, digits, Latin
// letters, then Cyrillic letters alphabetically with Ё between Е and Ж, each
// capital directly before its lower-case letter. Every byte has its own
// weight, so keys compare equal only when their texts are equal to the byte
// and every exact-case prefix stays one contiguous run.
#include "code_page.h"

#include <algorithm>
#include <tuple>

namespace xbase {
namespace {

std::tuple<int, int, int> sort_key(CodePage page, int byte) {
    char32_t c = character(page, std::uint8_t(byte));
    if (c == U' ') return {0, 0, 0};
    if (c >= U'0' && c <= U'9') return {2, int(c), 0};
    if (c >= U'A' && c <= U'Z') return {3, int(c - U'A'), 0};
    if (c >= U'a' && c <= U'z') return {3, int(c - U'a'), 1};
    // Russian alphabet position, Ё after Е.
    auto russian = [](char32_t up) {
        if (up == U'Ё') return int(U'Е' - U'А') * 2 + 1;
        return up <= U'Е' ? int(up - U'А') * 2 : int(up - U'А') * 2 + 2;
    };
    if (c >= U'А' && c <= U'Я') return {4, russian(c), 0};
    if (c >= U'а' && c <= U'я') return {4, russian(c - U'а' + U'А'), 1};
    if (c == U'Ё') return {4, russian(U'Ё'), 0};
    if (c == U'ё') return {4, russian(U'Ё'), 1};
    return {1, byte, 0};
}

std::array<std::uint8_t, 256> make_weights(CodePage page) {
    std::array<int, 256> bytes;
    for (int i = 0; i < 256; ++i) bytes[i] = i;
    std::stable_sort(bytes.begin(), bytes.end(),
                     [page](int a, int b) { return sort_key(page, a) < sort_key(page, b); });
    std::array<std::uint8_t, 256> w{};
    for (int rank = 0; rank < 256; ++rank) w[bytes[rank]] = std::uint8_t(rank);
    return w;
}

}  // namespace

const std::array<std::uint8_t, 256>& collation_weights(CodePage page) {
    static const std::array<std::uint8_t, 256> w1251 = make_weights(CodePage::cp1251),
                                                w866 = make_weights(CodePage::cp866),
                                                w1252 = make_weights(CodePage::cp1252),
                                                w437 = make_weights(CodePage::cp437);
    switch (page) {
        case CodePage::cp866: return w866;
        case CodePage::cp1252: return w1252;
        case CodePage::cp437: return w437;
        case CodePage::cp1251: break;
    }
    return w1251;
}

}  // namespace xbase
