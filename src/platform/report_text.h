#pragma once
// The text of a table cell as the document layout measures it: its widths
// for the table's columns and the lines it takes in its column.
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>
#include <optional>

#include <vector>

class QPaintDevice;

namespace platform {

// Lengths as the document layout keeps them: in 64ths of a unit, cut down
// when taken from a real number, rounded to whole units where it rounds.
inline qreal fixed(qreal v) { return std::trunc(v * 64) / 64; }
inline qreal rounded(qreal v) { return qreal((qint64(std::trunc(v * 64)) + 32) & ~qint64(63)) / 64; }

// The width of a line laid out for a column's widths: the document layout
// gives it all the room there is.
inline constexpr qreal unlimited = 8388607.0;

// A cell's text: one format, or runs of formats over it.
struct CellText {
    QString text;
    QList<QTextLayout::FormatRange> formats;  // empty: the cell's one format
};

// The widths the document layout takes a cell's text at for its column:
// the widest word and the whole text on one line (0 for no text); how
// high that line is (its lines, where it breaks them); and how far the ink
// of its letters may run past their advances (so past the line's end).
struct TextWidths {
    qreal min = 0, max = 0;
    qreal height = 0;
    bool breaks = false;
    qreal overhang = 0;
};

// Laid out as the document layout lays out a block of a table cell.
class CellLayout {
public:
    CellLayout(const CellText& text, const QFont& font, const QPaintDevice* device, const QTextOption& option,
               qreal width);
    QTextLayout& layout() { return layout_; }
    // How high the lines stand, each line rounded up as the document rounds it.
    qreal height() const { return height_; }

private:
    QTextLayout layout_;
    qreal height_ = 0;
};

// A text on one line: how far its words reach, and its baseline below the
// line's top.
struct TextLine {
    qreal advance, base;
};

// Measures the texts of one font on one device. Texts of digits and the
// signs of numbers add up their characters' advances (the font was found
// to kern none of them); other texts are laid out once and remembered.
class TextMeasure {
public:
    TextMeasure(const QFont& font, const QPaintDevice* device, const QTextOption& option);

    TextWidths widths(const QString& text);
    // The height of a line without text.
    qreal empty_height() const { return empty_height_; }
    // The text in a column `width` wide: the height of its lines (how many
    // it wraps to, each as high as the document makes it), and its one line
    // when it has one within the column.
    struct Fit {
        qreal height;
        std::optional<TextLine> line;
    };
    Fit fit(const QString& text, qreal width);
    // The text on one line, wherever it breaks.
    TextLine line(const QString& text);

private:
    struct Measured {
        TextWidths widths;
        TextLine line;  // up to its last word, the blanks after that left out
    };
    bool simple(const QString& text) const;
    Measured measured(const QString& text);
    qreal advance(QChar c) const { return advances_[c.unicode() - first_simple]; }

    static constexpr char16_t first_simple = u' ', last_simple = u'9';
    QFont font_;
    const QPaintDevice* device_;
    QTextOption option_;
    QFontMetricsF metrics_;
    qreal line_height_, base_;  // of a line in the font itself
    qreal empty_height_;
    std::vector<qreal> advances_;       // for the characters first_simple .. last_simple
    std::vector<bool> simple_;          // those that add up
    QHash<QString, Measured> measured_;  // the other texts, kept while few
    QHash<char16_t, qreal> overhangs_;
    QHash<QString, std::pair<qreal, Fit>> wrapped_;  // the texts laid out in a column of that width
};

// How far the document sets the next line below this one, and how far
// below its top the line's baseline stands.
qreal line_height_of(const QTextLine& line);
qreal base_of(const QTextLine& line);

}  // namespace platform
