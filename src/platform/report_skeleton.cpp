/*
 * Lays out a report's body and paints strips of it. The constructor walks each band for its width
 * records, renders those into the body's HTML and lays that out as the skeleton. Asking for pages
 * builds the bands' tables anew and returns a paginator that makes their rows as it goes. Painting
 * takes the tables from those rows and the rest from the skeleton, moved down by the growth of the
 * tables above. It sees what the paginator has reached so far, so a page is painted before the
 * next is asked for.
 */
#include "report_skeleton.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>

namespace platform {
namespace {

// Tables inside other tables are left out, so a band's table number counts the outermost ones
// alone.
std::vector<QTextTable*> tables_of(const QTextDocument& d) {
    std::vector<QTextTable*> tables;
    for (QTextFrame::iterator it = d.rootFrame()->begin(); !it.atEnd(); ++it)
        if (auto* t = qobject_cast<QTextTable*>(it.currentFrame())) tables.push_back(t);
    return tables;
}

}  // namespace

std::unique_ptr<QTextDocument> document(const std::string& html, QPaintDevice& device, qreal width) {
    auto d = std::make_unique<QTextDocument>();
    d->documentLayout()->setPaintDevice(&device);
    d->setDefaultTextOption(document_option());
    d->setHtml(QString::fromStdString(html));
    d->setTextWidth(width);
    return d;
}

LaidBody::LaidBody(const ReportBody& body, QPaintDevice& device, qreal width)
    : body_(body), measures_(device), width_(width) {
    if (!body.bands.empty()) renderer_.emplace(body.renderer());
    for (const BandTable& b : body.bands) widths_.push_back(band_widths(b, body.tags, *renderer_, measures_));
    skeleton_ = document(body.pieces.joined([&](std::size_t i) {
        const std::vector<std::uint32_t>& records = widths_[i].records;
        return records.empty() ? std::string() : renderer_->rows_at(body.bands[i].band, records);
    }), device, width);
}

LaidBody::~LaidBody() = default;

Paginator LaidBody::pages(qreal page_height, bool painted) {
    // This frees the bands a paginator of an earlier call points at, so that one must not be used
    // again.
    bands_.clear();
    const std::vector<QTextTable*> tables = tables_of(*skeleton_);
    for (std::size_t i = 0; i < widths_.size(); ++i) {
        const BandTable& band = body_.bands[i];
        const int records = int(widths_[i].records.size());
        if (records == 0) continue;  // a band of no rows is the skeleton's alone
        const std::size_t t = std::size_t(band.table);
        // One row above the band and three records of two rows need at least 7 rows here.
        if (t >= tables.size() || tables[t]->rows() < band.rows_before + records * int(band.rows.size()))
            throw LayoutError(body_.layout, false, "the table of a band is not where the layout has it");
        bands_.push_back(std::make_unique<BandRows>(band, body_.tags, *renderer_, measures_, *skeleton_, *tables[t],
                                                    widths_[i], painted));
    }
    return Paginator(flow_of(*skeleton_, bands_), skeleton_->size().height(), page_height);
}

void LaidBody::paint(QPainter& p, qreal top, qreal first, qreal bottom, qreal y) const {
    p.save();
    p.translate(0, y - top);
    p.setClipRect(QRectF(0, top, width_, bottom - top));
    // A strip from 108 to 500 is laid out from 109 to 499, so that what merely touches a cut is
    // left out.
    const QRectF clip(0, first + 1, width_, std::max<qreal>(bottom - first - 2, 1));
    // The pieces of the clip the skeleton paints: everything but the bands'
    // tables, each piece in order with the tables between them.
    struct Piece {
        qreal from, to;
        const BandRows* band;  // or the skeleton's
    };
    std::vector<Piece> pieces;
    qreal from = clip.top();
    for (const auto& b : bands_) {
        if (!b->started()) break;
        const QRectF frame = b->frame();
        // The half unit keeps the skeleton's clip off the table, whose width rows would else be
        // drawn too.
        if (frame.top() - 0.5 > from) pieces.push_back({from, std::min(frame.top() - 0.5, clip.bottom()), nullptr});
        pieces.push_back({frame.top(), frame.bottom(), b.get()});
        from = std::max(from, frame.bottom() + 0.5);
        if (!b->complete()) break;
    }
    if (from < clip.bottom()) pieces.push_back({from, clip.bottom(), nullptr});
    for (const Piece& piece : pieces) {
        if (piece.band) {
            piece.band->paint(p, clip);
            continue;
        }
        if (piece.to <= piece.from) continue;
        qreal shift = 0;
        // Tables above that grew by 300 and 120 move the piece by 420, and its clip goes back by
        // as much to meet the skeleton's own coordinates.
        for (const auto& b : bands_)
            if (b->started() && b->complete() && b->frame().bottom() < piece.from) shift += b->growth();
        p.save();
        p.translate(0, shift);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, piece.from - shift, width_, piece.to - piece.from);
        skeleton_->documentLayout()->draw(&p, context);
        p.restore();
    }
    p.restore();
}

}  // namespace platform
