/*
 * Measures the texts of a band's records and builds, breaks and paints the band's table row by row
 * in the geometry of the document layout. A first walk over the records finds those that set the
 * columns' widths and tells which rows have a fixed height. The skeleton laid out with those
 * records then yields the columns, the rules and the rows around the band. After a start with the
 * final shift, rows are made downward as far as a page reaches and dropped from the top; painting
 * draws those still held. The table's growth is known only once its last row is made.
 */
#include "report_table.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <limits>

// The resolution the document layout scales its lengths from.
Q_GUI_EXPORT int qt_defaultDpi();

namespace platform {
namespace {

// A text without formats goes to its font's measure; one with formats is laid out at unlimited
// width, where a second line can only come from a line break.
TextWidths widths_of(const CellTemplate& cell, const CellText& text, TextMeasure& font, TextMeasure& block,
                     const QPaintDevice& device) {
    if (text.formats.isEmpty()) return text.text.isEmpty() ? block.widths({}) : font.widths(text.text);
    CellLayout l(text, cell.block_font, &device, cell.option, unlimited);
    const QTextLayout& layout = l.layout();
    return {layout.minimumWidth(), layout.maximumWidth(), l.height(), layout.lineCount() > 1};
}

// Must agree with the measuring above: the run's font goes with a text without formats, the
// block's with an empty text and one with formats.
const QFont& layout_font(const CellTemplate& cell, const CellText& text) {
    return text.text.isEmpty() || !text.formats.isEmpty() ? cell.block_font : cell.font();
}

// Keeps the order of the band's tags, so that source i belongs to tag i when the values are filled
// in.
std::vector<Renderer::Source> sources_of(const BandTable& band, const std::vector<std::string>& tags, Renderer& r) {
    std::vector<Renderer::Source> out;
    for (int tag : band.tags) out.push_back(r.source(tags[std::size_t(tag)]));
    return out;
}

void fill_values(const BandTable& band, const std::vector<Renderer::Source>& sources, const Renderer& r,
                 std::vector<QString>& values) {
    // Values stand under the tag's number in the whole report, so the slots of tags the band does
    // not use stay as they are.
    for (std::size_t i = 0; i < sources.size(); ++i)
        values[std::size_t(band.tags[i])] = QString::fromStdString(r.text(sources[i]));
}

}  // namespace

TextMeasure& Measures::of(const QFont& font) {
    // The measure is held by pointer, so the reference stays good while more fonts are added; the
    // bands' tables keep pointers to such measures between pages.
    std::unique_ptr<TextMeasure>& m = measures_[font.key()];
    if (!m) m = std::make_unique<TextMeasure>(font, device_, document_option());
    return *m;
}

BandWidths band_widths(const BandTable& band, const std::vector<std::string>& tags, Renderer& r, Measures& m) {
    struct Widest {
        qreal value = -1;
        std::uint32_t record = 0;
    };
    std::vector<std::vector<std::pair<Widest, Widest>>> widest;
    std::vector<std::vector<std::pair<TextMeasure*, TextMeasure*>>> measures;  // of the text and of no text
    BandWidths out;
    for (const RowTemplate& row : band.rows) {
        widest.emplace_back(row.size());
        out.cells.emplace_back(row.size());
        measures.emplace_back();
        for (const CellTemplate& cell : row) measures.back().push_back({&m.of(cell.font()), &m.of(cell.block_font)});
    }
    std::vector<QString> values(tags.size());
    std::vector<Renderer::Source> sources;
    bool first = true;
    BandWalk walk(r, band.band.head);
    while (walk.next()) {
        if (sources.empty() && !band.tags.empty()) sources = sources_of(band, tags, r);
        fill_values(band, sources, r, values);
        const std::uint32_t record = walk.table().recno();
        for (std::size_t row = 0; row < band.rows.size(); ++row)
            for (std::size_t c = 0; c < band.rows[row].size(); ++c) {
                const CellTemplate& cell = band.rows[row][c];
                const auto [font, block] = measures[row][c];
                const TextWidths w = widths_of(cell, cell.fill(values), *font, *block, m.device());
                auto& [min, max] = widest[row][c];
                // Strictly greater: of widths 40, 55 and 55 the second record is kept and the
                // third ignored, which keeps the list of records short.
                if (w.min > min.value) min = {w.min, record};
                if (w.max > max.value) max = {w.max, record};
                BandWidths::Cell& o = out.cells[row][c];
                o.widest = std::max(o.widest, w.max);
                // The first record sets the lowest height outright, having none before it to
                // compare with.
                o.lowest = first ? w.height : std::min(o.lowest, w.height);
                o.highest = std::max(o.highest, w.height);
                o.breaks = o.breaks || w.breaks;
                o.overhang = std::max(o.overhang, w.overhang);
            }
        first = false;
    }
    // Two records at most per cell: a row of three cells gives up to 6, however many the band has.
    // Record number 0 means none was found.
    for (const auto& row : widest)
        for (const auto& [min, max] : row)
            for (const Widest& w : {min, max})
                if (w.record && std::find(out.records.begin(), out.records.end(), w.record) == out.records.end())
                    out.records.push_back(w.record);
    std::sort(out.records.begin(), out.records.end());
    return out;
}

// Takes the table's measures back from the skeleton; the tags, the skeleton and its table are not
// copied and must outlive this object.
BandRows::BandRows(const BandTable& band, const std::vector<std::string>& tags, Renderer& r, Measures& m,
                   const QTextDocument& skeleton, QTextTable& table, const BandWidths& widths, bool painted)
    : band_(band), tags_(&tags), renderer_(r), device_(m.device()), skeleton_(skeleton), table_(table), painted_(painted),
      records_(int(widths.records.size())), rows_per_record_(int(band.rows.size())) {
    const QTextTableFormat f = table.format();
    // At 600 dots per inch over a default of 96 the scale is 6.25, and a padding of 4 becomes 25.
    const qreal scale = qreal(device_.logicalDpiY()) / qreal(qt_defaultDpi());
    auto scaled = [&](qreal v) { return rounded(fixed(scale * v)); };
    border_ = scaled(f.border());
    spacing_ = scaled(f.cellSpacing());
    padding_ = fixed(scale * f.cellPadding());
    // Unscaled, for the breaks and the heading's end, as the breaks of tables outside the bands
    // use it too.
    format_padding_ = f.cellPadding();
    const qreal frame_padding = scaled(f.padding());
    // The border counts twice, once for the table and once for its first cell: with border 6,
    // spacing 12 and padding 25, and no margin or frame padding, the lead is 49.
    const qreal lead_y = scaled(f.topMargin()) + frame_padding + 2 * border_ + spacing_ + padding_;
    const qreal lead_x = scaled(f.leftMargin()) + frame_padding + 2 * border_ + spacing_ + padding_;
    // From the last row's bottom to the frame's, and from the last column's
    // right to the frame's.
    const qreal tail = 2 * frame_padding + 2 * border_ + spacing_ + scaled(f.bottomMargin());
    const qreal tail_x = 2 * frame_padding + 2 * border_ + spacing_ + scaled(f.rightMargin());
    const QRectF bounds = skeleton.documentLayout()->frameBoundingRect(&table);
    // The reported rectangle is taken to start at the first cell's text, so the lead comes off to
    // find the table's own corner; its size needs no change.
    const QPointF position(bounds.left() - lead_x, bounds.top() - lead_y);
    frame_ = QRectF(QPointF(position.toPoint()), bounds.size());
    frame_margins_ = QMarginsF(scaled(f.leftMargin()), scaled(f.topMargin()), scaled(f.rightMargin()),
                               scaled(f.bottomMargin()));
    // A corner at 10.4, 20.6 is rounded to 10, 21, and the offset of -0.4, 0.4 moves the cells
    // along with the frame.
    offset_ = frame_.topLeft() - position;
    border_colour_ = f.borderBrush().color();
    style_ = int(f.borderStyle());
    heading_rows_ = std::min(f.headerRowCount(), table.rows());

    // The columns as the first band row's cells stand in them.
    QAbstractTextDocumentLayout& layout = *skeleton.documentLayout();
    const int band_row = band.rows_before;
    for (int c = 0; c < table.columns(); ++c) {
        const QRectF block = layout.blockBoundingRect(table.cellAt(band_row, c).firstCursorPosition().block());
        columns_.push_back({block.left() - padding_, 0});
    }
    // Between two cells lie both their borders and the spacing: starts at 31 and 231 with border 6
    // and spacing 12 give a width of 176.
    for (std::size_t c = 0; c + 1 < columns_.size(); ++c)
        columns_[c].width = columns_[c + 1].x - columns_[c].x - 2 * border_ - spacing_;
    columns_.back().width = position.x() + bounds.width() - tail_x - columns_.back().x;

    // The skeleton's rows, where their cells' blocks stand; those above the
    // band's kept shaped for the headings of every page.
    for (int row = 0; row < table.rows(); ++row) {
        SkeletonRow s{std::numeric_limits<qreal>::max(), 0, std::numeric_limits<qreal>::max(),
                      std::numeric_limits<qreal>::lowest()};
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(row, c);
            if (cell.row() != row || cell.column() != c) continue;
            const QRectF first = layout.blockBoundingRect(cell.firstCursorPosition().block());
            const QRectF last = layout.blockBoundingRect(cell.lastCursorPosition().block());
            if (row < band.rows_before) cell.firstCursorPosition().block().layout()->setCacheEnabled(true);
            s.text_top = std::min(s.text_top, first.top());
            s.text_bottom = std::max(s.text_bottom, last.bottom());
        }
        s.top = s.text_top - padding_;
        skeleton_rows_.push_back(s);
    }
    for (std::size_t row = 0; row + 1 < skeleton_rows_.size(); ++row)
        skeleton_rows_[row].height = skeleton_rows_[row + 1].top - skeleton_rows_[row].top - 2 * border_ - spacing_;
    skeleton_rows_.back().height = position.y() + bounds.height() - tail - skeleton_rows_.back().top;
    // Of 10 rows, one before the band and three records of two rows leave 3 after it.
    after_ = table.rows() - band.rows_before - records_ * rows_per_record_;

