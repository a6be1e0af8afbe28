#include "platform/pdf_text.h"
#include "platform/session.h"
#include "platform/test_ui.h"
#include "platform/texts.h"
#include "xbase/scratch.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace platform;

namespace {

struct TitledSession : Session {
    using Session::Session;
    std::optional<std::string> variable(std::string_view name) const override {
        if (name == "title") return std::string("СПИСОК ЛПУ <за месяц>");
        return std::nullopt;
    }
};

struct Fixture {
    Scratch s;
    TestUi ui;
    FixedClock clock{{{2020, 2, 10}, 14, 0, 0}};
    TitledSession session{ui, clock, s.dir};
    Fixture() {
        fs::copy_file(fs::path(LAYOUTS_DIR) / "sample_list.layout", s / "sample_list.layout");
        auto t = xbase::Table::create(s / "f_zor_eve.dbf",
                                      {{"lpu_cod", 'C', 2, 0}, {"lpu_name", 'C', 40, 0}, {"ost_kon", 'N', 16, 2},
                                       {"data_ras", 'D', 8, 0}},
                                      session.environment);
        t.reset();
        session.areas.open(7, s / "f_zor_eve.dbf", "f_zor_eve", xbase::OpenMode::shared);
    }
    void add(const std::string& code, const std::string& name, std::int64_t cents) {
        xbase::Table& t = session.areas["f_zor_eve"];
        t.append_blank();
        t.replace("lpu_cod", code);
        t.replace("lpu_name", name);
        t.replace("ost_kon", xbase::Decimal(cents, 2));
        t.replace("data_ras", xbase::Date{2020, 1, 31});
    }
};

}  // namespace

TEST(Report, ALayoutRendersToPdfWithItsCyrillicTextIntact) {
    Fixture f;
    f.add("01", "Городская больница №1 «Ёлочка»", 123456);
    f.add("p3", "Поликлиника <A&B>", -5);
    f.session.areas["f_zor_eve"].go_to(2);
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
    for (int i = 0; i < 150; ++i) f.add(std::to_string(10 + i % 90), "Организация " + std::to_string(i), i * 100);
    ASSERT_TRUE(f.session.report_to_pdf("sample_list", f.s / "long.pdf"));
    std::string text = pdf_text(f.s / "long.pdf");
    const auto pages = std::count(text.begin(), text.end(), '\f');
    ASSERT_GT(pages, 1);
    EXPECT_NE(text.find("Страница 2 из " + std::to_string(pages)), std::string::npos) << text.substr(0, 3000);
    EXPECT_NE(text.find("Организация 149"), std::string::npos);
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
        const char *name, *content, *text;
    } cases[] = {
        {"missing", nullptr, texts::no_layout},
        {"unclosed", "[body]\n{{#band f_zor_eve}}{{f_zor_eve.lpu_cod}}\n", texts::broken_layout},
        {"alias", "[body]\n{{nothing.lpu_cod}}\n", texts::broken_layout},
        {"field", "[body]\n{{f_zor_eve.nothing}}\n", texts::broken_layout},
        {"name", "[body]\n{{nobody}}\n", texts::broken_layout},
        {"no_body", "[header]\nx\n", texts::broken_layout},
    };
    for (const Case& c : cases) {
        if (c.content) write_file(f.s / (std::string(c.name) + ".layout"), c.content);
        f.ui.clear();
        EXPECT_FALSE(f.session.preview_report(c.name)) << c.name;
        ASSERT_EQ(f.ui.boxes().size(), 1u) << c.name;
        const MessageBox b = f.ui.boxes()[0];
        EXPECT_EQ(b.icon, Icon::stop);
        EXPECT_EQ(b.title, "ВНИМАНИЕ !!!!");
        EXPECT_EQ(b.text.rfind(c.text, 0), 0u) << b.text;
        EXPECT_NE(b.text.find(c.name + std::string(".layout")), std::string::npos) << b.text;
        EXPECT_TRUE(f.ui.previews().empty());
    }
}
