#pragma once
#include "ui.h"

#include <functional>

namespace platform {

// Runs a handler that a window or the run starts (a button, a key, a box
// left or entered, a window closing, a program run by name). An engine error
// or any other exception ends the handler with a stop box that says it, so
// that nothing is thrown into Qt's event loop and the program goes on; the
// windows stay as the handler left them. False when the handler ended so.
bool guarded(Ui& ui, const std::function<void()>& handler);

// Tests only: told as each guarded handler begins and ends (one inside
// another too), so that a test can see what a handler wrote.
struct HandlerWatch {
    virtual ~HandlerWatch() = default;
    virtual void begun() = 0;
    virtual void ended() = 0;
};
void set_handler_watch(HandlerWatch* watch);

}  // namespace platform