    for (const RowTemplate& row : band.rows) {
        measures_.emplace_back();
        for (const CellTemplate& cell : row) measures_.back().push_back(&m.of(cell.font()));
    }
    values_.resize(tags.size());

    // A template row whose every cell is of one format, its widest line
    // within its column however far its last letter's ink runs past it,
    // and its lines all as high, is that high whatever its texts.
    for (std::size_t row = 0; row < band.rows.size(); ++row) {
        std::optional<std::vector<qreal>> heights(std::in_place);
        for (std::size_t c = 0; c < band.rows[row].size() && heights; ++c) {
            const BandWidths::Cell& w = widths.cells[row][c];
            // With a column 176 wide and padding 25 the room is 126: a widest line of 120 and an
            // overhang of 4 fit, while an overhang of 8 does not and has the whole row measured
            // text by text.
            if (band.rows[row][c].runs.size() > 1 || w.breaks || w.lowest != w.highest ||
                fixed(w.widest + w.overhang) > fixed(columns_[c].width - 2 * padding_))
                heights.reset();
            else
                heights->push_back(w.highest);
        }
        one_line_.push_back(std::move(heights));
    }
}

// Moves a skeleton row to a new top with its text edges at the same distance; the index is set
// when the row is added.
BandRows::Row BandRows::skeleton_row(int r, qreal top) const {
    const SkeletonRow& s = skeleton_rows_[std::size_t(r)];
    Row row{0, top, s.height, top + (s.text_top - s.top), top + (s.text_bottom - s.top)};
    row.skeleton_row = r;
    return row;
}

