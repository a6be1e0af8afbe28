/*
 * Finds tags by name in HTML; names are compared byte for byte, so the text must be lowered first,
 * which keeps its length and thus its offsets.
 */
#include "report_html.h"

namespace platform {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

std::vector<std::size_t> tags_in(const std::string& html, std::string_view name, std::size_t from, std::size_t to) {
    std::vector<std::size_t> out;
    for (std::size_t at = from; (at = html.find(name, at)) != std::string::npos && at < to; ++at) {
        const std::size_t end = at + name.size();
        // Without this test a search for <t would also find <table.
        if (end == html.size() || html[end] == '>' || html[end] == '/' || html[end] == ' ' || html[end] == '\t' ||
            html[end] == '\r' || html[end] == '\n')
            out.push_back(at);
    }
    return out;
}

}  // namespace platform
