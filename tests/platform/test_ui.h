#pragma once
#include "platform/ui.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

// The screen of the tests: shows nothing, records everything, answers from
// a script. Unscripted boxes take their default button; unscripted dialogs
// are cancelled.
class TestUi : public Ui {
public:
    struct Event {
        std::string kind;  // box, msg, open, close, dialog, preview, print, program
        MessageBox box;    // for box
        Answer answer = Answer::ok;
        std::string text;  // msg text, window name, dialog result, report name, program path
        std::map<std::string, std::string> environment;  // for program: what it was given
        std::filesystem::path start;                      // for dialog: where it opened
    };

    // Script.
    void answer_next(Answer a) { answers_.push_back(a); }
    void choose_next(std::filesystem::path p) { dialog_results_.push_back(std::move(p)); }
    void cancel_next_dialog() { dialog_results_.push_back(std::nullopt); }
    // The next outside program cannot be started.
    void fail_next_program() { failing_programs_.push_back(true); }
    // The printer prompt takes the next dialog answer: any chosen path
    // stands for a printer, cancel for none.
    // What happens while the program waits in its event loop: the action
    // must end the loop (a test clicks the button that does).
    void when_waiting(std::function<void()> action) { waits_.push_back(std::move(action)); }
    // What a person does in a modal window of that name before it closes.
    void when_modal(const std::string& window, std::function<void(Window&)> action);

    // Record.
    const std::deque<Event>& events() const;
    std::vector<MessageBox> boxes() const;
    std::vector<std::string> msgs() const;
    std::vector<std::string> opened() const;
    std::vector<std::string> previews() const;
    std::vector<std::string> printed() const;
    // The outside programs run, in their order: path and environment.
    std::vector<Event> programs() const;
    std::vector<std::string> report_texts() const { return report_texts_; }
    void clear();

    Answer message_box(const MessageBox& box) override;
    void msg(const std::string& text) override;
    using Ui::msg;
    std::optional<std::filesystem::path> choose_file(const FileDialog& d) override;
    std::optional<std::filesystem::path> choose_folder(const FolderDialog& d) override;
    void run_event_loop() override;
    void end_event_loop() override { ended_ = true; }
    void run_modal(Window& w) override;
    void window_opened(const Window& w) override;
    void window_closed(const std::string& name) override;
    void preview(const Report& r) override;
    bool print(const Report& r) override;
    // Records the path and the environment; starts nothing.
    bool run_outside_program(const std::filesystem::path& program,
                             const std::map<std::string, std::string>& environment) override;

private:
    std::optional<std::filesystem::path> dialog(const char* kind, const std::filesystem::path& start);
    void record(Event e);

    // A notice as the length of the text it shares with the one before and
    // the end of the rest in rests_.
    struct Notice {
        std::size_t shared, end;
    };
    // The text of the next notice from the one before.
    std::string& next_text(std::string& text, std::size_t n) const;

    // The events other than notices, each with the count of notices before
    // it. A walk shows a notice a record, each its last one with a count
    // changed: a million of them are kept as what changed, since as many
    // events made as they come would weigh more than the walk; events()
    // puts both together when read.
    std::vector<Event> kept_;
    std::vector<std::size_t> notices_before_;
    std::vector<Notice> notices_;
    std::string rests_, last_notice_;
    // What events() has put together so far: a deque, whose events are not
    // moved again as it grows.
    mutable std::deque<Event> events_;
    mutable std::size_t kept_in_events_ = 0, notices_in_events_ = 0;
    mutable std::string notice_in_events_;
    std::vector<std::string> report_texts_;
    std::deque<Answer> answers_;
    std::deque<std::optional<std::filesystem::path>> dialog_results_;
    std::deque<std::function<void()>> waits_;
    std::deque<bool> failing_programs_;
    std::map<std::string, std::deque<std::function<void(Window&)>>> modal_;
    bool ended_ = false;
};

}  // namespace platform