// To be called once and before any rows are made, with the growth of all bands above: the rows'
// places build on it and are not moved later.
void BandRows::start(qreal shift) {
    started_ = true;
    shift_ = shift;
    walk_ = std::make_unique<BandWalk>(renderer_, band_.band.head);
    sources_.clear();
    for (int r = 0; r < band_.rows_before; ++r) add(skeleton_row(r, skeleton_rows_[std::size_t(r)].top + shift_));
}

qreal BandRows::next_top() const {
    // A row at 300 of height 68 with border 6 and spacing 12 puts the next at 392.
    if (last_) return last_->top + last_->height + 2 * border_ + spacing_;
    return skeleton_rows_.front().top + shift_;
}

// Numbers rows over the whole table, dropped ones included. The rows before the band and the first
// one under the heading are copied, since later pages need them after the list has let them go.
void BandRows::add(Row row) {
    row.index = next_index_++;
    if (last_) row.above = {row.text_top - format_padding_, last_->text_bottom + format_padding_};
    if (row.index < band_.rows_before) before_.push_back(row);
    if (row.index == heading_rows_) first_body_ = row;
    last_ = row;
    rows_.push_back(std::move(row));
}

bool BandRows::make_band_row() {
    // Texts are filled in for the painting, and where a row's height needs them.
    const bool filled = painted_ || std::any_of(one_line_.begin(), one_line_.end(), [](const auto& h) { return !h; });
    // A record is taken at its first template row; its other rows share the values filled in then.
    if (template_row_ == 0) {
        if (!walk_->next()) return false;
        if (filled) {
            if (sources_.empty() && !band_.tags.empty()) sources_ = sources_of(band_, *tags_, renderer_);
            fill_values(band_, sources_, renderer_, values_);
        }
    }
    const RowTemplate& cells = band_.rows[std::size_t(template_row_)];
    Row row{0, next_top(), 0, 0, 0};
    row.template_row = template_row_;
    const std::optional<std::vector<qreal>>& one_line = one_line_[std::size_t(template_row_)];
    qreal content = one_line ? *std::max_element(one_line->begin(), one_line->end()) : 0;
    // When pages are only counted, a row of known height skips its texts altogether.
    for (std::size_t c = 0; c < cells.size() && (painted_ || !one_line); ++c) {
        CellText text = cells[c].fill(values_);
        if (!one_line) {
            const qreal width = columns_[c].width - 2 * padding_;
            const qreal h = text.formats.isEmpty() && !text.text.isEmpty()
                                ? measures_[std::size_t(template_row_)][c]->fit(text.text, width).height
                                : CellLayout(text, layout_font(cells[c], text), &device_, cells[c].option, width).height();
            content = std::max(content, h);
        }
        if (painted_) row.cells.push_back(std::move(text));
    }
    row.height = rounded(content + 2 * padding_);
    row.text_top = row.top + padding_;
    row.text_bottom = row.text_top + content;
    add(std::move(row));
    template_row_ = (template_row_ + 1) % rows_per_record_;
    return true;
}

