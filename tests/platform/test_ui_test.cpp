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
    ui.msg(1234);
    ASSERT_EQ(ui.boxes().size(), 3u);
    EXPECT_EQ(ui.boxes()[2].timeout_ms, 500);
    EXPECT_EQ(ui.boxes()[0].icon, Icon::question);
    EXPECT_EQ(ui.msgs(), (std::vector<std::string>{"Индексация файла  ----> 20%", "1234"}));
}

TEST(TestUi, DialogsReturnTheScriptedChoiceOrNothing) {
    TestUi ui;
    EXPECT_FALSE(ui.choose_file({"Пакет", "*.zip", {}}));  // nothing scripted: cancelled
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
    EXPECT_THROW(ui.run_event_loop(), std::logic_error);
    EXPECT_THROW(ui.run_event_loop(), std::logic_error);  // nothing left to do
}
