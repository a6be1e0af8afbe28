// The layouts forma_f14_* of the form 14-Ф application's folder pr_n14 and
// the buttons that print them.
#include "fund_fixture.h"

#include "form14/oms_smo_0.h"

#include "platform/pdf_text.h"
#include "platform/report.h"

namespace {

namespace fs = std::filesystem;
using namespace f14_fund;
using Strings = std::vector<std::string>;

const startup::PeriodBoxes september{"2011", "3 ", "9 "};

// Organisation 01's report prepared by "РАСЧЕТ", with a figure typed into
// each section.
void typed(Site& site) {
    site.app().kod0 = "01";
    form14::raschet(site.s(), september);
    for (platform::Window* w : site.session->windows.open_windows()) delete w;
    const std::pair<int, const char*> cells[] = {{1, "str_13_3"}, {2, "str_30_5"}, {3, "str_60_7"}};
    for (const auto& [n, cell] : cells) {
        xbase::Table& t = site.area(n);
        t.go_top();
        t.replace(cell, cents(n * 111111));
        t.commit();
    }
    site.s().report_variables = {{"sumfio", "Петров П.П."}, {"rab07", "Сидорова С.С."}, {"strdolj", "экономист"},
                                 {"nomdog", "  0042"}, {"kolzap", "0"}};
    site.ui.clear();
}

std::string pdf_of(Site& site, const std::string& layout) {
    startup::Session& s = site.s();
    const platform::ReportSources sources{s.areas, s.dates, [&s](std::string_view n) { return s.variable(n); }};
    const fs::path pdf = site.scratch.dir / (layout + ".pdf");
    platform::render_layout(site.folders.root / "pr_n14", layout, sources).write_pdf(pdf);
    return pdf_text(pdf);
}

platform::Form& window(Site& site, const char* name) {
    return *static_cast<platform::Form*>(site.session->windows.open(name));
}

}  // namespace

// Every layout renders to a PDF file with the figures that were typed, the
// report's header and, on the A4 copies of part 2, who signs it.
TEST(Form14Prints, EveryLayoutPrintsTheTypedFigures) {
    Site site;
    typed(site);
    struct Case {
        const char* layout;
        Strings wanted;
    } cases[] = {
        {"forma_f14_00", {"ГБУЗ «Городская поликлиника № 1»", "440000, г. Заречный, ул. Ленина, д. 12", "за 9 месяцев", "3-й КВАРТАЛ"}},
        {"forma_f14_01", {"1111.11", "1250000.00", "14.3", "ГБУЗ «Городская поликлиника № 1»"}},
        {"forma_f14_02", {"2222.22", "2140000.00", "РАЗДЕЛ 2"}},
        {"forma_f14_04", {"2222.22", "2140000.00", "РАЗДЕЛ 2"}},
        {"forma_f14_05", {"3333.33", "3350.00", "РАЗДЕЛ 3"}},
        {"forma_f14_05_foms", {"3333.33", "Территориальный фонд"}},
        {"forma_f14_04_02", {"2222.22", "Петров П.П.", "Сидорова С.С.", "экономист", "0042"}},
        {"forma_f14_05_01", {"3333.33", "Петров П.П."}},
    };
    for (const Case& c : cases) {
        const std::string text = pdf_of(site, c.layout);
        for (const std::string& w : c.wanted) EXPECT_NE(text.find(w), std::string::npos) << c.layout << ": " << w << "\n" << text;
    }
}

// The organisation's window, the fund's and the section 1 screen print
// their layouts in their order, the fund's part 2 with its own section 3.
TEST(Form14Prints, EachButtonPrintsItsLayouts) {
    Site site;
    typed(site);
    platform::Form& own = window(site, "oms_smo_0");
    Site::press(own, "Печать ч.№1");
    EXPECT_EQ(site.ui.previews(), (Strings{"forma_f14_00", "forma_f14_01", "forma_f14_02"}));
    EXPECT_NE(site.ui.report_texts().at(1).find("1111.11"), std::string::npos);
    site.ui.clear();
    Site::press(own, "Печать ч.№2");
    EXPECT_EQ(site.box_texts(), Strings{"ЕСЛИ ПЕЧАТНОЕ УСТРОЙСТВО НЕ ИМЕЕТ ФОРМАТ 3, ТО РАСПЕЧАТАЙТЕ ПО ДРУГОЙ КЛАВИШЕ:"});
    EXPECT_EQ(site.ui.previews(), (Strings{"forma_f14_04", "forma_f14_05"}));
    site.ui.clear();
    Site::press(own, "Печать ч. №2(2)");
    EXPECT_EQ(site.ui.previews(), (Strings{"forma_f14_04_02", "forma_f14_05_01"}));
    EXPECT_TRUE(site.box_texts().empty()) << testing::PrintToString(site.box_texts());

    site.ui.clear();
    Site::press(window(site, "oms_smo_foms"), "Печать ч.№2");
    EXPECT_EQ(site.ui.previews(), (Strings{"forma_f14_04", "forma_f14_05_foms"}));

    // The section 1 screen of the region total prints the fund's section 3.
    site.ui.clear();
    site.app().kod0 = "WW";
    platform::Form& screen = window(site, "form_n14_01");
    site.ui.clear();
    for (QPushButton* b : screen.findChildren<QPushButton*>())
        if (b->text() == "Печать ч. №2(2)") {
            QTest::mouseClick(b, Qt::LeftButton);
            break;
        }
    EXPECT_EQ(site.ui.previews(), (Strings{"forma_f14_04", "forma_f14_05_foms"}));
}