void BandRows::extend(qreal limit) {
    const int first_break = heading_rows_ > 0 ? heading_rows_ + 1 : 1;
    // Runs one row beyond the limit, since a place to break is known only with the row below it;
    // rows are made in any case up to the first that may have a break above it.
    while (!complete_ && (!last_ || last_->index < first_break || last_->above.end <= limit)) {
        if (!band_done_ && make_band_row()) continue;
        // Kept between calls, so that a later page goes on with the rows after the band.
        band_done_ = true;
        walk_.reset();
        const int skeleton = band_.rows_before + records_ * rows_per_record_ + post_row_;
        if (post_row_ < after_) {
            ++post_row_;
            add(skeleton_row(skeleton, next_top()));
            continue;
        }
        complete_ = true;
        const SkeletonRow& end = skeleton_rows_.back();
        // A skeleton ending at 700 with shift 100 and a last row ending at 5000 give a growth of
        // 4200.
        growth_ = (last_->top + last_->height) - (end.top + shift_ + end.height);
    }
}

std::optional<Break> BandRows::best_break(qreal at, qreal limit) const {
    const int first_break = heading_rows_ > 0 ? heading_rows_ + 1 : 1;
    std::optional<Break> best;
    for (const Row& row : rows_)
        if (row.index >= first_break && row.above.end <= limit && row.above.start > at + 1) best = row.above;
    return best;
}

QRectF BandRows::bounds() const {
    const QRectF b = skeleton_.documentLayout()->frameBoundingRect(&table_);
    // The bottom is endless until the table is complete, so that a page beginning anywhere below
    // the heading counts as continuing the table.
    return b.translated(0, shift_).adjusted(0, 0, 0, complete_ ? growth_ : std::numeric_limits<qreal>::infinity());
}

QRectF BandRows::frame() const {
    return QRectF(frame_.left(), frame_.top() + shift_, frame_.width(),
                  complete_ ? frame_.height() + growth_ : std::numeric_limits<qreal>::infinity());
}

