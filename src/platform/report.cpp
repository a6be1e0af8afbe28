#include "report.h"

#include "field_text.h"

#include "xbase/error.h"
#include "xbase/text.h"
#include "xbase/file_io.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include <fstream>
#include <memory>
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
        if (!t) fail("no table is open under the alias " + alias);
        return *t;
    }

    std::string band(const std::string& alias, std::string_view inner) {
        xbase::Table& t = table(alias);
        const bool was_eof = t.eof();
        const std::uint32_t was = t.recno();
        std::string out;
        for (t.go_top(); !t.eof(); t.skip()) out += render(inner);
        if (!was_eof) t.go_to(was);
        return out;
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
        if (!t.has_field(field)) fail("the table " + t.name() + " has no field " + field);
        return field_text(t.record(), t.field(field), s_.dates);
    }

    std::string layout_;
    const ReportSources& s_;
};

std::unique_ptr<QTextDocument> document(const std::string& html, QPagedPaintDevice& device, qreal width) {
    auto d = std::make_unique<QTextDocument>();
    d->documentLayout()->setPaintDevice(&device);
    d->setHtml(QString::fromStdString(html));
    d->setTextWidth(width);
    return d;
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
    if (!file) throw LayoutError(wanted, true, "no such layout");
    std::ifstream in(*file, std::ios::binary);
    if (!in) throw LayoutError(*file, false, "cannot be read");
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
            else throw LayoutError(*file, false, "unknown page setting \"" + l + "\"");
        } else if (into) {
            *into += line + "\n";
        } else if (!trim(line).empty()) {
            throw LayoutError(*file, false, "text outside a section");
        }
    }
    if (r.body_html.empty()) throw LayoutError(*file, false, "the layout has no [body]");
    Renderer render(file->string(), sources);
    r.header_html = render.render(r.header_html);
    r.body_html = render.render(r.body_html);
    r.footer_html = render.render(r.footer_html);
    return r;
}

void Report::paint(QPagedPaintDevice& device) const {
    QPainter painter(&device);
    if (!painter.isActive()) throw LayoutError(name, false, "the report cannot be drawn");
    const qreal width = device.width(), height = device.height();
    auto header = document(numbered(header_html, 1, 1), device, width);
    auto footer = document(numbered(footer_html, 1, 1), device, width);
    const qreal hh = header_html.empty() ? 0 : header->size().height();
    const qreal fh = footer_html.empty() ? 0 : footer->size().height();
    auto body = document(body_html, device, width);
    const qreal body_height = std::max<qreal>(height - hh - fh, height / 4);
    body->setPageSize(QSizeF(width, body_height));
    const int pages = body->pageCount();
    for (int p = 0; p < pages; ++p) {
        if (p > 0) device.newPage();
        if (hh > 0) document(numbered(header_html, p + 1, pages), device, width)->drawContents(&painter);
        painter.save();
        painter.translate(0, hh - p * body_height);
        body->drawContents(&painter, QRectF(0, p * body_height, width, body_height));
        painter.restore();
        if (fh > 0) {
            painter.save();
            painter.translate(0, height - fh);
            document(numbered(footer_html, p + 1, pages), device, width)->drawContents(&painter);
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
        printer.setPageOrientation(orientation);
        paint(printer);
    }
    if (!std::filesystem::exists(file, ec) || std::filesystem::file_size(file, ec) == 0)
        throw LayoutError(file, false, "the PDF file was not written");
}

std::string Report::body_text() const {
    QTextDocument d;
    d.setHtml(QString::fromStdString(body_html));
    return d.toPlainText().toStdString();
}

}  // namespace platform
