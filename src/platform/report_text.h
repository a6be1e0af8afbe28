#pragma once
// The text of a table cell as the document layout measures it: its widths
// for the table's columns and the lines it takes in its column.
#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

#include <vector>

class QPaintDevice;

namespace platform {

// A cell's text: one format, or runs of formats over it.
struct CellText {
    QString text;
    QList<QTextLayout::FormatRange> formats;  // empty: the cell's one format
};

// The widths the document layout takes a cell's text at for its column:
// the widest word and the whole text on one line (0 for no text).
struct TextWidths {
    qreal min = 0, max = 0;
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

// Measures the texts of one font on one device. Texts of digits and the
// signs of numbers add up their characters' advances (the font was found
// to kern none of them); other texts are laid out once and remembered.
class TextMeasure {
public:
    TextMeasure(const QFont& font, const QPaintDevice* device, const QTextOption& option);

    TextWidths widths(const QString& text);
    // The height of the text's lines in a column `width` wide: how many
    // lines it wraps to, each as high as the document makes it.
    qreal height(const QString& text, qreal width);

private:
    struct Measured {
        TextWidths widths;
        qreal advance;      // up to its last word, the blanks after that left out
        qreal line_height;  // of its one line
        bool breaks;        // a line separator in it
    };
    bool simple(const QString& text) const;
    Measured measured(const QString& text);
    qreal advance(QChar c) const { return advances_[c.unicode() - first_simple]; }

    static constexpr char16_t first_simple = u' ', last_simple = u'9';
    QFont font_;
    const QPaintDevice* device_;
    QTextOption option_;
    qreal line_height_;  // of a line in the font itself
    std::vector<qreal> advances_;       // for the characters first_simple .. last_simple
    std::vector<bool> simple_;          // those that add up
    QHash<QString, Measured> measured_;  // the other texts, kept while few
    QHash<QString, std::pair<qreal, qreal>> wrapped_;  // width and height of texts that wrap
};

// How far the document sets the next line below this one.
qreal line_height_of(const QTextLine& line);

}  // namespace platform