std::optional<HeadedTable> BandRows::heading() const {
    // No heading is known until the row after it exists, for that row's text fixes where it ends.
    if (heading_rows_ <= 0 || !first_body_) return std::nullopt;
    const QRectF b = bounds();
    return HeadedTable{b.top(), first_body_->text_top - format_padding_, b.bottom()};
}

// A row whose lower border ends at 396 goes when the page starts at 396, one ending at 398 stays;
// the last row is kept whatever the page.
void BandRows::drop_above(qreal first) {
    while (rows_.size() > 1 && rows_.front().top + rows_.front().height + border_ < first + 1) rows_.pop_front();
}

// Right and bottom are where those two bars begin: a cell from 31 to 207 with border 6 gets bars
// at 25 to 31 and 207 to 213.
void BandRows::border_rects(const QRectF& rect, bool frame, Rules& rules) const {
    if (border_ == 0) return;
    const QRectF r = rect.toRect();
    const qreal b = border_, left = r.left(), top = r.top(), right = r.right(), bottom = r.bottom();
    int style = style_;
    // Cells take the opposite relief to the frame: inset edges in an outset table, outset edges in
    // an inset one.
    if (!frame) {
        if (style == QTextFrameFormat::BorderStyle_Inset) style = QTextFrameFormat::BorderStyle_Outset;
        else if (style == QTextFrameFormat::BorderStyle_Outset) style = QTextFrameFormat::BorderStyle_Inset;
    }
    // Outset lights its top and left edges, inset its bottom and right.
    const bool outset = style == QTextFrameFormat::BorderStyle_Outset, inset = style == QTextFrameFormat::BorderStyle_Inset;
    (outset ? rules.light : rules.dark).push_back(QRectF(left, top, b, bottom + b - top));
    (outset ? rules.light : rules.dark).push_back(QRectF(left + b, top, right - left, b));
    (inset ? rules.light : rules.dark).push_back(QRectF(right, top + b, b, bottom - top - b));
    (inset ? rules.light : rules.dark).push_back(QRectF(left + b, bottom, right - left, b));
}

void BandRows::paint_rules(QPainter& p, const Rules& rules) const {
    p.setPen(Qt::NoPen);
    p.setBrush(border_colour_);
    if (!rules.dark.empty()) p.drawRects(rules.dark.data(), int(rules.dark.size()));
    p.setBrush(border_colour_.lighter());
    if (!rules.light.empty()) p.drawRects(rules.light.data(), int(rules.light.size()));
}

