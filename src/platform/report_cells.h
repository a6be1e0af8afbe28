#pragma once
// The cells of a band's rows as the layout's template makes them: their
// formats and literal text from the document, the band's tags filled in
// record by record.
#include "report_text.h"

#include <QFont>
#include <QString>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextOption>

#include <optional>
#include <vector>

class QTextDocument;
class QTextTable;

namespace platform {

struct CellTemplate {
    // Literal text, the value of tag `tag`, or a line break of the layout.
    struct Part {
        QString text;
        int tag = -1;
        bool line_break = false;
    };
    struct Run {
        QTextCharFormat format;
        std::vector<Part> parts;
    };
    std::vector<Run> runs;
    QFont block_font;    // an empty cell's
    QTextOption option;  // as the document lays out the cell's block

    // The cell's text for these values of the tags, its blanks as the
    // document keeps them: none at its start or after a line break, a run
    // of them as one.
    CellText fill(const std::vector<QString>& values) const;
    // The font of a cell of one run (or none).
    const QFont& font() const { return runs.empty() ? block_font : font_; }

private:
    friend std::optional<std::vector<std::vector<CellTemplate>>> row_templates(const QTextDocument&, QTextTable&, int,
                                                                               int);
    QFont font_;
};

using RowTemplate = std::vector<CellTemplate>;

// The templates of `count` rows of a table from row `first` on, whose tags
// stand as the private-use characters U+E000 + their numbers; nullopt
// when a cell spans rows or columns or holds more than one block.
std::optional<std::vector<RowTemplate>> row_templates(const QTextDocument& document, QTextTable& table, int first,
                                                      int count);

// The text option every document of a report is laid out with.
QTextOption document_option();

// The text option the document lays a block out with.
QTextOption block_option(const QTextDocument& document, const QTextBlock& block);

}  // namespace platform
