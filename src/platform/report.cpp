/*
 * Fills layouts from the tables and paints the result on a printer or into a PDF file. Rendering
 * settles the header and footer texts but leaves row bands in the body; painting lays everything
 * out for the device's own measures, walks the body once to count pages and once more to draw
 * them. The PDF goes through the same painting as paper.
 */
#include "report.h"

#include "report_body.h"
#include "report_skeleton.h"
#include "report_template.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace platform {
namespace {

std::string numbered(std::string html, int page, int pages) {
    const std::pair<std::string, int> numbers[] = {{"{{page}}", page}, {"{{pages}}", pages}};
    // The search starts over from the beginning after each replacement; it ends because digits
    // never form a new tag.
    for (const auto& [tag, v] : numbers)
        for (std::size_t at; (at = html.find(tag)) != std::string::npos;) html.replace(at, tag.size(), std::to_string(v));
    return html;
}

// Keeps a document's lines shaped for the pages that paint them again.
void keep_shaped(QTextDocument& d) {
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) b.layout()->setCacheEnabled(true);
}

// A header or footer: one document for every page, whose page numbers are
// written into it page by page.
class PageLine {
public:
    PageLine(const std::string& html, QPaintDevice& device, qreal width)
        : empty_(html.empty()), first_(document(numbered(html, 1, 1), device, width)), numbered_(document(html, device, width)) {
        keep_shaped(*first_);
        for (const char* tag : {"{{page}}", "{{pages}}"})
            for (QTextCursor c = numbered_->find(tag); !c.isNull(); c = numbered_->find(tag, c))
                numbers_.push_back({c, std::string_view(tag) == "{{pages}}"});
        keep_shaped(*numbered_);
        // Its numbers are written in page after page: nothing to undo.
        numbered_->setUndoRedoEnabled(false);
    }
    // Measured once with page 1 of 1 filled in, and used for every page.
    qreal height() const { return empty_ ? 0 : first_->size().height(); }
    void paint(QPainter& p, int page, int pages) {
        if (numbers_.empty()) return first_->drawContents(&p);
        for (auto& [at, of_pages] : numbers_) {
            const QString number = QString::number(of_pages ? pages : page);
            // The cursor still selects what stands there, the tag at first and later the previous
            // page's number, so the insertion replaces it. Writing 10 over 9 at position 5 then
            // selects 5 to 7, ready for 11.
            const int start = at.selectionStart();
            at.insertText(number);
            at.setPosition(start);
            at.setPosition(start + int(number.size()), QTextCursor::KeepAnchor);
        }
        numbered_->drawContents(&p);
    }

private:
    bool empty_;
    std::unique_ptr<QTextDocument> first_, numbered_;
    std::vector<std::pair<QTextCursor, bool>> numbers_;  // where a number stands, and whether it is the count
};

}  // namespace

std::filesystem::path layout_file(const std::filesystem::path& program_folder, std::string_view name) {
    return program_folder / (std::string(name) + ".layout");
}

Report render_layout(const std::filesystem::path& program_folder, std::string_view name, const ReportSources& sources) {
    const std::filesystem::path wanted = layout_file(program_folder, name);
    const LayoutSections layout = read_layout(wanted);
    // Dereferenced without a check, so read_layout must come first and have found the file.
    const std::filesystem::path file = *xbase::find_ignoring_case(wanted);
    Report r;
    r.name = std::string(name);
    r.orientation = layout.orientation;
    r.page_size = layout.page_size;
    Renderer render(file, sources);
    r.header_html = render.render(layout.header);
    r.body = std::make_shared<const ReportBody>(render_body(file, sources, layout.body));
    r.footer_html = render.render(layout.footer);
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
    PageLine header(header_html, device, width), footer(footer_html, device, width);
    const qreal hh = header.height(), fh = footer.height();
    // At least a quarter of the page, so that a tall header and footer cannot leave a zero or
    // negative height: of 4000 with 1800 and 1700 taken, 500 remain and 1000 are used.
    const qreal body_height = std::max<qreal>(height - hh - fh, height / 4);
    const ReportBody plain = this->body ? ReportBody{} : plain_body(body_html);
    LaidBody body(this->body ? *this->body : plain, device, width);
    int count = 0;
    {
        // The total has to be known before the first page is painted, since a header may name it.
        // The inner block ends this walk before the painting one begins.
        Paginator counting = body.pages(body_height, false);
        while (counting.next()) ++count;
    }
    Paginator pages = body.pages(body_height, true);
    for (int p = 0; const std::optional<BodyPage> page = pages.next(); ++p) {
        if (p > 0) device.newPage();
        if (hh > 0) header.paint(painter, p + 1, count);
        qreal y = hh;
        if (const std::optional<HeadedTable>& t = page->continues) {
            // The heading of a table carried over is drawn again above its rows: with a page
            // header 200 high and a heading from 1000 to 1080, it goes at 200 and the rows start
            // at 280.
            body.paint(painter, t->top, t->top, t->heading_bottom, y);
            y += t->heading_bottom - t->top;
        }
        body.paint(painter, page->top, page->first, page->bottom, y);
        if (fh > 0) {
            // The footer draws from the painter's origin, so the origin is moved down for it and
            // put back for the next page.
            painter.save();
            painter.translate(0, height - fh);
            footer.paint(painter, p + 1, count);
            painter.restore();
        }
    }
}

void Report::write_pdf(const std::filesystem::path& file) const {
    std::error_code ec;
    // An older file of that name would otherwise pass the check below as the new one.
    std::filesystem::remove(file, ec);
    {
        // The inner block destroys the printer, and so finishes with the file, before its size is
        // looked at.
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
    // Makes the rows of every band anew, so the tables must still be open here too.
    d.setHtml(QString::fromStdString(body ? body->html() : body_html));
    return d.toPlainText().toStdString();
}

}  // namespace platform
