/*
 * Prints reports from layouts over records the tests add, and reads the result back as text. PDFs
 * go through report_to_pdf and pdf_text and are searched for names, amounts and footers; previews
 * and prints go to the fixture's scripted screen, whose record gives the report's text or the stop
 * box. A test that needs a layout other than sample_list copies or writes it into f.s before it
 * runs the report. Where a test first moves the table to a record, it checks afterwards that
 * printing left it there.
 */
#include "platform/page_texts.h"
#include "platform/report_fixture.h"
#include "platform/texts.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace platform;
using report_tests::Fixture;


TEST(Report, ALayoutRendersToPdfWithItsCyrillicTextIntact) {
    Fixture f;
    // The amount is given in hundredths: 123456 has to print as 1234.56, and -5 as -0.05, with its
    // leading zero and sign.
    f.add("01", "Городская больница №1 «Ёлочка»", 123456);
    f.add("p3", "Поликлиника <A&B>", -5);
    // Stand on a record first, so that the check at the end can tell a restored position from one
    // left where the band stopped.
    f.session.areas["f_zor_eve"].go_to(2);
    // The name is in capitals here and in small letters in the other tests: the layout must be
    // found either way.
    ASSERT_TRUE(f.session.report_to_pdf("SAMPLE_LIST", f.s / "list.pdf"));
    std::string text = pdf_text(f.s / "list.pdf");
    for (const char* expected : {"СПИСОК ЛПУ <за месяц>", "Городская больница №1 «Ёлочка»", "Поликлиника <A&B>",
                                 "1234.56", "-0.05", "31.01.20", "Страница 1 из 1"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // The band gives the table's position back.
    EXPECT_EQ(f.session.areas["f_zor_eve"].recno(), 2u);
    EXPECT_TRUE(f.ui.boxes().empty());
}

TEST(Report, LongReportsRunOverPagesWithTheirFooters) {
    Fixture f;
    // The code stays at two digits, 10 to 99, and starts again at 10 when i is 90; the name
    // carries i itself, so it stays unique.
    for (int i = 0; i < 150; ++i) f.add(std::to_string(10 + i % 90), "Организация " + std::to_string(i), i * 100);
    ASSERT_TRUE(f.session.report_to_pdf("sample_list", f.s / "long.pdf"));
    std::string text = pdf_text(f.s / "long.pdf");
    // The text has a form feed for a page, so their count must equal the total that the footer
    // prints.
    const auto pages = std::count(text.begin(), text.end(), '\f');
    ASSERT_GT(pages, 1);
    EXPECT_NE(text.find("Страница 2 из " + std::to_string(pages)), std::string::npos) << text.substr(0, 3000);
    EXPECT_NE(text.find("Организация 149"), std::string::npos);
    expect_pages("sample_list", f.s / "long.pdf");
}

// Rows of several lines in a narrow column: no row is split between two
// pages, the heading opens every page, and no word is broken.
TEST(Report, ATableRowStaysOnOnePageUnderItsRepeatedHeading) {
    Fixture f;
    fs::copy_file(fs::path(LAYOUTS_DIR) / "wrapped_list.layout", f.s / "wrapped_list.layout");
    for (int i = 100; i < 160; ++i) {
        const std::string n = std::to_string(i);
        // Codes run from 00 to 59. The name opens with Н100 and closes with К100 for i = 100, with
        // short words between them to wrap; finding both marks on one page shows that the row was
        // not split.
        f.add(n.substr(1), "Н" + n + " аа бб вв гг дд ее жж зз ии кк К" + n, i);
    }
    // One word without a blank to break at: it must come out in one piece although the column is
    // narrow.
    f.add("99", "Сверхдлинноенаименование", 0);
    ASSERT_TRUE(f.session.report_to_pdf("wrapped_list", f.s / "wrapped.pdf"));
    const std::string text = pdf_text(f.s / "wrapped.pdf");
    std::vector<std::string> pages;
    for (std::size_t at = 0, next; at < text.size(); at = next + 1) {
        next = text.find('\f', at);
        // The last piece may have no form feed after it. Taking the end of the text puts the next
        // start past the end and stops the loop; a form feed that closes the text adds no empty
        // page.
        if (next == std::string::npos) next = text.size();
        pages.push_back(text.substr(at, next - at));
    }
    ASSERT_GT(pages.size(), 2u);
    auto page_of = [&](const std::string& word) {
        for (std::size_t p = 0; p < pages.size(); ++p)
            if (pages[p].find(word) != std::string::npos) return int(p);
        // -1 stands for a word on no page. Two missing marks would compare equal, but the count of
        // Н marks has already been checked by then.
        return -1;
    };
    auto count = [&](const std::string& word) {
        int n = 0;
        for (std::size_t at = 0; (at = text.find(word, at)) != std::string::npos; at += word.size()) ++n;
        return n;
    };
    for (int i = 100; i < 160; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(count("Н" + n), 1) << n;  // printed once, on one page
        EXPECT_EQ(page_of("Н" + n), page_of("К" + n)) << "row " << n << " split across pages";
    }
    // Pages without a numbered row are passed over, since the heading is required just where such
    // rows stand.
    for (const std::string& p : pages)
        if (p.find("Н1") != std::string::npos) {
            EXPECT_NE(p.find("Название"), std::string::npos) << p;
        }
    EXPECT_NE(text.find("Сверхдлинноенаименование"), std::string::npos) << text;
    expect_pages("wrapped_list", f.s / "wrapped.pdf");
}

// Rows of two lines under a heading of two, a total row after them, bands
// in a paragraph and over a table without a heading, an empty band: the
// pages as they were printed.
TEST(Report, ALayoutOfSeveralTablesPrintsItsPagesAsBefore) {
    Fixture f;
    fs::copy_file(fs::path(LAYOUTS_DIR) / "mixed_list.layout", f.s / "mixed_list.layout");
    const std::string words[] = {"Больница", "Поликлиника", "городская", "детская", "№", "«Здоровье»", "центральная",
                                 "районная", "стоматологическая"};
    for (int i = 0; i < 90; ++i) {
        std::string name;
        // A name has 1 to 9 words. The step of 5 shares no factor with the 9 words, so none
        // repeats within a name: i = 1 gives 8 words, taken at 1, 6, 2, 7, 3, 8, 4, 0.
        for (int w = 0; w < 1 + (i * 7) % 9; ++w) name += (w ? " " : "") + words[(i + w * 5) % 9];
        // Names are empty at i = 3, 14, 25 and so on, and amounts are zero where i divides by 4,
        // so blank and zero cells are mixed in among the long ones. The stored pages depend on
        // these formulas: changing one changes what is printed.
        f.add(std::to_string(10 + i), i % 11 == 3 ? "" : name + " " + std::to_string(i), (i % 4) * 12345 * i);
    }
    ASSERT_TRUE(f.session.report_to_pdf("mixed_list", f.s / "mixed.pdf"));
    expect_pages("mixed_list", f.s / "mixed.pdf");
}

TEST(Report, PreviewGoesToTheScreenAndBadLayoutsGiveAStopBox) {
    Fixture f;
    f.add("01", "ЦРБ", 100);
    EXPECT_TRUE(f.session.preview_report("sample_list"));
    ASSERT_EQ(f.ui.previews(), std::vector<std::string>{"sample_list"});
    EXPECT_NE(f.ui.report_texts()[0].find("ЦРБ"), std::string::npos);
    EXPECT_FALSE(f.session.print_report("sample_list"));  // the printer prompt cancelled
    f.ui.choose_next("printer");
    EXPECT_TRUE(f.session.print_report("sample_list"));
    EXPECT_EQ(f.ui.printed(), std::vector<std::string>{"sample_list"});

    struct Case {
        // The name is both the case's label and its file name; a null content means that no file
        // is written; text is how the message must begin.
        const char *name, *content, *text;
    } cases[] = {
        {"missing", nullptr, texts::no_layout},
        {"unclosed", "[body]\n{{#band f_zor_eve}}{{f_zor_eve.lpu_cod}}\n", texts::broken_layout},
        {"alias", "[body]\n{{nothing.lpu_cod}}\n", texts::broken_layout},
        {"field", "[body]\n{{f_zor_eve.nothing}}\n", texts::broken_layout},
        {"name", "[body]\n{{nobody}}\n", texts::broken_layout},
        {"condition", "[body]\n{{#band f_zor_eve if nothing}}x{{/band}}\n", texts::broken_layout},
        {"no_body", "[header]\nx\n", texts::broken_layout},
    };
    for (const Case& c : cases) {
        if (c.content) write_file(f.s / (std::string(c.name) + ".layout"), c.content);
        // Drops the box of the case before and the earlier preview, so that the counts below
        // belong to this case alone.
        f.ui.clear();
        EXPECT_FALSE(f.session.preview_report(c.name)) << c.name;
        ASSERT_EQ(f.ui.boxes().size(), 1u) << c.name;
        const MessageBox b = f.ui.boxes()[0];
        EXPECT_EQ(b.icon, Icon::stop);
        EXPECT_EQ(b.title, "ВНИМАНИЕ !!!!");
        // rfind from position 0 can match just at the start, so this checks the beginning of the
        // message; the file name is looked for anywhere in it.
        EXPECT_EQ(b.text.rfind(c.text, 0), 0u) << b.text;
        EXPECT_NE(b.text.find(c.name + std::string(".layout")), std::string::npos) << b.text;
        EXPECT_TRUE(f.ui.previews().empty());
    }
}

// A band with a condition takes the records whose field holds something: a
// number other than zero, a text other than blanks.
TEST(Report, ABandWithAConditionTakesTheRecordsWhoseFieldHoldsSomething) {
    Fixture f;
    f.add("01", "ЦРБ", 100);
    f.add("02", "", 0);
    f.add("03", "Поликлиника", 0);
    f.add("04", "", -250);
    write_file(f.s / "marked.layout",
               "[body]\n<p>{{#band f_zor_eve if ost_kon}}[{{f_zor_eve.lpu_cod}}]{{/band}}</p>\n"
               "<p>{{#band f_zor_eve if lpu_name}}({{f_zor_eve.lpu_cod}}){{/band}}</p>\n");
    xbase::Table& t = f.session.areas["f_zor_eve"];
    // Record 02 is empty in both tested fields, so neither band takes it, and the position must
    // still come back to it.
    t.go_to(2);
    ASSERT_TRUE(f.session.preview_report("marked"));
    const std::string text = f.ui.report_texts().at(0);
    // The amounts 100, 0, 0 and -250 leave 01 and 04: a negative number counts as something. The
    // names leave 01 and 03. The brackets touch, so a skipped record prints nothing at all.
    EXPECT_NE(text.find("[01][04]"), std::string::npos) << text;
    EXPECT_NE(text.find("(01)(03)"), std::string::npos) << text;
    EXPECT_EQ(t.recno(), 2u);
}

// A field marked "?" that the table lacks prints blank, so that one layout
// prints over tables of other layouts; a page may be A3.
TEST(Report, AMarkedFieldTheTableLacksPrintsBlankAndAPageMayBeA3) {
    Fixture f;
    f.add("01", "ЦРБ", 100);
    // The table is reached by the number 7 here instead of its alias. The first field exists and
    // prints in spite of its mark; the second is lacking and leaves its brackets empty.
    write_file(f.s / "other.layout",
               "[page]\norientation = landscape\nsize = A3\n[body]\n<p>[{{7.lpu_cod?}}][{{7.str_15_3?}}]</p>\n");
    ASSERT_TRUE(f.session.report_to_pdf("other", f.s / "other.pdf"));
    EXPECT_NE(pdf_text(f.s / "other.pdf").find("[01][]"), std::string::npos) << pdf_text(f.s / "other.pdf");
    std::string info;
    // If the program cannot be started or prints nothing, info stays empty and the search for the
    // size line fails the test.
    if (FILE* p = popen(("pdfinfo '" + (f.s / "other.pdf").string() + "'").c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) info.append(buf, n);
        pclose(p);
    }
    double width = 0, height = 0;
    const auto size = info.find("Page size:");
    ASSERT_NE(size, std::string::npos) << info;
    // A blank in the format takes any run of blanks. Should the numbers not be read, width and
    // height stay 0 and the checks below fail.
    std::sscanf(info.c_str() + size, "Page size: %lf x %lf", &width, &height);
    // A3 is 420 by 297 mm; in points of 1/72 inch, 420 / 25.4 * 72 = 1190.55 and 297 / 25.4 * 72 =
    // 841.89.
    EXPECT_NEAR(width, 1190.55, 1) << info;  // A3 across
    EXPECT_NEAR(height, 841.89, 1) << info;
    f.ui.clear();
    // The same lacking field without its mark makes the layout a broken one, and nothing is
    // previewed.
    write_file(f.s / "unmarked.layout", "[body]\n<p>{{7.str_15_3}}</p>\n");
    EXPECT_FALSE(f.session.preview_report("unmarked"));
    EXPECT_TRUE(f.ui.boxes().at(0).text.starts_with(texts::broken_layout));
}
