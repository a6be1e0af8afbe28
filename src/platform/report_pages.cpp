/*
 * Breaks the laid-out body into pages. The flow holds one item for each child of the skeleton's
 * root frame, with its places to break in skeleton coordinates; the paginator adds the growth of
 * the bands' tables above an item to get its final place. A call for a page drops rows the earlier
 * pages used up, looks for a heading to repeat, lets the bands make rows down to the page's limit
 * and takes the lowest break. Items point at the bands without owning them, so the bands must
 * outlive the paginator.
 */
#include "report_pages.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <limits>

namespace platform {
namespace {

// The places between table rows (a row is never split, nor a table's
// heading cut from its first row), and the table's heading.
void table_breaks(const QTextDocument& d, QTextTable& t, FlowItem& item) {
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
            // A cell from row 2 over three rows closes the boundaries above rows 3 and 4.
            for (int k = r + 1; k <= last; ++k) spanned[std::size_t(k)] = true;
            top[std::size_t(r)] = std::min(top[std::size_t(r)], layout.blockBoundingRect(cell.firstCursorPosition().block()).top());
            bottom[std::size_t(last)] =
                std::max(bottom[std::size_t(last)], layout.blockBoundingRect(cell.lastCursorPosition().block()).bottom());
        }
    const QRectF frame = layout.frameBoundingRect(&t);
    // With one heading row the first break lies above row 2, which keeps row 1 with the heading.
    const int first_break = heading > 0 ? heading + 1 : 1;
    // If the text above ends at 100, the next starts at 110 and the padding is 2, the page ends at
    // 108 and the next begins at 102, so both draw the rule between.
    for (int k = first_break; k < rows; ++k)
        if (!spanned[std::size_t(k)] && top[std::size_t(k)] < std::numeric_limits<qreal>::max())
            item.breaks.push_back({top[std::size_t(k)] - padding, bottom[std::size_t(k - 1)] + padding});
    if (heading > 0 && heading < rows && !spanned[std::size_t(heading)])
        item.heading = HeadedTable{frame.top(), top[std::size_t(heading)] - padding, frame.bottom()};
}

}  // namespace

std::vector<FlowItem> flow_of(const QTextDocument& d, const std::vector<std::unique_ptr<BandRows>>& bands) {
    QAbstractTextDocumentLayout& layout = *d.documentLayout();
    std::vector<FlowItem> flow;
    for (QTextFrame::iterator it = d.rootFrame()->begin(); !it.atEnd(); ++it) {
        FlowItem& item = flow.emplace_back();
        QRectF r;
        if (QTextFrame* f = it.currentFrame()) {
            r = layout.frameBoundingRect(f);
            if (auto* t = qobject_cast<QTextTable*>(f)) {
                // A table no band claims, such as that of a band without records, gets its breaks
                // from its own rows.
                for (const auto& b : bands)
                    if (&b->table() == t) item.band = b.get();
                if (!item.band) table_breaks(d, *t, item);
            }
        } else {
            const QTextBlock b = it.currentBlock();
            r = layout.blockBoundingRect(b);
            if (const QTextLayout* l = b.layout())
                for (int i = 1; i < l->lineCount(); ++i) {
                    const qreal y = r.top() + l->lineAt(i).y() - l->boundingRect().top();
                    item.breaks.push_back({y, y});
                }
        }
        // These two must be the first breaks of a band's item, since the paginator reads them as
        // breaks[0] and breaks[1]; nothing is added before them for such a table.
        item.breaks.push_back({r.top(), r.top()});
        item.breaks.push_back({r.bottom(), r.bottom()});
    }
    return flow;
}

Paginator::Paginator(std::vector<FlowItem> flow, qreal skeleton_length, qreal page_height)
    : flow_(std::move(flow)), skeleton_length_(skeleton_length), page_height_(page_height) {}

std::optional<BodyPage> Paginator::next() {
    if (done_) return std::nullopt;
    // The page before must be painted by now, as its rows may go here.
    for (FlowItem& item : flow_)
        if (item.band && item.band->started()) item.band->drop_above(first_);

    // The table this page continues, if its heading is to be repeated; the
    // tables below a band's not yet laid out start below this page.
    std::optional<HeadedTable> continues;
    // On a page 1000 high a heading of 500 or more is not repeated, so more than half of the page
    // is left for the body.
    auto repeats = [&](const HeadedTable& t) {
        if (at_ > t.heading_bottom && at_ < t.bottom && t.heading_bottom - t.top < page_height_ / 2) continues = t;
    };
    qreal shift = 0;
    for (const FlowItem& item : flow_) {
        if (item.band) {
            if (!item.band->started()) break;
            if (auto h = item.band->heading()) repeats(*h);
            if (!item.band->complete()) break;
            shift += item.band->growth();
        } else if (item.heading) {
            repeats({item.heading->top + shift, item.heading->heading_bottom + shift, item.heading->bottom + shift});
        }
    }
    const qreal room = page_height_ - (continues ? continues->heading_bottom - continues->top : 0);
    const qreal limit = at_ + room;

    // The lowest place within the page where it may end; the bands' rows
    // are made as far as the page reaches.
    std::optional<Break> best;
    // A break must lie more than one unit below the page's top, or the break the page began at
    // could be taken again and the paging would stand still.
    auto consider = [&](const Break& b) {
        if (b.end <= limit && b.start > at_ + 1 && (!best || b.end > best->end)) best = b;
    };
    shift = 0;
    bool laid_out = true;
    for (const FlowItem& item : flow_) {
        if (!item.band) {
            for (const Break& b : item.breaks) consider({b.end + shift, b.start + shift});
            continue;
        }
        BandRows& band = *item.band;
        // The loop ends at an unfinished band, so here the growth of all bands above is final, as
        // the rows' places require.
        if (!band.started()) band.start(shift);
        band.extend(limit);
        if (auto b = band.best_break(at_, limit)) consider(*b);
        consider({item.breaks[0].end + shift, item.breaks[0].start + shift});
        if (!band.complete()) {
            laid_out = false;
            break;
        }
        consider({item.breaks[1].end + shift + band.growth(), item.breaks[1].start + shift + band.growth()});
        shift += band.growth();
    }
    // Unless every band is complete, the shift lacks a growth and the body's length is not yet
    // known.
    if (laid_out && skeleton_length_ + shift - at_ <= room) {
        done_ = true;
        return BodyPage{at_, first_, skeleton_length_ + shift, continues};
    }
    // A piece taller than a page is cut where the page ends.
    const Break cut = best ? *best : Break{limit, limit};
    const BodyPage page{at_, first_, cut.end, continues};
    at_ = cut.start;
    first_ = cut.end;
    return page;
}

}  // namespace platform
