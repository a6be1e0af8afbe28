#include "report_body.h"

#include "report_html.h"

#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <stack>

namespace platform {
namespace {

// A table of the body: where it opens and closes, and its number among the
// outermost tables (-1 for a table in a table).
struct TableSpan {
    std::size_t open, close = std::string::npos;
    int index = -1;
};

std::vector<TableSpan> tables_of(const std::string& html) {
    const std::vector<std::size_t> opens = tags_in(html, "<table"), closes = tags_in(html, "</table");
    std::vector<TableSpan> spans;
    std::stack<std::size_t> open;
    int outermost = 0;
    for (std::size_t o = 0, c = 0; o < opens.size() || c < closes.size();) {
        if (o < opens.size() && (c == closes.size() || opens[o] < closes[c])) {
            spans.push_back({opens[o++], std::string::npos, open.empty() ? outermost++ : -1});
            open.push(spans.size() - 1);
        } else {
            if (!open.empty()) {
                spans[open.top()].close = closes[c];
                open.pop();
            }
            ++c;
        }
    }
    return spans;
}

// What a table painted row by row may not hold: the cells, rows and styles
// the painter of its rows does not draw as the document does, and a foot
// the document would move below the rows.
bool is_plain(const std::string& html) {
    for (std::string_view word : {"rowspan", "valign", "style", "bgcolor", "background", "<img", "<table", "<tfoot"})
        if (html.find(word, 1) != std::string::npos) return false;
    return true;
}

// Where a band of a plain table stands in it, or nullopt.
struct Place {
    int table, rows_before, rows;
};

std::optional<Place> place_of(const std::string& html, const std::vector<TableSpan>& spans,
                              const std::vector<std::size_t>& band_offsets, std::size_t band, const std::string& rows) {
    const std::size_t at = band_offsets[band];
    const TableSpan* in = nullptr;
    for (const TableSpan& s : spans)
        if (s.open < at && at <= s.close) in = &s;
    if (!in || in->index < 0 || in->close == std::string::npos) return std::nullopt;
    for (std::size_t other : band_offsets)
        if (other != at && in->open < other && other <= in->close) return std::nullopt;
    if (!is_plain(html.substr(in->open, in->close - in->open)) || !is_plain(" " + rows)) return std::nullopt;
    // Not in the heading, which repeats as it stands.
    if (tags_in(html, "<thead", in->open, at).size() > tags_in(html, "</thead", in->open, at).size()) return std::nullopt;
    const auto before = tags_in(html, "<tr", in->open, at), after = tags_in(html, "<tr", at, in->close);
    return Place{in->index, int(before.size()), int(before.size() + after.size() + tags_in(rows, "<tr").size())};
}

}  // namespace

ReportBody plain_body(std::string html) {
    ReportBody b;
    b.pieces.html.push_back(std::move(html));
    return b;
}

std::string ReportBody::html() const {
    if (bands.empty()) return pieces.html.front();
    Renderer r = renderer();
    return pieces.joined([&](std::size_t i) { return r.rows_of(pieces.bands[i]); });
}

ReportBody render_body(const std::filesystem::path& layout, const ReportSources& sources, std::string_view text) {
    ReportBody b{layout, sources, {}, {}, {}};
    Renderer r = b.renderer();
    const BodyPieces found = r.render_body(text);

    // Where each band stands in the body, and in which table.
    const std::string html = lower(found.joined([](std::size_t) { return ""; }));
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0, at = 0; i < found.bands.size(); ++i) offsets.push_back(at += found.html[i].size());
    const std::vector<TableSpan> spans = tables_of(html);
    std::vector<std::optional<Place>> places;
    for (std::size_t i = 0; i < found.bands.size(); ++i)
        places.push_back(place_of(html, spans, offsets, i, lower(found.bands[i].rows)));

    // The body's document with the tags of those bands' rows standing as
    // placeholders, for the cells' formats.
    std::vector<std::pair<std::size_t, std::size_t>> tag_ranges(found.bands.size());
    const std::string with_placeholders = found.joined([&](std::size_t i) {
        if (!places[i]) return std::string();
        const std::size_t first = b.tags.size();
        std::string rows = r.with_placeholders(found.bands[i], b.tags);
        tag_ranges[i] = {first, b.tags.size()};
        return rows;
    });
    QTextDocument doc;
    doc.setDefaultTextOption(document_option());
    doc.setHtml(QString::fromStdString(with_placeholders));
    std::vector<QTextTable*> tables;
    for (QTextFrame::iterator it = doc.rootFrame()->begin(); !it.atEnd(); ++it)
        if (auto* t = qobject_cast<QTextTable*>(it.currentFrame())) tables.push_back(t);

    b.pieces.html.push_back(found.html.front());
    for (std::size_t i = 0; i < found.bands.size(); ++i) {
        const RowBand& band = found.bands[i];
        const std::optional<Place>& p = places[i];
        std::optional<std::vector<RowTemplate>> rows;
        if (p && std::size_t(p->table) < tables.size() && tables[std::size_t(p->table)]->rows() == p->rows) {
            const int per_record = int(tags_in(lower(band.rows), "<tr").size());
            rows = row_templates(doc, *tables[std::size_t(p->table)], p->rows_before, per_record);
        }
        if (rows) {
            BandTable t{band, std::move(*rows), {}, p->table, p->rows_before};
            for (std::size_t tag = tag_ranges[i].first; tag < tag_ranges[i].second; ++tag) t.tags.push_back(int(tag));
            b.bands.push_back(std::move(t));
            b.pieces.bands.push_back(band);
            b.pieces.html.push_back(found.html[i + 1]);
        } else {
            b.pieces.html.back() += r.rows_of(band) + found.html[i + 1];
        }
    }
    return b;
}

}  // namespace platform
