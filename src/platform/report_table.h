#pragma once
// A table of the body whose rows a band makes, laid out and painted row by
// row: its columns, its other rows and its frame as the document laid them
// out in the skeleton (report_skeleton.h), its band's rows measured as they
// come, each as high as the document would make it.
#include "report_body.h"
#include "report_text.h"

#include <QColor>
#include <QMarginsF>
#include <QRectF>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPaintDevice;
class QTextDocument;
class QTextTable;

namespace platform {

// Where a page may end: the page above ends at `end`, the next one starts at
// `start` (the rule between two table rows belongs to both).
struct Break {
    qreal end, start;
};

// A table whose heading rows repeat at the top of every page it runs onto.
struct HeadedTable {
    qreal top, heading_bottom, bottom;
};

// The measures of one device's texts, by font.
class Measures {
public:
    explicit Measures(const QPaintDevice& device) : device_(&device) {}
    TextMeasure& of(const QFont& font);
    const QPaintDevice& device() const { return *device_; }

private:
    const QPaintDevice* device_;
    std::map<QString, std::unique_ptr<TextMeasure>> measures_;
};

// What a walk of a band's records finds of its columns' widths: the records
// whose rows give them (for each column the one of the widest word and the
// one of the widest line; the first record where none has any text), and
// of each cell of the template its widest line, its lowest and highest
// line, how far any letter's ink overhangs, and whether any of its texts
// breaks its lines.
struct BandWidths {
    struct Cell {
        qreal widest = 0, lowest = 0, highest = 0, overhang = 0;
        bool breaks = false;
    };
    std::vector<std::uint32_t> records;
    std::vector<std::vector<Cell>> cells;  // per template row and column
};
BandWidths band_widths(const BandTable& band, const std::vector<std::string>& tags, Renderer& r, Measures& m);

// A band's table in the laid-out body. `skeleton` holds the band's rows of
// its width records. Rows made only to be counted keep no texts, and are
// not even filled in where every cell of theirs has one line whatever its
// text.
class BandRows {
public:
    BandRows(const BandTable& band, const std::vector<std::string>& tags, Renderer& r, Measures& m,
             const QTextDocument& skeleton, QTextTable& table, const BandWidths& widths, bool painted);
    BandRows(const BandRows&) = delete;
    BandRows& operator=(const BandRows&) = delete;

    // The table stands `shift` lower than in the skeleton (the bands above
    // it are that much taller); its rows are made from the band's start.
    void start(qreal shift);
    bool started() const { return started_; }
    // Makes rows until one starts below `limit` or the table has no more.
    void extend(qreal limit);
    bool complete() const { return complete_; }
    // How much taller the table is than in the skeleton, once complete.
    qreal growth() const { return growth_; }

    // Among the breaks between the rows made: the one that ends lowest but
    // not below `limit`, of those that start below `at` + 1.
    std::optional<Break> best_break(qreal at, qreal limit) const;
    // The repeated heading, its bottom where the table ends when complete.
    std::optional<HeadedTable> heading() const;
    // The rows no page from `first` on draws are dropped.
    void drop_above(qreal first);

    const QTextTable& table() const { return table_; }
    // Where the document says the table stands (the top its first cell's
    // text begins at, its frame's height), in the body; reaching to the
    // end of the body until the table is complete.
    QRectF bounds() const;
    // Where its frame is painted, likewise.
    QRectF frame() const;

    // Paints the table as the document paints it within `clip` (the
    // painter already clipped to the page's piece of the body), to which
    // its lines are clipped too.
    void paint(QPainter& p, const QRectF& clip) const;

private:
    struct Row {
        int index;                  // in the whole table
        qreal top, height;          // the cells' top and height
        qreal text_top, text_bottom;  // the highest and lowest block of its cells
        Break above{0, 0};          // between it and the row above
        int skeleton_row = -1;      // a row of the skeleton's table, or
        int template_row = -1;      // a band row of this template row, with
        std::vector<CellText> cells;  // these cells
    };
    struct SkeletonRow {
        qreal top, height, text_top, text_bottom;
    };
    struct Column {
        qreal x, width;
    };

    Row skeleton_row(int r, qreal top) const;
    qreal next_top() const;
    void add(Row row);
    bool make_band_row();
    // The edges of cells' and the frame's borders, those of one colour
    // painted at once: the edges themselves are the document's.
    struct Rules {
        std::vector<QRectF> dark, light;
    };
    // A cell's text to paint: a layout of its lines, or its one line.
    struct Text {
        QPointF at;
        QTextLayout* layout = nullptr;
        const QFont* font = nullptr;
        const QString* text = nullptr;
    };
    void border_rects(const QRectF& rect, bool frame, Rules& rules) const;
    void paint_rules(QPainter& p, const Rules& rules) const;
    void paint_row(QPainter& p, const Row& row, const QRectF& clip) const;

    const BandTable& band_;
    const std::vector<std::string>* tags_;
    Renderer& renderer_;
    const QPaintDevice& device_;
    const QTextDocument& skeleton_;
    QTextTable& table_;
    std::vector<std::vector<TextMeasure*>> measures_;  // per template row and column
    std::vector<Column> columns_;
    std::vector<SkeletonRow> skeleton_rows_;
    // Per template row whose cells have one line whatever their texts: the
    // height of each cell's line.
    std::vector<std::optional<std::vector<qreal>>> one_line_;
    bool painted_;
    int records_, rows_per_record_, heading_rows_;
    int after_ = 0;  // the skeleton's rows after the band's
    qreal border_, spacing_, padding_, format_padding_;
    QRectF frame_;         // the frame in the skeleton, where the document paints it
    QMarginsF frame_margins_;
    QPointF offset_;       // from where the document lays the table out to where it paints it
    QColor border_colour_;
    int style_;            // of the frame; the cells' is its inverse

    qreal shift_ = 0, growth_ = 0;
    bool started_ = false, complete_ = false, band_done_ = false;
    std::unique_ptr<BandWalk> walk_;
    std::vector<Renderer::Source> sources_;
    std::vector<QString> values_;
    int next_index_ = 0, template_row_ = 0, post_row_ = 0;
    std::optional<Row> last_;        // the last row made
    std::vector<Row> before_;        // the rows above the band's, kept for the headings
    std::optional<Row> first_body_;  // the row under the heading, kept for the headings
    std::deque<Row> rows_;           // the rows made that a page may still draw
    mutable Rules rules_;            // a row's, while it is painted
    mutable std::vector<Text> texts_;
    mutable std::vector<std::unique_ptr<CellLayout>> layouts_;
};

}  // namespace platform
