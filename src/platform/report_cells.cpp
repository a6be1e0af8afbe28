/*
 * Takes table rows apart into templates once and fills them with each record's values, so that no
 * HTML is parsed per record. A cell becomes runs of one format, and a run becomes parts: plain
 * text, a tag's number or a line break. Filling joins the parts and draws blanks together as HTML
 * does, while the text options carry over the document's wrapping, direction and alignment.
 */
#include "report_cells.h"

#include <QStyle>
#include <QTextDocument>
#include <QTextTable>

namespace platform {
namespace {

// Unicode's private use area, with room for 6400 tags. A tag's number is its distance from the
// first character, so U+E002 stands for tag 2.
constexpr char16_t first_placeholder = 0xE000, last_placeholder = 0xF8FF;

// What the document takes for a blank between words: not a no-break space.
bool is_blank(QChar c) { return c.isSpace() && c != QChar::Nbsp; }

}  // namespace

QTextOption document_option() {
    // A document's own, but lines wrap between words only; a column is made
    // as wide as its longest word.
    QTextOption option = QTextDocument().defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    return option;
}

QTextOption block_option(const QTextDocument& document, const QTextBlock& block) {
    QTextOption option = document.defaultTextOption();
    const QTextBlockFormat format = block.blockFormat();
    option.setTextDirection(block.textDirection());
    option.setTabs(format.tabPositions());
    const Qt::Alignment align = format.hasProperty(QTextFormat::BlockAlignment) ? format.alignment()
                                                                                : document.defaultTextOption().alignment();
    // Turns the alignment into the side seen on the page: left in a right-to-left block becomes
    // right.
    option.setAlignment(QStyle::visualAlignment(block.textDirection(), align));
    return option;
}

std::optional<std::vector<RowTemplate>> row_templates(const QTextDocument& document, QTextTable& table, int first,
                                                      int count) {
    std::vector<RowTemplate> rows;
    for (int r = first; r < first + count; ++r) {
        RowTemplate& row = rows.emplace_back();
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            // No template can be made of a cell that spans others or, as tested below, holds more
            // than one block; render_body then writes the band's rows into the HTML instead.
            if (cell.rowSpan() != 1 || cell.columnSpan() != 1) return std::nullopt;
            const QTextBlock block = cell.firstCursorPosition().block();
            if (block != cell.lastCursorPosition().block()) return std::nullopt;
            CellTemplate& t = row.emplace_back();
            t.block_font = block.charFormat().font();
            t.option = block_option(document, block);
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                CellTemplate::Run& run = t.runs.emplace_back();
                run.format = f.charFormat();
                for (QChar ch : f.text()) {
                    // Plain characters gather in the last part until a tag or break ends it: "No
                    // ", U+E003 and " of" give a text, tag 3 and another text.
                    std::vector<CellTemplate::Part>& parts = run.parts;
                    if (ch.unicode() >= first_placeholder && ch.unicode() <= last_placeholder)
                        parts.push_back({{}, ch.unicode() - first_placeholder});
                    else if (ch == QChar::LineSeparator)
                        parts.push_back({{}, -1, true});
                    else if (parts.empty() || parts.back().tag >= 0 || parts.back().line_break)
                        parts.push_back({QString(ch)});
                    else
                        parts.back().text += ch;
                }
            }
            // For a single run, fill returns no formats, so the cell keeps the run's font itself.
            if (t.runs.size() == 1) t.font_ = t.runs.front().format.font();
        }
    }
    return rows;
}

CellText CellTemplate::fill(const std::vector<QString>& values) const {
    // Most cells are a value and nothing else, which mostly needs no blank
    // taken out.
    if (runs.size() == 1 && runs.front().parts.size() == 1 && runs.front().parts.front().tag >= 0) {
        const QString& v = values[std::size_t(runs.front().parts.front().tag)];
        // The value can be returned as it is if it does not begin with a blank, has no blank other
        // than a plain space and no two in a row: "12 500" passes, while "a  b" goes on to the
        // loop below and becomes "a b". A single space at the end stays either way.
        bool kept = v.isEmpty() || !is_blank(v.front());
        for (qsizetype i = 1; kept && i < v.size(); ++i)
            if (is_blank(v[i]) && (v[i] != u' ' || is_blank(v[i - 1]))) kept = false;
        if (kept) return {v, {}};
    }
    CellText out;
    // Both flags live across parts and runs, so blanks merge over their borders: "No " followed by
    // the value " 7" gives "No 7", and an empty value between two blanks leaves one.
    bool at_start = true, after_blank = false;
    auto put = [&](const QString& s) {
        for (QChar c : s) {
            if (is_blank(c)) {
                if (at_start || after_blank) continue;
                out.text += u' ';
                after_blank = true;
            } else {
                out.text += c;
                at_start = after_blank = false;
            }
        }
    };
    for (const Run& run : runs) {
        const qsizetype from = out.text.size();
        for (const Part& p : run.parts) {
            if (p.line_break) {
                out.text += QChar::LineSeparator;
                // Blanks after a break are dropped just as at the start of the cell.
                at_start = true;
                after_blank = false;
            } else {
                put(p.tag >= 0 ? values[std::size_t(p.tag)] : p.text);
            }
        }
        // Positions count in the filled text, not the template: runs "No " and "17" give ranges 0
        // with length 3 and 3 with length 2. A run that came out empty gets no range.
        if (runs.size() > 1 && out.text.size() > from)
            out.formats.append({int(from), int(out.text.size() - from), run.format});
    }
    return out;
}

}  // namespace platform
