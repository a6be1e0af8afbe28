/*
 * Reads a layout file into its page settings and its header, body and footer, then fills in the
 * `{{...}}` tags from tables and variables. Rendering scans the text from left to right; a band
 * renders its inner text again for each record that a `BandWalk` stops on, while the tables'
 * current records supply the field values. For the body, a band made purely of table rows can be
 * held back as a `RowBand`, splitting the text into pieces. Walks move the shared table position
 * and put it back when they finish or are dropped, so nested lookups depend on where the enclosing
 * walk stands.
 */
#include "report_template.h"

#include "field_text.h"
#include "report_html.h"

#include "xbase/decimal.h"
#include "xbase/file_io.h"
#include "xbase/text.h"

#include <fstream>

namespace platform {
namespace {

using xbase::trim;

std::string html_escape(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// A band's template that is rows and nothing else.
bool is_rows(std::string_view inner) {
    const auto first = inner.find_first_not_of(" \t\r\n"), last = inner.find_last_not_of(" \t\r\n");
    if (first == std::string_view::npos) return false;
    const std::string t = lower(inner.substr(first, last - first + 1));
    // The size test comes before the subtraction, which would wrap round on a text shorter than
    // `</tr>`. A nested band disqualifies the template, so such a band is expanded in place
    // instead.
    return !tags_in(t, "<tr", 0, 1).empty() && t.size() >= 5 && t.compare(t.size() - 5, 5, "</tr>") == 0 &&
           t.find("{{#band") == std::string::npos;
}

// The text so far ends inside a table, between its rows.
bool between_rows(const std::string& so_far) {
    const std::string html = lower(so_far);
    if (tags_in(html, "<table").size() <= tags_in(html, "</table").size()) return false;
    std::size_t last = 0;
    for (std::string_view t : {"<table", "<thead", "</thead", "<tbody", "</tbody", "</tr"})
        if (const auto at = tags_in(html, t); !at.empty()) last = std::max(last, at.back());
    // No cell tag after the latest table, section or row tag means that the text stands outside a
    // cell.
    return tags_in(html, "<td", last).empty() && tags_in(html, "<th", last).empty();
}

// The private-use character U+E000 + n in UTF-8.
std::string placeholder(std::size_t n) {
    // Three-byte UTF-8: n = 65 gives U+E041, the bytes EE 81 81. The private-use block ends at
    // U+F8FF, so n must stay below 6400.
    const unsigned c = 0xE000u + unsigned(n);
    return {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
}

}  // namespace

LayoutSections read_layout(const std::filesystem::path& wanted) {
    auto file = xbase::find_ignoring_case(wanted);
    if (!file) throw LayoutError(wanted, true, "НЕТ ТАКОГО МАКЕТА");
    std::ifstream in(*file, std::ios::binary);
    if (!in) throw LayoutError(*file, false, "НЕ ЧИТАЕТСЯ");
    LayoutSections r;
    std::string line, section;
    std::string* into = nullptr;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "[page]" || line == "[header]" || line == "[body]" || line == "[footer]") {
            section = line;
            // Null for `[page]`, whose lines are settings and not text. A section that appears
            // twice is appended to, not replaced.
            into = line == "[header]" ? &r.header : line == "[body]" ? &r.body : line == "[footer]" ? &r.footer : nullptr;
            continue;
        }
        if (section == "[page]") {
            // Settings are compared whole after trimming, so the spaces round `=` matter:
            // `size=A4` is refused as unknown.
            std::string l = trim(line);
            if (l.empty()) continue;
            if (l == "orientation = landscape") r.orientation = QPageLayout::Landscape;
            else if (l == "orientation = portrait") r.orientation = QPageLayout::Portrait;
            else if (l == "size = A3") r.page_size = QPageSize::A3;
            else if (l == "size = A4") r.page_size = QPageSize::A4;
            else throw LayoutError(*file, false, "НЕИЗВЕСТНЫЙ ПАРАМЕТР СТРАНИЦЫ \"" + l + "\"");
        } else if (into) {
            *into += line + "\n";
        } else if (!trim(line).empty()) {
            // Blank lines before the first section are let through; other text there is refused.
            throw LayoutError(*file, false, "ТЕКСТ ВНЕ РАЗДЕЛА");
        }
    }
    if (r.body.empty()) throw LayoutError(*file, false, "В МАКЕТЕ НЕТ РАЗДЕЛА [body]");
    return r;
}

std::string BodyPieces::joined(const std::function<std::string(std::size_t)>& band) const {
    // Needs one more html piece than bands: with two bands the result is html[0], band 0, html[1],
    // band 1, html[2].
    std::string out = html.front();
    for (std::size_t i = 0; i < bands.size(); ++i) out += band(i) + html[i + 1];
    return out;
}

// Where rendered text goes: a string, or the body's pieces, where a row
// band starts a new piece.
struct Renderer::Output {
    // The string being appended to now; with a body it moves on to the newest piece after each row
    // band.
    std::string* text;
    BodyPieces* body = nullptr;
};

std::string Renderer::render(std::string_view text) {
    std::string out;
    Output o{&out};
    render(text, o);
    return out;
}

BodyPieces Renderer::render_body(std::string_view text) {
    BodyPieces b;
    b.html.emplace_back();
    Output o{&b.html.back(), &b};
    render(text, o);
    return b;
}

void Renderer::render(std::string_view text, Output& out) {
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t open = text.find("{{", i);
        if (open == std::string_view::npos) {
            *out.text += text.substr(i);
            break;
        }
        *out.text += text.substr(i, open - i);
        std::size_t close = text.find("}}", open);
        if (close == std::string_view::npos) fail("\"{{\" without \"}}\"");
        std::string tag = trim(std::string(text.substr(open + 2, close - open - 2)));
        i = close + 2;
        if (tag.rfind("#band ", 0) == 0) {
            const std::string head = trim(tag.substr(6));
            // The position of the closing tag that pairs with this band, so `inner` keeps any
            // nested bands whole.
            const std::size_t end = matching_end(text, i);
            const std::string_view inner = text.substr(i, end - i);
            i = end + std::string_view("{{/band}}").size();
            if (out.body && is_rows(inner) && between_rows(out.body->joined([](std::size_t) { return ""; }))) {
                // Its first record's rows are filled in now, so that the
                // layout is refused as a whole band would refuse it.
                walk(head, [&](xbase::Table&) {
                    // The text is thrown away; the call is made for the errors it raises.
                    // Returning false stops after one record, and a band without records checks
                    // nothing here.
                    render(inner);
                    return false;
                });
                out.body->bands.push_back({head, std::string(inner)});
                out.body->html.emplace_back();
                // Must be taken again after `emplace_back`, which may move the strings and would
                // leave the old pointer dangling.
                out.text = &out.body->html.back();
            } else {
                // The inner text goes through the string form of `render`, which has no body, so
                // bands nested in it are expanded at once and never held back.
                walk(head, [&](xbase::Table&) {
                    *out.text += render(inner);
                    return true;
                });
            }
        } else if (tag == "/band") {
            fail("\"{{/band}}\" without a band");
        } else if (tag == "page" || tag == "pages") {
            *out.text += "{{" + tag + "}}";
        } else if (placeholders_) {
            *out.text += placeholder(placeholders_->size());
            // The number was taken from the size before this push, so it is the tag's index. A tag
            // used twice gets two numbers, and no tag is looked up in this mode.
            placeholders_->push_back(tag);
        } else {
            *out.text += html_escape(value(tag));
        }
    }
}