void BandRows::paint_row(QPainter& p, const Row& row, const QRectF& clip) const {
    auto cell_rect = [&](int column, int span) {
        const Column& first = columns_[std::size_t(column)];
        const Column& last = columns_[std::size_t(column + span - 1)];
        return QRectF(first.x + offset_.x(), row.top + offset_.y(), last.x + last.width - first.x, row.height);
    };
    auto shown = [&](const QRectF& rect) { return rect.adjusted(-border_, -border_, border_, border_).intersects(clip); };
    auto text_at = [&](const QRectF& rect) { return rect.topLeft() + QPointF(padding_, padding_); };
    auto reaches = [&](qreal top, qreal height) { return top + height >= clip.y() && top <= clip.bottom(); };
    auto add_rules = [&](const QRectF& rect) {
        border_rects(QRectF(rect.left() - border_, rect.top() - border_, rect.width() + border_, rect.height() + border_),
                     false, rules_);
    };
    auto add_layout = [&](const QPointF& at, QTextLayout& l) {
        // The layout adds its own position when it draws, so the test does too.
        const QRectF r = l.boundingRect().translated(at + l.position());
        if (reaches(r.top(), r.height())) texts_.push_back({at, &l});
    };
    // Each cell's rules, then the text of each cell whose block the clip
    // reaches (the rules and the text never overlap). A cell of one line
    // draws its text where the line's alignment puts it, as its layout
    // would; an empty one draws nothing.
    rules_.dark.clear();
    // These lists are reused from row to row; the texts point into the layouts, which must
    // therefore stay until the drawing loop is done.
    rules_.light.clear();
    texts_.clear();
    layouts_.clear();
    if (row.skeleton_row >= 0) {
        for (int c = 0; c < table_.columns(); ++c) {
            const QTextTableCell cell = table_.cellAt(row.skeleton_row, c);
            if (cell.column() != c) continue;
            const QRectF rect = cell_rect(c, cell.columnSpan());
            if (!shown(rect)) continue;
            add_rules(rect);
            add_layout(text_at(rect), *cell.firstCursorPosition().block().layout());
        }
    } else {
        const RowTemplate& cells = band_.rows[std::size_t(row.template_row)];
        const std::optional<std::vector<qreal>>& one_line = one_line_[std::size_t(row.template_row)];
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const QRectF rect = cell_rect(int(c), 1);
            if (!shown(rect)) continue;
            add_rules(rect);
            const CellText& text = row.cells[c];
            if (text.text.isEmpty()) continue;
            const CellTemplate& cell = cells[c];
            const qreal width = columns_[c].width - 2 * padding_;
            const QPointF at = text_at(rect);
            TextMeasure& m = *measures_[std::size_t(row.template_row)][c];
            if (text.formats.isEmpty()) {
                const TextMeasure::Fit f = one_line ? TextMeasure::Fit{(*one_line)[c], m.line(text.text)}
                                                    : m.fit(text.text, width);
                // Without a single line to place, the text falls through to a full layout below.
                if (f.line) {
                    // Where the document's line would stand, if its clip
                    // keeps it.
                    if (!reaches(at.y(), f.height) || fixed(clip.y() - at.y()) + fixed(clip.height()) < 0)
                        continue;
                    const Qt::Alignment align = cell.option.alignment();
                    const qreal room = fixed(width) - f.line->advance;
                    // Centring takes half the room in whole steps of 1/64, as the text layout
                    // counts: a room of 10.3 gives 329/64, or 5.140625.
                    const qreal x = align & Qt::AlignRight     ? room
                                    : align & Qt::AlignHCenter ? std::trunc(room * 32) / 64
                                                               : 0;
                    texts_.push_back(
                        {QPointF(fixed(at.x()) + x, fixed(at.y()) + f.line->base), nullptr, &cell.font(), &text.text});
                    continue;
                }
            }
            // Held by pointer, so that the address noted for drawing survives the list's growth.
            layouts_.push_back(std::make_unique<CellLayout>(text, layout_font(cell, text), &device_, cell.option, width));
            add_layout(at, layouts_.back()->layout());
        }
    }
    paint_rules(p, rules_);
    p.setPen(QAbstractTextDocumentLayout::PaintContext().palette.color(QPalette::Text));
    const QFont* font = nullptr;
    for (const Text& t : texts_) {
        if (t.layout) {
            t.layout->draw(&p, t.at, {}, clip);
            continue;
        }
        if (font != t.font) p.setFont(*(font = t.font));
        p.drawText(t.at, *t.text);
    }
}

void BandRows::paint(QPainter& p, const QRectF& clip) const {
    // An incomplete table's frame runs on below the piece painted.
    QRectF frame = this->frame();
    // An infinite height cannot be drawn; two borders beyond the clip keep the bottom edge off
    // this page.
    if (!complete_) frame.setBottom(std::max(frame_.bottom() + shift_, clip.bottom() + 2 * border_));
    if (frame.top() > clip.bottom() || frame.bottom() < clip.top() || frame.left() > clip.right() ||
        frame.right() < clip.left())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QMarginsF& m = frame_margins_;
    rules_.dark.clear();
    rules_.light.clear();
    border_rects(QRectF(frame.left() + m.left(), frame.top() + m.top(), frame.width() - border_ - m.left() - m.right(),
                        frame.height() - border_ - m.top() - m.bottom()),
                 true, rules_);
    paint_rules(p, rules_);
    std::vector<const Row*> rows;
    // The rows before the band are always painted from their copies, as the list may have dropped
    // them; cells outside the clip are passed over.
    for (const Row& r : before_) rows.push_back(&r);
    // The first body row comes from its copy once the list begins below it, say at row 40; while
    // it is still listed it must not be painted twice.
    if (first_body_ && first_body_->index >= int(before_.size()) && (rows_.empty() || first_body_->index < rows_.front().index))
        rows.push_back(&*first_body_);
    for (const Row& r : rows_)
        if (r.index >= int(before_.size())) rows.push_back(&r);
    for (const Row* r : rows) paint_row(p, *r, clip);
    p.restore();
}

}  // namespace platform
