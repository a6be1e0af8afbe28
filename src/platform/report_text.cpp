#include "report_text.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// The characters of numbers and dates, which fonts rarely kern and lines
// break between only at the blanks.
constexpr char16_t number_signs[] = u" ,-.0123456789";

constexpr qsizetype kept_texts = 65536;

}  // namespace

qreal line_height_of(const QTextLine& line) { return std::ceil(line.ascent() + line.descent() + line.leading()); }

qreal base_of(const QTextLine& line) { return line.ascent() + std::max<qreal>(0, line.leading()); }

CellLayout::CellLayout(const CellText& text, const QFont& font, const QPaintDevice* device, const QTextOption& option,
                       qreal width)
    : layout_(text.text, font, const_cast<QPaintDevice*>(device)) {
    layout_.setTextOption(option);
    if (!text.formats.isEmpty()) layout_.setFormats(text.formats);
    // Kept for the painting, which would shape the text again.
    layout_.setCacheEnabled(true);
    // As the document lays out a block of a cell: every line as wide as
    // the column, a word wider than that on a line of its own width, the
    // lines one under the other at their rounded heights.
    qreal y = 0, bottom = 0;
    layout_.beginLayout();
    for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        if (fixed(line.naturalTextWidth()) > fixed(width)) line.setLineWidth(std::max(line.naturalTextWidth(), width));
        line.setPosition(QPointF(0, y));
        bottom = y + fixed(line.height());
        y += line_height_of(line);
    }
    layout_.endLayout();
    height_ = std::max(y, bottom);
}

TextMeasure::TextMeasure(const QFont& font, const QPaintDevice* device, const QTextOption& option)
    : font_(font), device_(device), option_(option), metrics_(font, const_cast<QPaintDevice*>(device)) {
    const std::size_t n = last_simple - first_simple + 1;
    advances_.assign(n, 0);
    simple_.assign(n, false);
    auto natural = [&](const QString& s) {
        QTextLayout l(s, font_, const_cast<QPaintDevice*>(device_));
        l.setTextOption(option_);
        l.beginLayout();
        QTextLine line = l.createLine();
        line.setLineWidth(unlimited);
        l.endLayout();
        return line.naturalTextWidth();
    };
    {
        CellLayout digit({QStringLiteral("0"), {}}, font_, device_, option_, unlimited);
        line_height_ = digit.height();
        base_ = base_of(digit.layout().lineAt(0));
        empty_height_ = CellLayout({}, font_, device_, option_, unlimited).height();
    }
    std::vector<QChar> signs;
    for (const char16_t* c = number_signs; *c; ++c) {
        const QChar ch(*c);
        // A sign whose ink runs past its advance would make a line's fit
        // depend on more than the advances.
        if (metrics_.rightBearing(ch) < 0) continue;
        advances_[*c - first_simple] = natural(QString(ch));
        signs.push_back(ch);
    }
    // Only the signs that no other sign kerns add up.
    for (QChar a : signs) {
        bool adds_up = true;
        for (QChar b : signs) {
            const QString pair = QString(a) + b, back = QString(b) + a;
            if (natural(pair) != advance(a) + advance(b) || natural(back) != advance(a) + advance(b)) {
                adds_up = false;
                break;
            }
        }
        simple_[a.unicode() - first_simple] = adds_up;
    }
}

bool TextMeasure::simple(const QString& text) const {
    for (QChar c : text)
        if (c.unicode() < first_simple || c.unicode() > last_simple || !simple_[c.unicode() - first_simple]) return false;
    return true;
}

TextMeasure::Measured TextMeasure::measured(const QString& text) {
    if (auto it = measured_.constFind(text); it != measured_.constEnd()) return *it;
    if (measured_.size() >= kept_texts) measured_.clear();
    const CellLayout l({text, {}}, font_, device_, option_, unlimited);
    const QTextLayout& layout = const_cast<CellLayout&>(l).layout();
    qsizetype words_end = text.size();
    while (words_end > 0 && text[words_end - 1] == u' ') --words_end;
    const QTextLine first = layout.lineAt(0);
    qreal overhang = 0;
    for (QChar c : text) {
        auto it = overhangs_.constFind(c.unicode());
        if (it == overhangs_.constEnd())
            it = overhangs_.insert(c.unicode(), std::max<qreal>(0, -metrics_.rightBearing(c)));
        overhang = std::max(overhang, *it);
    }
    const Measured m{{layout.minimumWidth(), layout.maximumWidth(), l.height(), layout.lineCount() > 1, overhang},
                     {first.cursorToX(int(words_end)), base_of(first)}};
    measured_.insert(text, m);
    return m;
}

TextWidths TextMeasure::widths(const QString& text) {
    if (text.isEmpty()) return {0, 0, empty_height_, false};
    if (!simple(text)) return measured(text).widths;
    TextWidths w{0, 0, line_height_, false};
    qreal word = 0;
    for (QChar c : text) {
        w.max += advance(c);
        word = c == u' ' ? 0 : word + advance(c);
        w.min = std::max(w.min, word);
    }
    return w;
}

TextLine TextMeasure::line(const QString& text) {
    if (!simple(text)) return measured(text).line;
    qreal x = 0, words = 0;
    for (QChar c : text)
        if ((x += advance(c)), c != u' ') words = x;
    return {words, base_};
}

TextMeasure::Fit TextMeasure::fit(const QString& text, qreal width) {
    // A line that holds its words whole, overflowing nothing.
    auto within = [&](const TextLine& l) { return fixed(l.advance) <= fixed(width) ? std::optional(l) : std::nullopt; };
    if (simple(text)) {
        // On one line when each word ends within the column (the first
        // one always does).
        qreal x = 0, word_end = 0;
        bool first_word = true, in_word = false, fits = true;
        for (QChar c : text) {
            if (c == u' ') {
                if (in_word) {
                    if (!first_word && fixed(word_end) > fixed(width)) fits = false;
                    first_word = false;
                }
                in_word = false;
            } else {
                in_word = true;
                word_end = x + advance(c);
            }
            x += advance(c);
        }
        if (in_word && !first_word && fixed(word_end) > fixed(width)) fits = false;
        if (fits) return {line_height_, within({word_end, base_})};
    }
    const Measured m = measured(text);
    // Nowhere to break: one line, however wide.
    if (!m.widths.breaks && m.widths.max == m.widths.min) return {m.widths.height, within(m.line)};
    if (auto it = wrapped_.constFind(text); it != wrapped_.constEnd() && it->first == width) return it->second;
    if (wrapped_.size() >= kept_texts) wrapped_.clear();
    CellLayout l({text, {}}, font_, device_, option_, width);
    const Fit f{l.height(), l.layout().lineCount() == 1 && !m.widths.breaks ? within(m.line) : std::nullopt};
    wrapped_.insert(text, {width, f});
    return f;
}

}  // namespace platform
