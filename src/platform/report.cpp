#include "report.h"

#include "report_body.h"
#include "report_skeleton.h"
#include "report_template.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include <algorithm>

namespace platform {
namespace {

std::string numbered(std::string html, int page, int pages) {
    const std::pair<std::string, int> numbers[] = {{"{{page}}", page}, {"{{pages}}", pages}};
    for (const auto& [tag, v] : numbers)
        for (std::size_t at; (at = html.find(tag)) != std::string::npos;) html.replace(at, tag.size(), std::to_string(v));
    return html;
}

// A header or footer: one document for every page unless it numbers them.
class PageLine {
public:
    PageLine(const std::string& html, QPaintDevice& device, qreal width)
        : html_(html), device_(device), width_(width), numbers_(numbered(html, 0, 0) != html),
          first_(document(numbered(html, 1, 1), device, width)) {}
    qreal height() const { return html_.empty() ? 0 : first_->size().height(); }
    void paint(QPainter& p, int page, int pages) const {
        if (numbers_) document(numbered(html_, page, pages), device_, width_)->drawContents(&p);
        else first_->drawContents(&p);
    }

private:
    const std::string& html_;
    QPaintDevice& device_;
    qreal width_;
    bool numbers_;
    std::unique_ptr<QTextDocument> first_;
};

}  // namespace

std::filesystem::path layout_file(const std::filesystem::path& program_folder, std::string_view name) {
    return program_folder / (std::string(name) + ".layout");
}

Report render_layout(const std::filesystem::path& program_folder, std::string_view name, const ReportSources& sources) {
    const std::filesystem::path wanted = layout_file(program_folder, name);
    const LayoutSections layout = read_layout(wanted);
    const std::filesystem::path file = *xbase::find_ignoring_case(wanted);
    Report r;
    r.name = std::string(name);
    r.orientation = layout.orientation;
    Renderer render(file, sources);
    r.header_html = render.render(layout.header);
    r.body = std::make_shared<const ReportBody>(render_body(file, sources, layout.body));
    r.footer_html = render.render(layout.footer);
    return r;
}

void Report::paint(QPagedPaintDevice& device) const {
    QPainter painter(&device);
    if (!painter.isActive()) throw LayoutError(name, false, "ОТЧЕТ НЕ ВЫВОДИТСЯ");
    const qreal width = device.width(), height = device.height();
    const PageLine header(header_html, device, width), footer(footer_html, device, width);
    const qreal hh = header.height(), fh = footer.height();
    const qreal body_height = std::max<qreal>(height - hh - fh, height / 4);
    const ReportBody plain = this->body ? ReportBody{} : plain_body(body_html);
    LaidBody body(this->body ? *this->body : plain, device, width);
    int count = 0;
    {
        Paginator counting = body.pages(body_height, false);
        while (counting.next()) ++count;
    }
    Paginator pages = body.pages(body_height, true);
    for (int p = 0; const std::optional<BodyPage> page = pages.next(); ++p) {
        if (p > 0) device.newPage();
        if (hh > 0) header.paint(painter, p + 1, count);
        qreal y = hh;
        if (const std::optional<HeadedTable>& t = page->continues) {
            body.paint(painter, t->top, t->top, t->heading_bottom, y);
            y += t->heading_bottom - t->top;
        }
        body.paint(painter, page->top, page->first, page->bottom, y);
        if (fh > 0) {
            painter.save();
            painter.translate(0, height - fh);
            footer.paint(painter, p + 1, count);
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
        throw LayoutError(file, false, "ФАЙЛ PDF НЕ ЗАПИСАН");
}

std::string Report::body_text() const {
    QTextDocument d;
    d.setHtml(QString::fromStdString(body ? body->html() : body_html));
    return d.toPlainText().toStdString();
}

}  // namespace platform
