#include "report.h"

#include "field_text.h"

#include "xbase/decimal.h"
#include "xbase/error.h"
#include "xbase/text.h"
#include "xbase/file_io.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <fstream>
#include <limits>
#include <memory>
#include <vector>
#include <sstream>

namespace platform {
namespace {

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

using xbase::trim;

class Renderer {
public:
    Renderer(const std::string& layout, const ReportSources& s) : layout_(layout), s_(s) {}

    std::string render(std::string_view text) {
        std::string out;
        std::size_t i = 0;
        while (i < text.size()) {
            std::size_t open = text.find("{{", i);
            if (open == std::string_view::npos) {
                out += text.substr(i);
                break;
            }
            out += text.substr(i, open - i);
            std::size_t close = text.find("}}", open);
            if (close == std::string_view::npos) fail("\"{{\" without \"}}\"");
            std::string tag = trim(std::string(text.substr(open + 2, close - open - 2)));
            i = close + 2;
            if (tag.rfind("#band ", 0) == 0) {
                std::string alias = trim(tag.substr(6));
                std::size_t end = matching_end(text, i);
                out += band(alias, text.substr(i, end - i));
                i = end + std::string_view("{{/band}}").size();
            } else if (tag == "/band") {
                fail("\"{{/band}}\" without a band");
            } else if (tag == "page" || tag == "pages") {
                out += "{{" + tag + "}}";
            } else {
                out += html_escape(value(tag));
            }
        }
        return out;
    }

private:
    [[noreturn]] void fail(const std::string& why) { throw LayoutError(layout_, false, why); }

