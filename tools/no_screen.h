#pragma once
#include "platform/ui.h"

#include <stdexcept>
#include <string>

namespace tools {

// The screen of a run without a person: every box takes its default
// answer, and the last stop box is kept to say why a package was not made.
class NoScreen : public platform::Ui {
public:
    std::string last_stop;

    platform::Answer message_box(const platform::MessageBox& b) override {
        if (b.icon == platform::Icon::stop) last_stop = b.text;
        return b.buttons == platform::Buttons::ok ? platform::Answer::ok
               : b.default_no                     ? platform::Answer::no
                                                  : platform::Answer::yes;
    }
    void msg(const std::string&) override {}
    std::optional<std::filesystem::path> choose_file(const platform::FileDialog&) override { return std::nullopt; }
    std::optional<std::filesystem::path> choose_folder(const platform::FolderDialog&) override { return std::nullopt; }
    void run_event_loop() override { throw std::logic_error("no event loop without a screen"); }
    void end_event_loop() override {}
    void run_modal(platform::Window&) override { throw std::logic_error("no window without a screen"); }
    void window_opened(const platform::Window&) override {}
    void window_closed(const std::string&) override {}
    void preview(const platform::Report&) override {}
    bool print(const platform::Report&) override { return false; }
    bool run_outside_program(const std::filesystem::path&, const std::map<std::string, std::string>&) override {
        return false;
    }
};

}  // namespace tools
