// A press: one change over what it writes, and the boxes of its outcome
// shown only once that change has happened.
#include "platform/guard.h"
#include "platform/press.h"
#include "platform/session.h"
#include "platform/test_ui.h"
#include "xbase/scratch.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace platform;

namespace {

struct Fixture {
    Scratch s;
    TestUi ui;
    FixedClock clock{{{2020, 2, 10}, 14, 0, 0}};
    Session session{ui, clock, s.dir};
    std::unique_ptr<xbase::Table> one, two;
    Fixture() {
        one = make_section_table(s / "s_1_0.dbf", session.environment);
        two = make_section_table(s / "s_2_0.dbf", session.environment);
        for (auto* t : {one.get(), two.get()}) {
            add_section_record(*t, "WW", "01", "20201 1 ", 100);
            t->flush();
        }
    }
    // Both tables' first cell set to `cents`, inside whatever press is open.
    void write_both(std::int64_t cents) {
        for (auto* t : {one.get(), two.get()}) {
            t->go_to(1);
            t->replace("str_01_3", money(cents));
            t->commit();
        }
    }
    std::vector<xbase::Decimal> cells() {
        std::vector<xbase::Decimal> v;
        for (const char* name : {"s_1_0.dbf", "s_2_0.dbf"}) {
            auto t = xbase::Table::open(s / name, session.environment, {.read_only = true, .lock = false});
            t->go_to(1);
            v.push_back(t->number("str_01_3"));
        }
        return v;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> v;
        for (const MessageBox& b : ui.boxes()) v.push_back(b.text);
        return v;
    }
};

MessageBox notice(const std::string& text) { return {text, "ВНИМАНИЕ", Icon::question, Buttons::ok, false, 500}; }

}  // namespace

TEST(Press, ItsBoxesShowInOrderOnlyOnceItsChangeHasHappened) {
    Fixture f;
    {
        Press press(f.session, "РАСЧЕТ");
        EXPECT_EQ(f.session.open_press, &press);
        f.write_both(555);
        press.tell(notice("1 РАЗДЕЛ"));
        press.tell(notice("2 РАЗДЕЛ"));
        EXPECT_TRUE(f.ui.boxes().empty());
        press.commit();
        EXPECT_EQ(f.session.open_press, nullptr);
        EXPECT_EQ(f.texts(), (std::vector<std::string>{"1 РАЗДЕЛ", "2 РАЗДЕЛ"}));
    }
    EXPECT_EQ(f.cells(), (std::vector<xbase::Decimal>{money(555), money(555)}));
}

TEST(Press, LeftWithoutItsCommitItIsPutBackAndTellsNothing) {
    Fixture f;
    try {
        Press press(f.session, "РАСЧЕТ");
        f.write_both(555);
        press.tell(notice("ВВЕДЕНО"));
        throw std::runtime_error("refused");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(f.session.open_press, nullptr);
    EXPECT_TRUE(f.ui.boxes().empty());
    EXPECT_EQ(f.cells(), (std::vector<xbase::Decimal>{money(100), money(100)}));
}

// A press run by another (one package of a batch) is part of it: its commit
// ends nothing, what it tells shows after the outer commit, headed by its
// first line, and a put-back of the outer press takes its writes too.
TEST(Press, APressInsideAnotherIsPartOfIt) {
    for (const bool outer_commits : {true, false}) {
        Fixture f;
        {
            Press outer(f.session, "ПРИЕМ всех  *.ZIP 146-Ф");
            {
                Press inner(f.session, "ЗАГРУЗКА ЛПУ c  ДИСКа");
                EXPECT_EQ(f.session.open_press, &inner);
                inner.first_line("OMS_088_01.ZIP");
                f.write_both(777);
                inner.tell(notice("ВВЕДЕНО"));
                inner.commit();
                EXPECT_TRUE(f.ui.boxes().empty());
            }
            EXPECT_EQ(f.session.open_press, &outer);
            outer.tell(notice("ЗАПРОС ОБРАБОТАН"));
            if (outer_commits) outer.commit();
        }
        const std::int64_t cents = outer_commits ? 777 : 100;
        EXPECT_EQ(f.cells(), (std::vector<xbase::Decimal>{money(cents), money(cents)})) << outer_commits;
        EXPECT_EQ(f.texts(), outer_commits ? (std::vector<std::string>{"OMS_088_01.ZIP\nВВЕДЕНО", "ЗАПРОС ОБРАБОТАН"})
                                           : std::vector<std::string>{})
            << outer_commits;
    }
}

// The tests' watch: a handler that writes two tables outside a press fails
// the test, naming both; inside one it is silent.
TEST(Press, AHandlerThatWritesTwoTablesOutsideAPressFailsTheTest) {
    Fixture f;
    EXPECT_NONFATAL_FAILURE(guarded(f.ui, [&] { f.write_both(555); }), "s_2_0.dbf outside a change");
    EXPECT_TRUE(guarded(f.ui, [&] {
        Press press(f.session, "РАСЧЕТ");
        f.write_both(666);
        press.commit();
    }));
    EXPECT_EQ(f.cells(), (std::vector<xbase::Decimal>{money(666), money(666)}));
}