    std::size_t matching_end(std::string_view text, std::size_t from) {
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

    xbase::Table& table(const std::string& alias) {
        xbase::Table* t = s_.areas.find(alias);
        // A number names the table of that work area, whatever its alias.
        if (!t && !alias.empty() && alias.size() < 6 && alias.find_first_not_of("0123456789") == std::string::npos)
            t = s_.areas.table(std::stoi(alias));
        if (!t) fail("no table is open under the alias " + alias);
        return *t;
    }

    // "alias", or "alias if field": only the records whose field is not
    // blank and, for a number, not zero.
    std::string band(const std::string& head, std::string_view inner) {
        std::string alias = head, field;
        if (const auto at = head.find(" if "); at != std::string::npos) {
            alias = trim(head.substr(0, at));
            field = trim(head.substr(at + 4));
        }
        xbase::Table& t = table(alias);
        if (!field.empty() && !t.has_field(field)) fail("the table " + t.name() + " has no field " + field);
        const bool was_eof = t.eof();
        const std::uint32_t was = t.recno();
        std::string out;
        for (t.go_top(); !t.eof(); t.skip())
            if (field.empty() || holds_something(t, field)) out += render(inner);
        if (!was_eof) t.go_to(was);
        return out;
    }

    static bool holds_something(const xbase::Table& t, const std::string& field) {
        const char type = t.field(field).type;
        if (type == 'N' || type == 'F') {
            const auto n = xbase::parse_stored_number(t.record().raw(field));
            return n && !n->is_zero();
        }
        return !trim(std::string(t.record().raw(field))).empty();
    }

    std::string value(const std::string& tag) {
        auto dot = tag.find('.');
        if (dot == std::string::npos) {
            if (s_.variable)
                if (auto v = s_.variable(tag)) return *v;
            fail("unknown name " + tag);
        }
        xbase::Table& t = table(tag.substr(0, dot));
        std::string field = tag.substr(dot + 1);
        const bool optional = field.ends_with('?');
        if (optional) field.pop_back();
        if (!t.has_field(field)) {
            if (optional) return "";
            fail("the table " + t.name() + " has no field " + field);
        }
        return field_text(t.record(), t.field(field), s_.dates);
    }

    std::string layout_;
    const ReportSources& s_;
};

std::unique_ptr<QTextDocument> document(const std::string& html, QPagedPaintDevice& device, qreal width) {
    auto d = std::make_unique<QTextDocument>();
    d->documentLayout()->setPaintDevice(&device);
    // Lines wrap between words only; a column is made as wide as its
    // longest word.
    QTextOption wrap = d->defaultTextOption();
    wrap.setWrapMode(QTextOption::WordWrap);
    d->setDefaultTextOption(wrap);
    d->setHtml(QString::fromStdString(html));
    d->setTextWidth(width);
    return d;
}

// Where a page may end: the page above ends at `end`, the next one starts at
// `start` (the rule between two table rows belongs to both).
struct Break {
    qreal end, start;
};

// A table whose heading rows repeat at the top of every page it runs onto.
struct HeadedTable {
    qreal top, heading_bottom, bottom;
};

// The body laid out in one long page: the places between lines of text and
// between table rows (a row is never split, nor a table's heading cut from
// its first row), and the tables' headings.
struct Flow {
    std::vector<Break> breaks;
    std::vector<HeadedTable> tables;
};

void table_breaks(const QTextDocument& d, QTextTable& t, Flow& flow) {
    QAbstractTextDocumentLayout& layout = *d.documentLayout();
    const int rows = t.rows();
    const QTextTableFormat format = t.format();
    const qreal padding = format.cellPadding();
    const int heading = std::min(format.headerRowCount(), rows);
    std::vector<qreal> top(std::size_t(rows), std::numeric_limits<qreal>::max());
    std::vector<qreal> bottom(std::size_t(rows), std::numeric_limits<qreal>::lowest());
    std::vector<bool> spanned(std::size_t(rows) + 1, false);  // a cell runs across the boundary above row r
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < t.columns(); ++c) {
            const QTextTableCell cell = t.cellAt(r, c);
            if (cell.row() != r || cell.column() != c) continue;
            const int last = r + cell.rowSpan() - 1;
            for (int k = r + 1; k <= last; ++k) spanned[std::size_t(k)] = true;
            top[std::size_t(r)] = std::min(top[std::size_t(r)], layout.blockBoundingRect(cell.firstCursorPosition().block()).top());
            bottom[std::size_t(last)] =
                std::max(bottom[std::size_t(last)], layout.blockBoundingRect(cell.lastCursorPosition().block()).bottom());
        }
    const QRectF frame = layout.frameBoundingRect(&t);
    const int first_break = heading > 0 ? heading + 1 : 1;
    for (int k = first_break; k < rows; ++k)
        if (!spanned[std::size_t(k)] && top[std::size_t(k)] < std::numeric_limits<qreal>::max())
            flow.breaks.push_back({top[std::size_t(k)] - padding, bottom[std::size_t(k - 1)] + padding});
    if (heading > 0 && heading < rows && !spanned[std::size_t(heading)])
        flow.tables.push_back({frame.top(), top[std::size_t(heading)] - padding, frame.bottom()});
}

Flow flow_of(const QTextDocument& d) {
    QAbstractTextDocumentLayout& layout = *d.documentLayout();
    Flow flow;
    for (QTextFrame::iterator it = d.rootFrame()->begin(); !it.atEnd(); ++it) {
        QRectF r;
        if (QTextFrame* f = it.currentFrame()) {
            r = layout.frameBoundingRect(f);
            if (auto* t = qobject_cast<QTextTable*>(f)) table_breaks(d, *t, flow);
        } else {
            const QTextBlock b = it.currentBlock();
            r = layout.blockBoundingRect(b);
            if (const QTextLayout* l = b.layout())
                for (int i = 1; i < l->lineCount(); ++i) {
                    const qreal y = r.top() + l->lineAt(i).y() - l->boundingRect().top();
                    flow.breaks.push_back({y, y});
                }
        }
        flow.breaks.push_back({r.top(), r.top()});
        flow.breaks.push_back({r.bottom(), r.bottom()});
    }
    return flow;
}

// One printed page of the body: the heading of the table it continues, then
// the body from `top` to `bottom`. What the page shares with the one before
// (the rule between two rows) is drawn on both, but only the rows below
// `first` are laid out on it, so that nothing is printed twice.
struct BodyPage {
    qreal top, first, bottom;
    const HeadedTable* continues = nullptr;
};

std::vector<BodyPage> pages_of(const Flow& flow, qreal length, qreal page_height) {
    std::vector<BodyPage> pages;
    for (qreal at = 0, first = 0;;) {
        const HeadedTable* continues = nullptr;
        for (const HeadedTable& t : flow.tables)
            if (at > t.heading_bottom && at < t.bottom && t.heading_bottom - t.top < page_height / 2) continues = &t;
        const qreal room = page_height - (continues ? continues->heading_bottom - continues->top : 0);
        if (length - at <= room) {
            pages.push_back({at, first, length, continues});
            return pages;
        }
        const Break* best = nullptr;
        for (const Break& b : flow.breaks)
            if (b.end <= at + room && b.start > at + 1 && (!best || b.end > best->end)) best = &b;
        // A piece taller than a page is cut where the page ends.
        const Break cut = best ? *best : Break{at + room, at + room};
        pages.push_back({at, first, cut.end, continues});
        at = cut.start;
        first = cut.end;
    }
}

// Draws the body from `top` to `bottom` with that top at `y`; only what
// lies between `first` and `bottom` is laid out.
void draw_slice(QPainter& painter, QTextDocument& body, qreal top, qreal first, qreal bottom, qreal y) {
    painter.save();
    painter.translate(0, y - top);
    painter.setClipRect(QRectF(0, top, body.textWidth(), bottom - top));
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, first + 1, body.textWidth(), std::max<qreal>(bottom - first - 2, 1));
    body.documentLayout()->draw(&painter, context);
    painter.restore();
}

std::string numbered(std::string html, int page, int pages) {
    const std::pair<std::string, int> numbers[] = {{"{{page}}", page}, {"{{pages}}", pages}};
    for (const auto& [tag, v] : numbers)
        for (std::size_t at; (at = html.find(tag)) != std::string::npos;) html.replace(at, tag.size(), std::to_string(v));
    return html;
}

}  // namespace

