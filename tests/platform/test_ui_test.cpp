/*
 * Checks the scripted screen that the other tests rely on: its answers, its record and its event
 * loop. The tests put answers or actions in the queues, call the screen as the program would, and
 * compare what comes back and what was recorded. An empty queue is tried as well, for its fallback
 * or its exception.
 */
#include "platform/test_ui.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(TestUi, RecordsBoxesAndAnswersFromItsScript) {
    TestUi ui;
    MessageBox ask{"ЗАПИСАТЬ ?", "ВНИМАНИЕ !!!!", Icon::question, Buttons::yes_no, true};
    EXPECT_EQ(ui.message_box(ask), Answer::no);  // the default button
    ui.answer_next(Answer::yes);
    EXPECT_EQ(ui.message_box(ask), Answer::yes);
    EXPECT_EQ(ui.message_box({"ВВЕДЕНО", "", Icon::information, Buttons::ok, false, 500}), Answer::ok);
    ui.msg("Индексация файла  ----> 20%");
    // A number goes through another overload of msg and must be recorded as its digits.
    ui.msg(1234);
    ASSERT_EQ(ui.boxes().size(), 3u);
    EXPECT_EQ(ui.boxes()[2].timeout_ms, 500);
    EXPECT_EQ(ui.boxes()[0].icon, Icon::question);
    EXPECT_EQ(ui.msgs(), (std::vector<std::string>{"Индексация файла  ----> 20%", "1234"}));
}

// Notices are kept as what changed from the one before: each text must come
// back whole and in its place among the other events, also when events()
// was read between them and after clear().
TEST(TestUi, KeepsNoticesWholeAndInTheirPlaceAmongOtherEvents) {
    TestUi ui;
    // The list covers the ways two neighbours can differ: a changed tail, a text that is the
    // beginning of the one before, an empty one, a full one after it, and an exact repeat. The
    // last shares just one byte with its neighbour, since И and з begin with the same byte in
    // UTF-8.
    const std::vector<std::string> notices = {"записей---->          9", "записей---->         10",
                                              "записей---->         1",  "записей",
                                              "",                         "записей---->         10",
                                              "записей---->         10", "Индексация"};
    ui.msg(notices[0]);
    ui.msg(notices[1]);
    ui.message_box({"ВВЕДЕНО", "", Icon::information, Buttons::ok, false, 0});
    ui.msg(notices[2]);
    // Reading here puts the first four events together, so the read below has to go on from there
    // without losing or repeating any.
    EXPECT_EQ(ui.events().size(), 4u);
    for (std::size_t n = 3; n < notices.size(); ++n) ui.msg(notices[n]);
    ui.run_outside_program("/bin/w", {});
    std::vector<std::string> kinds, texts;
    for (const auto& e : ui.events()) {
        kinds.push_back(e.kind);
        texts.push_back(e.text);
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"msg", "msg", "box", "msg", "msg", "msg", "msg", "msg", "msg", "program"}));
    EXPECT_EQ(texts, (std::vector<std::string>{notices[0], notices[1], "ВВЕДЕНО", notices[2], notices[3], notices[4],
                                               notices[5], notices[6], notices[7], "/bin/w"}));
    EXPECT_EQ(ui.msgs(), notices);
    ui.clear();
    EXPECT_TRUE(ui.events().empty());
    // The first notice after clear() has nothing before it to share with and must be kept whole.
    ui.msg(notices[1]);
    EXPECT_EQ(ui.msgs(), (std::vector<std::string>{notices[1]}));
    ASSERT_EQ(ui.events().size(), 1u);
    EXPECT_EQ(ui.events()[0].text, notices[1]);
}

TEST(TestUi, DialogsReturnTheScriptedChoiceOrNothing) {
    TestUi ui;
    EXPECT_FALSE(ui.choose_file({"Пакет", "*.zip", {}}));  // nothing scripted: cancelled
    // File and folder dialogs draw on one queue, so the choice goes to the first dialog and the
    // cancel to the second, whatever their kinds.
    ui.choose_next("/tmp/OMS_088_10.ZIP");
    ui.cancel_next_dialog();
    EXPECT_EQ(ui.choose_file({"Пакет", "*.zip", {}}), std::filesystem::path("/tmp/OMS_088_10.ZIP"));
    EXPECT_FALSE(ui.choose_folder({"Папка", {}}));
}

TEST(TestUi, TheEventLoopRunsTheTestsActionsUntilOneEndsIt) {
    TestUi ui;
    int waits = 0;
    ui.when_waiting([&] {
        ++waits;
        ui.end_event_loop();
    });
    ui.when_waiting([&] { ++waits; });  // forgets to end the loop
    ui.run_event_loop();
    EXPECT_EQ(waits, 1);
    // This action runs but leaves the loop open, hence the exception. It was taken off the queue
    // before it ran, so the next call finds the queue empty and throws for that reason.
    EXPECT_THROW(ui.run_event_loop(), std::logic_error);
    EXPECT_THROW(ui.run_event_loop(), std::logic_error);  // nothing left to do
}
