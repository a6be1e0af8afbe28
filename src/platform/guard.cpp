#include "guard.h"

#include "texts.h"

#include "xbase/error.h"

#include <exception>
#include <string>

namespace platform {
namespace {

void say(Ui& ui, const std::string& text) {
    try {
        ui.message_box({text, texts::attention, Icon::stop});
    } catch (...) {
        // The box itself failed: there is nothing left to tell it with.
    }
}

HandlerWatch* watch = nullptr;

// The watch told of a handler's end however it ends.
struct Watched {
    Watched() {
        if (watch) watch->begun();
    }
    ~Watched() {
        if (watch) watch->ended();
    }
};

}  // namespace

void set_handler_watch(HandlerWatch* w) { watch = w; }

bool guarded(Ui& ui, const std::function<void()>& handler) {
    try {
        const Watched watched;
        handler();
        return true;
    } catch (const xbase::Error& e) {
        say(ui, texts::table_error + std::string(e.what()));
    } catch (const std::exception& e) {
        say(ui, texts::program_error + std::string(e.what()));
    } catch (...) {
        say(ui, std::string(texts::program_error) + texts::unknown_error);
    }
    return false;
}

}  // namespace platform