std::filesystem::path layout_file(const std::filesystem::path& program_folder, std::string_view name) {
    return program_folder / (std::string(name) + ".layout");
}

Report render_layout(const std::filesystem::path& program_folder, std::string_view name, const ReportSources& sources) {
    const std::filesystem::path wanted = layout_file(program_folder, name);
    auto file = xbase::find_ignoring_case(wanted);
    if (!file) throw LayoutError(wanted, true, "НЕТ ТАКОГО МАКЕТА");
    std::ifstream in(*file, std::ios::binary);
    if (!in) throw LayoutError(*file, false, "НЕ ЧИТАЕТСЯ");
    Report r;
    r.name = std::string(name);
    std::string line, section;
    std::string* into = nullptr;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "[page]" || line == "[header]" || line == "[body]" || line == "[footer]") {
            section = line;
            into = line == "[header]" ? &r.header_html : line == "[body]" ? &r.body_html : line == "[footer]" ? &r.footer_html : nullptr;
            continue;
        }
        if (section == "[page]") {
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
            throw LayoutError(*file, false, "ТЕКСТ ВНЕ РАЗДЕЛА");
        }
    }
    if (r.body_html.empty()) throw LayoutError(*file, false, "В МАКЕТЕ НЕТ РАЗДЕЛА [body]");
    Renderer render(file->string(), sources);
    r.header_html = render.render(r.header_html);
    r.body_html = render.render(r.body_html);
    r.footer_html = render.render(r.footer_html);
    return r;
}

void Report::apply_page(QPagedPaintDevice& device) const {
    device.setPageSize(QPageSize(page_size));
    device.setPageOrientation(orientation);
}

void Report::paint(QPagedPaintDevice& device) const {
    QPainter painter(&device);
    if (!painter.isActive()) throw LayoutError(name, false, "ОТЧЕТ НЕ ВЫВОДИТСЯ");
    const qreal width = device.width(), height = device.height();
    auto header = document(numbered(header_html, 1, 1), device, width);
    auto footer = document(numbered(footer_html, 1, 1), device, width);
    const qreal hh = header_html.empty() ? 0 : header->size().height();
    const qreal fh = footer_html.empty() ? 0 : footer->size().height();
    auto body = document(body_html, device, width);
    const qreal body_height = std::max<qreal>(height - hh - fh, height / 4);
    const Flow flow = flow_of(*body);  // the pages point into its tables
    const std::vector<BodyPage> pages = pages_of(flow, body->size().height(), body_height);
    const int count = int(pages.size());
    for (int p = 0; p < count; ++p) {
        if (p > 0) device.newPage();
        if (hh > 0) document(numbered(header_html, p + 1, count), device, width)->drawContents(&painter);
        qreal y = hh;
        if (const HeadedTable* t = pages[std::size_t(p)].continues) {
            draw_slice(painter, *body, t->top, t->top, t->heading_bottom, y);
            y += t->heading_bottom - t->top;
        }
        const BodyPage& page = pages[std::size_t(p)];
        draw_slice(painter, *body, page.top, page.first, page.bottom, y);
        if (fh > 0) {
            painter.save();
            painter.translate(0, height - fh);
            document(numbered(footer_html, p + 1, count), device, width)->drawContents(&painter);
            painter.restore();
        }
    }
}

void Report::write_pdf(const std::filesystem::path& file) const {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(file.string()));
        apply_page(printer);
        paint(printer);
    }
    if (!std::filesystem::exists(file, ec) || std::filesystem::file_size(file, ec) == 0)
        throw LayoutError(file, false, "ФАЙЛ PDF НЕ ЗАПИСАН");
}

std::string Report::body_text() const {
    QTextDocument d;
    d.setHtml(QString::fromStdString(body_html));
    return d.toPlainText().toStdString();
}

}  // namespace platform
