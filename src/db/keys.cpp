#include "keys.h"

namespace db {

std::string fixed(std::string_view text, std::size_t width) {
    // Widths count characters, as the code page stores them one byte each.
    std::string out;
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size() && n < width; ++n) {
        std::size_t len = 1;
        unsigned char c = text[i];
        if (c >= 0xF0) len = 4;
        else if (c >= 0xE0) len = 3;
        else if (c >= 0xC0) len = 2;
        out.append(text.substr(i, len));
        i += len;
    }
    out.append(width - n, ' ');
    return out;
}

std::string period_key(std::string_view god, std::string_view kvart, std::string_view mes) {
    return fixed(god, 4) + fixed(kvart, 2) + fixed(mes, 2);
}

std::string lpu_period_key(std::string_view lpu, std::string_view god, std::string_view kvart, std::string_view mes) {
    return fixed(lpu, 2) + period_key(god, kvart, mes);
}

std::string arx_key(std::string_view smo, std::string_view lpu, std::string_view god, std::string_view kvart,
                    std::string_view mes) {
    return fixed(smo, 2) + lpu_period_key(lpu, god, kvart, mes);
}

}  // namespace db
