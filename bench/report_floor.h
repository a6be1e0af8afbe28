#pragma once
// The floor of printing a report of one table: its cells' texts and their
// rules drawn with QPainter straight into the device, one row under the
// other at one height, a page's header, heading and footer each a line of
// its own; nothing measured, nothing laid out. The texts come from the
// table as the report writer shows them (field_text); each cell has the
// four edges the writer gives it.
#include "platform/date_texts.h"
#include "platform/field_text.h"
#include "xbase/table.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <cmath>
#include <string>
#include <vector>

namespace floor_print {

struct Columns {
    std::vector<std::string> fields;   // the table's fields, from left to right
    std::vector<std::string> heading;  // the heading's texts
    std::string header, footer;
};

// Paints the table into the device page by page; gives the page count.
inline int paint(QPagedPaintDevice& device, xbase::Table& t, const Columns& c, const platform::DateSettings& dates) {
    QPainter p(&device);
    const QFont font(QFont(), &device);
    p.setFont(font);
    const QFontMetricsF fm(font, &device);
    const qreal scale = device.logicalDpiY() / 96.0;
    const qreal pad = 2 * scale, border = std::round(scale), line = std::ceil(fm.height());
    const qreal row = line + 2 * pad + 2 * border;
    const qreal width = device.width(), height = device.height();
    const qreal column = width / qreal(c.fields.size());
    const QColor dark(128, 128, 128), light = dark.lighter();
    std::vector<const xbase::FieldDescriptor*> fields;
    for (const std::string& f : c.fields) fields.push_back(&t.field(f));
    // A row's rules in two strokes, one per colour, then its texts.
    std::vector<QRectF> darks, lights;
    std::vector<QString> texts(c.fields.size());
    auto row_at = [&](qreal y) {
        darks.clear();
        lights.clear();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const qreal x = column * qreal(i);
            darks.push_back(QRectF(x, y, border, row));
            darks.push_back(QRectF(x + border, y, column - border, border));
            lights.push_back(QRectF(x + column - border, y + border, border, row - border));
            lights.push_back(QRectF(x + border, y + row - border, column - border, border));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(dark);
        p.drawRects(darks.data(), int(darks.size()));
        p.setBrush(light);
        p.drawRects(lights.data(), int(lights.size()));
        p.setPen(Qt::black);
        for (std::size_t i = 0; i < texts.size(); ++i)
            p.drawText(QPointF(column * qreal(i) + border + pad, y + border + pad + fm.ascent()), texts[i]);
    };
    int pages = 0;
    qreal y = height;
    auto new_page = [&] {
        if (pages++ > 0) device.newPage();
        p.setPen(Qt::black);
        p.drawText(QPointF(0, fm.ascent()), QString::fromStdString(c.header));
        p.drawText(QPointF(0, height - line + fm.ascent()), QString::fromStdString(c.footer + std::to_string(pages)));
        y = line;
        for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = QString::fromStdString(c.heading[i]);
        row_at(y);
        y += row;
    };
    for (t.go_top(); !t.eof(); t.skip()) {
        if (y + row > height - line) new_page();
        const xbase::Record r = t.record();
        for (std::size_t i = 0; i < fields.size(); ++i) texts[i] = QString::fromStdString(platform::field_text(r, *fields[i], dates));
        row_at(y);
        y += row;
    }
    return pages;
}

// Paints into Qt's print preview as it shows a report: the preview paints
// every page at once, each into a picture of its own.
template <class Painting>
int preview(Painting&& paint_pages) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewWidget preview(&printer);
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&](QPrinter* p) { paint_pages(*p); });
    preview.updatePreview();
    return preview.pageCount();
}

}  // namespace floor_print