std::string Renderer::rows_of(const RowBand& band) {
    std::string out;
    walk(band.head, [&](xbase::Table&) {
        out += render(band.rows);
        return true;
    });
    return out;
}

std::string Renderer::with_placeholders(const RowBand& band, std::vector<std::string>& tags) {
    // Switches the tag branch of `render` to placeholders. It has to be cleared on both ways out,
    // or later renders would write placeholders instead of values.
    placeholders_ = &tags;
    std::string out;
    try {
        out = render(band.rows);
    } catch (...) {
        placeholders_ = nullptr;
        throw;
    }
    placeholders_ = nullptr;
    return out;
}

void Renderer::fail(const std::string& why) const { throw LayoutError(layout_, false, why); }

std::size_t Renderer::matching_end(std::string_view text, std::size_t from) const {
    // Starts inside one open band. In `{{#band b}}x{{/band}}{{/band}}` the depth goes 1, 2, 1, 0,
    // and the offset of the last tag's braces is returned.
    int depth = 1;
    for (std::size_t i = from; (i = text.find("{{", i)) != std::string_view::npos;) {
        std::size_t close = text.find("}}", i);
        if (close == std::string_view::npos) break;
        std::string tag = trim(std::string(text.substr(i + 2, close - i - 2)));
        if (tag.rfind("#band ", 0) == 0) ++depth;
        if (tag == "/band" && --depth == 0) return i;
        i = close + 2;
    }
    fail("a band without \"{{/band}}\"");
}

