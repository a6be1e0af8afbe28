#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace platform {

class Window;
class Report;

enum class Icon { stop, question, information };
enum class Buttons { ok, yes_no };
enum class Answer { ok, yes, no };

// The message-box time-outs the system uses, in milliseconds.
inline constexpr int timeouts_ms[] = {500, 1000, 1500, 2000, 3000};

struct MessageBox {
    std::string text;
    std::string title;
    Icon icon = Icon::information;
    Buttons buttons = Buttons::ok;
    bool default_no = false;  // Yes/No boxes: No is the default button
    int timeout_ms = 0;       // 0: waits for an answer
};

struct FileDialog {
    std::string title;
    std::string filter;  // "Архивы (*.zip)"
    std::filesystem::path start;
};

struct FolderDialog {
    std::string title;
    std::filesystem::path start;
};

// Everything a window or procedure asks of the person at the screen. The
// real one shows Qt windows; the test double answers from a script.
class Ui {
public:
    virtual ~Ui() = default;

    // A box that closes by itself after its time-out answers OK, or its
    // default button on a Yes/No box.
    virtual Answer message_box(const MessageBox& box) = 0;
    // The transient status window: shows the text and returns at once; a
    // later text replaces it.
    virtual void msg(const std::string& text) = 0;
    void msg(long long number) { msg(std::to_string(number)); }

    virtual std::optional<std::filesystem::path> choose_file(const FileDialog& d) = 0;
    virtual std::optional<std::filesystem::path> choose_folder(const FolderDialog& d) = 0;

    // Waits until a handler calls end_event_loop; windows stay as they are.
    // May be entered again afterwards.
    virtual void run_event_loop() = 0;
    virtual void end_event_loop() = 0;

    // A modal window: returns when it has closed.
    virtual void run_modal(Window& w) = 0;
    // A window was opened or closed (for the trace and the double's record).
    virtual void window_opened(const Window& w) = 0;
    virtual void window_closed(const std::string& name) = 0;

    // The print preview of a report; printing happens from it.
    virtual void preview(const Report& r) = 0;
    // Straight to the printer that the person picks; false when cancelled.
    virtual bool print(const Report& r) = 0;

    // A program of another application, started by its path with no shell
    // and no arguments, with `environment` added to the run's own; returns
    // when it has ended, the windows repainting meanwhile but taking no
    // input. False when it could not be started.
    virtual bool run_outside_program(const std::filesystem::path& program,
                                     const std::map<std::string, std::string>& environment) = 0;
};

}  // namespace platform
