/*
 * Opens windows through the registry by name and checks which are open, which is active and what
 * the screen recorded. A factory is added under a name first; open() then calls it to make a new
 * window. Closing is tried through close(), which a window may refuse, and release(), which goes
 * through.
 */
#include "platform/test_ui.h"
#include "platform/window.h"
#include "platform/window_registry.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace platform;

namespace {

class Counting : public Window {
public:
    Counting(WindowRegistry& r, WindowOptions o, int& refreshed) : Window("zor_eve", o, r), refreshed_(refreshed) {}
    void refresh() override { ++refreshed_; }

private:
    // The counter belongs to the test and is shared by the copies, so it must outlive them.
    int& refreshed_;
};

}  // namespace

TEST(WindowRegistry, OpensCopiesByNameWithOrWithoutTheProgramFolder) {
    TestUi ui;
    WindowRegistry windows(ui);
    int refreshed = 0;
    WindowOptions fixed;
    fixed.close_box = CloseBox::disabled;
    windows.add("ZOR_EVE", [&] { return new Counting(windows, fixed, refreshed); });
    Window* first = windows.open("c:\\dxv\\pr_oms\\zor_eve");
    Window* second = windows.open("Zor_Eve");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(windows.open_windows("zor_eve").size(), 2u);
    EXPECT_EQ(windows.active(), second);
    windows.refresh_active();
    // One and not two: of the two copies sharing the counter, just the active one was refreshed.
    EXPECT_EQ(refreshed, 1);
    EXPECT_THROW(windows.open("no_such_window"), std::runtime_error);

    // The close box is disabled: closing is refused until a handler releases it.
    EXPECT_FALSE(second->close());
    EXPECT_EQ(windows.open_windows().size(), 2u);
    second->release();
    EXPECT_EQ(windows.open_windows().size(), 1u);
    EXPECT_EQ(windows.active(), first);
    EXPECT_EQ(ui.opened(), (std::vector<std::string>{"zor_eve", "zor_eve"}));
}

TEST(WindowRegistry, AModalWindowHasClosedWhenOpenReturns) {
    TestUi ui;
    WindowRegistry windows(ui);
    WindowOptions modal;
    modal.modal = true;
    windows.add("form_lpu_pr", [&] { return new Window("form_lpu_pr", modal, windows); });
    bool seen = false;
    // Runs while open() has not yet returned, the one moment when the modal window can be seen;
    // afterwards open() has no window to give and returns null.
    ui.when_modal("form_lpu_pr", [&](Window& w) { seen = w.isVisible(); });
    EXPECT_EQ(windows.open("form_lpu_pr"), nullptr);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(windows.open_windows().empty());
}

// What an opener hands over is the factory's while it makes that one
// window; the next opening finds nothing.
TEST(WindowRegistry, WhatIsHandedOverIsForOneOpening) {
    TestUi ui;
    WindowRegistry windows(ui);
    std::vector<int> seen;
    windows.add("form_lpu_02", [&] {
        // The pointer form of any_cast gives null for an empty value instead of throwing, so an
        // opening without a value is noted as 0.
        const int* n = std::any_cast<int>(&windows.handed());
        seen.push_back(n ? *n : 0);
        return new Window("form_lpu_02", {}, windows);
    });
    windows.open("form_lpu_02", 7);
    windows.open("form_lpu_02");
    EXPECT_FALSE(windows.handed().has_value());
    EXPECT_EQ(seen, (std::vector<int>{7, 0}));
    // The windows refer to the registry and the screen, so they are released while both still
    // exist.
    for (Window* w : windows.open_windows()) w->release();
}