// The report's own alias map is asked first, then the open areas by alias, then a work area
// number. The number is limited to five digits, which keeps `stoi` within an int.
xbase::Table& Renderer::table(const std::string& alias) {
    xbase::Table* t = nullptr;
    if (s_.tables)
        if (const auto it = s_.tables->find(alias); it != s_.tables->end()) t = s_.areas.table(it->second);
    if (!t) t = s_.areas.find(alias);
    // A number names the table of that work area, whatever its alias.
    if (!t && !alias.empty() && alias.size() < 6 && alias.find_first_not_of("0123456789") == std::string::npos)
        t = s_.areas.table(std::stoi(alias));
    if (!t) fail("no table is open under the alias " + alias);
    return *t;
}

void Renderer::walk(const std::string& head, const std::function<bool(xbase::Table&)>& each) {
    // Its destructor restores the table's position when `each` stops early or throws.
    BandWalk w(*this, head);
    while (w.next())
        if (!each(w.table())) break;
}

std::string Renderer::rows_at(const RowBand& band, const std::vector<std::uint32_t>& records) {
    // Used only to find the table and restore its position: `next` is never called, so the band's
    // `if` field is not tested against the given records.
    BandWalk w(*this, band.head);
    std::string out;
    for (std::uint32_t n : records) {
        w.table().go_to(n);
        out += render(band.rows);
    }
    return out;
}

BandWalk::BandWalk(Renderer& r, const std::string& head) {
    std::string alias = head;
    // `goods if qty` splits into the alias `goods` and the field `qty`; without ` if ` the whole
    // head is the alias and every record counts.
    if (const auto at = head.find(" if "); at != std::string::npos) {
        alias = trim(head.substr(0, at));
        field_ = trim(head.substr(at + 4));
    }
    t_ = &r.table(alias);
    if (!field_.empty() && !t_->has_field(field_)) r.fail("the table " + t_->name() + " has no field " + field_);
    // Being at the end is remembered apart from the record number, because `give_back` restores it
    // by a different route.
    was_eof_ = t_->eof();
    was_ = t_->recno();
}

BandWalk::~BandWalk() {
    if (ended_) return;
    try {
        give_back();
    } catch (...) {
        // Dropped while an error goes up: the position is the lesser loss.
    }
}

bool BandWalk::next() {
    if (ended_) return false;
    // The first call goes to the top, later ones step off the record returned last; records that
    // fail the condition are skipped within the same call.
    for (started_ ? t_->skip() : t_->go_top(); !t_->eof(); t_->skip())
        if (field_.empty() || Renderer::holds_something(*t_, field_)) {
            started_ = true;
            return true;
        }
    started_ = true;
    // Done before returning false, so after the last record the table already stands where it was
    // before the walk.
    give_back();
    return false;
}

void BandWalk::give_back() {
    // Set first, so that if a move below throws, the destructor does not try again.
    ended_ = true;
    if (!was_eof_) t_->go_to(was_);
    else if (!t_->eof()) {
        // The end is reached by stepping past the last record; nothing moves if the table is there
        // already.
        t_->go_bottom();
        t_->skip();
    }
}

bool Renderer::holds_something(const xbase::Table& t, const std::string& field) {
    const char type = t.field(field).type;
    if (type == 'N' || type == 'F') {
        // A stored number that cannot be parsed counts as blank, as does any zero such as `0.00`.
        const auto n = xbase::parse_stored_number(t.record().raw(field));
        return n && !n->is_zero();
    }
    return !trim(std::string(t.record().raw(field))).empty();
}

// Splits at the first dot; a tag without one is a variable, whose value is copied now. A field is
// kept as pointers and read later from whatever record is current then. A trailing `?`, as in
// `goods.note?`, turns a missing field into empty text, but the table must still be open.
Renderer::Source Renderer::source(const std::string& tag) {
    auto dot = tag.find('.');
    if (dot == std::string::npos) {
        if (s_.variable)
            if (auto v = s_.variable(tag)) return {nullptr, nullptr, *v};
        fail("unknown name " + tag);
    }
    xbase::Table& t = table(tag.substr(0, dot));
    std::string field = tag.substr(dot + 1);
    const bool optional = field.ends_with('?');
    if (optional) field.pop_back();
    if (!t.has_field(field)) {
        if (optional) return {nullptr, nullptr, {}};
        fail("the table " + t.name() + " has no field " + field);
    }
    return {&t, &t.field(field), {}};
}

std::string Renderer::text(const Source& s) const {
    return s.table ? field_text(s.table->record(), *s.field, s_.dates) : s.text;
}

}  // namespace platform
