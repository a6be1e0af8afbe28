#include "test_ui.h"

#include "platform/report.h"
#include "platform/ui_names.h"
#include "platform/window.h"
#include "platform/window_registry.h"

#include <QPointer>

#include <stdexcept>

namespace platform {

void TestUi::when_modal(const std::string& window, std::function<void(Window&)> action) {
    modal_[WindowRegistry::normalise(window)].push_back(std::move(action));
}

Answer TestUi::message_box(const MessageBox& box) {
    Answer a = default_answer(box);
    if (!answers_.empty()) {
        a = answers_.front();
        answers_.pop_front();
    }
    events_.push_back({"box", box, a, box.text});
    return a;
}

void TestUi::msg(const std::string& text) { events_.push_back({"msg", {}, Answer::ok, text}); }

std::optional<std::filesystem::path> TestUi::dialog(const char* kind, const std::filesystem::path& start) {
    std::optional<std::filesystem::path> r;
    if (!dialog_results_.empty()) {
        r = dialog_results_.front();
        dialog_results_.pop_front();
    }
    events_.push_back({"dialog", {}, Answer::ok, std::string(kind) + " " + (r ? r->string() : "cancel"), {}, start});
    return r;
}

std::optional<std::filesystem::path> TestUi::choose_file(const FileDialog& d) { return dialog("file", d.start); }
std::optional<std::filesystem::path> TestUi::choose_folder(const FolderDialog& d) { return dialog("folder", d.start); }

void TestUi::run_event_loop() {
    if (waits_.empty()) throw std::logic_error("the program waits in its event loop, and the test has nothing to do");
    auto action = std::move(waits_.front());
    waits_.pop_front();
    ended_ = false;
    action();
    if (!ended_) throw std::logic_error("the test's action did not end the event loop");
    ended_ = false;
}

void TestUi::run_modal(Window& w) {
    QPointer<Window> window(&w);
    auto it = modal_.find(w.name());
    if (it != modal_.end() && !it->second.empty()) {
        auto action = std::move(it->second.front());
        it->second.pop_front();
        action(w);
    }
    if (window) window->release();
}

void TestUi::window_opened(const Window& w) { events_.push_back({"open", {}, Answer::ok, w.name()}); }

void TestUi::window_closed(const std::string& name) { events_.push_back({"close", {}, Answer::ok, name}); }

void TestUi::preview(const Report& r) {
    events_.push_back({"preview", {}, Answer::ok, r.name});
    report_texts_.push_back(r.body_text());
}

bool TestUi::print(const Report& r) {
    if (!dialog("printer", {})) return false;
    events_.push_back({"print", {}, Answer::ok, r.name});
    report_texts_.push_back(r.body_text());
    return true;
}

bool TestUi::run_outside_program(const std::filesystem::path& program,
                                 const std::map<std::string, std::string>& environment) {
    const bool fails = !failing_programs_.empty();
    if (fails) failing_programs_.pop_front();
    events_.push_back({"program", {}, Answer::ok, program.string(), environment});
    return !fails;
}

std::vector<TestUi::Event> TestUi::programs() const {
    std::vector<Event> out;
    for (const Event& e : events_)
        if (e.kind == "program") out.push_back(e);
    return out;
}

std::vector<MessageBox> TestUi::boxes() const {
    std::vector<MessageBox> out;
    for (const Event& e : events_)
        if (e.kind == "box") out.push_back(e.box);
    return out;
}

namespace {
std::vector<std::string> texts(const std::deque<TestUi::Event>& events, const char* kind) {
    std::vector<std::string> out;
    for (const auto& e : events)
        if (e.kind == kind) out.push_back(e.text);
    return out;
}
}  // namespace

std::vector<std::string> TestUi::msgs() const { return texts(events_, "msg"); }
std::vector<std::string> TestUi::opened() const { return texts(events_, "open"); }
std::vector<std::string> TestUi::previews() const { return texts(events_, "preview"); }
std::vector<std::string> TestUi::printed() const { return texts(events_, "print"); }

}  // namespace platform
