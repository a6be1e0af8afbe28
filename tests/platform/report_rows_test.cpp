// The report writer's pages of long bands: a table row is never split
// between pages, the heading of a table opens every page it runs onto, no
// word is broken, and Qt's print preview shows the same pages as the PDF.
#include "platform/page_texts.h"
#include "platform/report.h"
#include "platform/report_fixture.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPaintEngine>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStyleOptionGraphicsItem>

#include <regex>

using namespace platform;
using report_tests::Fixture;

namespace {

// A device that keeps the texts painted on it, to read a preview's pages.
class TextEngine : public QPaintEngine {
public:
    TextEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF&, const QTextItem& t) override { text += t.text().toStdString() + "\n"; }
    Type type() const override { return QPaintEngine::User; }
    std::string text;
};

class TextDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 1200;
            case PdmDepth: return 32;
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
            default: return 20000;
        }
    }
    mutable TextEngine engine;
};

// The texts of each page of a report as Qt's print preview paints it.
std::vector<std::string> preview_texts(const Report& r) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(r.orientation);
    QPrintPreviewWidget preview(&printer);
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&](QPrinter* p) { r.paint(*p); });
    preview.updatePreview();
    std::vector<std::string> pages;
    for (QGraphicsItem* page : preview.findChild<QGraphicsView*>()->scene()->items(Qt::AscendingOrder)) {
        TextDevice device;
        QPainter painter(&device);
        QStyleOptionGraphicsItem option;
        option.exposedRect = page->boundingRect();
        page->paint(&painter, &option, nullptr);
        pages.push_back(device.engine.text);
    }
    EXPECT_EQ(int(pages.size()), preview.pageCount());
    return pages;
}

// The row marks ("N00042") of a page, in their order.
std::vector<std::string> marks(const std::string& page) {
    static const std::regex mark("N[0-9]{5}");
    std::vector<std::string> out;
    for (std::sregex_iterator it(page.begin(), page.end(), mark), end; it != end; ++it) out.push_back(it->str());
    return out;
}

// Names of a few words, so that rows take one line or several in a narrow
// column, between the marks of their beginning and their end; every
// seventh a word wider than the column.
std::string name(int i) {
    static const char* const words[] = {"аа", "бб вв", "гг", "дд ее жж", "зз", "ии кк"};
    const std::string number = std::to_string(100000 + i).substr(1);
    if (i % 7 == 3) return "N" + number + " Сверхдлинноеслово K" + number;
    std::string n = "N" + number;
    for (int w = 0; w < i % 6; ++w) n += std::string(" ") + words[(i + w) % 6];
    return n + " K" + number;
}

std::size_t page_of(const std::vector<std::string>& pages, const std::string& word) {
    for (std::size_t p = 0; p < pages.size(); ++p)
        if (pages[p].find(word) != std::string::npos) return p;
    return pages.size();
}

std::size_t count(const std::vector<std::string>& pages, const std::string& word) {
    std::size_t n = 0;
    for (const std::string& p : pages)
        for (std::size_t at = 0; (at = p.find(word, at)) != std::string::npos; at += word.size()) ++n;
    return n;
}

}  // namespace

TEST(ReportRows, ABandOf20000RowsTakesTheSamePagesInThePreviewAsInThePdf) {
    Fixture f;
    fs::copy_file(fs::path(LAYOUTS_DIR) / "wrapped_list.layout", f.s / "wrapped_list.layout");
    for (int i = 0; i < 20000; ++i) f.add(std::to_string(i % 100), name(i), i);
    const Report r = render_layout(f.s.dir, "wrapped_list",
                                   {f.session.areas, f.session.dates, [&](std::string_view n) { return f.session.variable(n); }});
    r.write_pdf(f.s / "rows.pdf");
    const std::vector<std::string> pdf = page_texts(f.s / "rows.pdf"), preview = preview_texts(r);
    ASSERT_GT(pdf.size(), 100u);
    ASSERT_EQ(preview.size(), pdf.size());
    for (std::size_t p = 0; p < pdf.size(); ++p) {
        EXPECT_EQ(marks(preview[p]), marks(pdf[p])) << "page " << p + 1;
        EXPECT_NE(preview[p].find("Страница " + std::to_string(p + 1) + " из " + std::to_string(pdf.size())), std::string::npos)
            << preview[p];
    }
    // Every row once, in its order.
    std::vector<std::string> all;
    for (const std::string& p : pdf)
        for (const std::string& m : marks(p)) all.push_back(m);
    ASSERT_EQ(all.size(), 20000u);
    for (int i = 0; i < 20000; ++i) EXPECT_EQ(all[std::size_t(i)], name(i).substr(0, 6)) << i;
}

// Rows of several lines under a repeated heading, rows after the band's
// under it, a heading whose cells span rows (a table the document lays out
// whole), over counts of records that put the page ends at different rows:
// each row stands whole on one page, each page of the table opens with its
// heading, and no word is cut.
TEST(ReportRows, NoRowIsSplitEveryPageOpensWithTheHeadingAndNoWordIsCut) {
    struct Case {
        const char* layout;
        int records;
        int totals;  // rows after the band's, marked P1 .. and Q1 ..
    } cases[] = {{"wrapped_list", 140, 0}, {"wrapped_list", 151, 0}, {"rows_after", 40, 6}, {"rows_after", 47, 6},
                 {"rows_after", 53, 6},     {"rows_after", 58, 6},    {"rows_after", 64, 6},
                 {"spanned_list", 120, 0}};
    for (const Case& c : cases) {
        Fixture f;
        fs::copy_file(fs::path(LAYOUTS_DIR) / (std::string(c.layout) + ".layout"), f.s / (std::string(c.layout) + ".layout"));
        for (int i = 0; i < c.records; ++i) f.add(std::to_string(i % 100), name(i), i);
        ASSERT_TRUE(f.session.report_to_pdf(c.layout, f.s / "rows.pdf"));
        const std::vector<std::string> pages = page_texts(f.s / "rows.pdf");
        const std::string at = std::string(c.layout) + " over " + std::to_string(c.records) + " records";
        ASSERT_GT(pages.size(), 1u) << at;
        for (int i = 0; i < c.records; ++i) {
            const std::string n = name(i);
            const std::string first = n.substr(0, 6), last = n.substr(n.size() - 6);
            EXPECT_EQ(count(pages, first), 1u) << at << ": " << first;
            EXPECT_EQ(page_of(pages, first), page_of(pages, last)) << at << ": row " << i << " split";
        }
        EXPECT_EQ(count(pages, "Сверхдлинноеслово"), std::size_t((c.records + 3) / 7)) << at;
        for (int t = 1; t <= c.totals; ++t) {
            const std::string first = "P" + std::to_string(t), last = "Q" + std::to_string(t);
            EXPECT_EQ(count(pages, first), 1u) << at << ": " << first;
            EXPECT_EQ(page_of(pages, first), page_of(pages, last)) << at << ": total " << t << " split";
        }
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const std::size_t row = std::min(pages[p].find("N0"), pages[p].find("P"));
            if (row == std::string::npos) continue;
            EXPECT_LT(pages[p].find("Название"), row) << at << ", page " << p + 1 << ":\n" << pages[p];
        }
    }
}
