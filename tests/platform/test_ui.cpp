/*
 * Plays the user's part from queues filled by a test and records what the program asked or showed.
 * An answer is taken from the front of its queue, and the call is then recorded with its outcome.
 * Notices go by another way: msg() stores how a text differs from the one before, while record()
 * stores the other events with the count of notices that precede them. events() merges the two
 * stores by that count, and clear() must reset both together with the progress of the merge.
 */
#include "test_ui.h"

#include "platform/report.h"
#include "platform/ui_names.h"
#include "platform/window.h"
#include "platform/window_registry.h"

#include <QPointer>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace platform {

void TestUi::when_modal(const std::string& window, std::function<void(Window&)> action) {
    // run_modal() looks the window up by w.name(), so the key is brought to the registry's form of
    // the name. Actions for one name queue up, one for an opening.
    modal_[WindowRegistry::normalise(window)].push_back(std::move(action));
}

Answer TestUi::message_box(const MessageBox& box) {
    Answer a = default_answer(box);
    if (!answers_.empty()) {
        a = answers_.front();
        answers_.pop_front();
    }
    record({"box", box, a, box.text});
    return a;
}

void TestUi::msg(const std::string& text) {
    // Eight bytes a step: a notice is long and most of it is as before.
    const std::size_t most = std::min(text.size(), last_notice_.size());
    // The shared length is in bytes and may end inside a UTF-8 character; that does no harm, as
    // the bytes are joined again before the text is read.
    std::size_t shared = 0;
    while (shared + 8 <= most && std::memcmp(text.data() + shared, last_notice_.data() + shared, 8) == 0) shared += 8;
    while (shared < most && text[shared] == last_notice_[shared]) ++shared;
    rests_.append(text, shared);
    // After "abc 19" the text "abc 20" shares 4 bytes: rests_ becomes "abc 1920", and the notices
    // are {0, 6} and {4, 8}. A repeated text adds nothing to rests_.
    notices_.push_back({shared, rests_.size()});
    last_notice_ = text;
}

// On entry text must hold notice n - 1, so notices have to be rebuilt in order from 0; the first
// shares nothing and accepts any text.
std::string& TestUi::next_text(std::string& text, std::size_t n) const {
    const std::size_t begin = n ? notices_[n - 1].end : 0;
    text.resize(notices_[n].shared);
    text.append(rests_, begin, notices_[n].end - begin);
    return text;
}

void TestUi::record(Event e) {
    kept_.push_back(std::move(e));
    // Kept in step with kept_: the same index in both vectors means the same event.
    notices_before_.push_back(notices_.size());
}

const std::deque<TestUi::Event>& TestUi::events() const {
    auto& k = kept_in_events_;
    auto& n = notices_in_events_;
    while (k < kept_.size() || n < notices_.size()) {
        // An event recorded after two notices has the count 2, so notices 0 and 1 go first, then
        // the event, then notice 2. Both positions outlast the call, and a later read adds just
        // what is new.
        if (k < kept_.size() && notices_before_[k] == n)
            events_.push_back(kept_[k++]);
        else
            events_.push_back({"msg", {}, Answer::ok, next_text(notice_in_events_, n++)});
    }
    return events_;
}

void TestUi::clear() {
    kept_.clear();
    notices_before_.clear();
    notices_.clear();
    rests_.clear();
    // The next notice must not share bytes with a text whose rest has just been dropped. The
    // script is left as it is: answers not yet used still apply after clear().
    last_notice_.clear();
    events_.clear();
    kept_in_events_ = notices_in_events_ = 0;
    notice_in_events_.clear();
    report_texts_.clear();
}

std::optional<std::filesystem::path> TestUi::dialog(const char* kind, const std::filesystem::path& start) {
    std::optional<std::filesystem::path> r;
    // A scripted cancel and an empty queue give the same result and the same record, such as "file
    // cancel".
    if (!dialog_results_.empty()) {
        r = dialog_results_.front();
        dialog_results_.pop_front();
    }
    record({"dialog", {}, Answer::ok, std::string(kind) + " " + (r ? r->string() : "cancel"), {}, start});
    return r;
}

std::optional<std::filesystem::path> TestUi::choose_file(const FileDialog& d) { return dialog("file", d.start); }
std::optional<std::filesystem::path> TestUi::choose_folder(const FolderDialog& d) { return dialog("folder", d.start); }

void TestUi::run_event_loop() {
    if (waits_.empty()) throw std::logic_error("the program waits in its event loop, and the test has nothing to do");
    auto action = std::move(waits_.front());
    // Taken off the queue before it runs, so the action may script further waits or enter the loop
    // again. A nested loop resets ended_, so the outer action has to end its own loop after that.
    waits_.pop_front();
    ended_ = false;
    action();
    if (!ended_) throw std::logic_error("the test's action did not end the event loop");
    ended_ = false;
}

void TestUi::run_modal(Window& w) {
    // The action may destroy the window; the QPointer is then null and release() is not called on
    // it.
    QPointer<Window> window(&w);
    auto it = modal_.find(w.name());
    if (it != modal_.end() && !it->second.empty()) {
        auto action = std::move(it->second.front());
        it->second.pop_front();
        action(w);
    }
    if (window) window->release();
}

void TestUi::window_opened(const Window& w) { record({"open", {}, Answer::ok, w.name()}); }

void TestUi::window_closed(const std::string& name) { record({"close", {}, Answer::ok, name}); }

void TestUi::preview(const Report& r) {
    record({"preview", {}, Answer::ok, r.name});
    report_texts_.push_back(r.body_text());
}

bool TestUi::print(const Report& r) {
    // The prompt leaves its own dialog event before the print event; a cancelled one leaves no
    // print event and no report text.
    if (!dialog("printer", {})) return false;
    record({"print", {}, Answer::ok, r.name});
    report_texts_.push_back(r.body_text());
    return true;
}

bool TestUi::run_outside_program(const std::filesystem::path& program,
                                 const std::map<std::string, std::string>& environment) {
    const bool fails = !failing_programs_.empty();
    if (fails) failing_programs_.pop_front();
    // Recorded also when the start is made to fail; one queued failure is used up by one run.
    record({"program", {}, Answer::ok, program.string(), environment});
    return !fails;
}

std::vector<TestUi::Event> TestUi::programs() const {
    std::vector<Event> out;
    for (const Event& e : kept_)
        if (e.kind == "program") out.push_back(e);
    return out;
}

std::vector<MessageBox> TestUi::boxes() const {
    std::vector<MessageBox> out;
    for (const Event& e : kept_)
        if (e.kind == "box") out.push_back(e.box);
    return out;
}

namespace {
std::vector<std::string> texts(const std::vector<TestUi::Event>& events, const char* kind) {
    std::vector<std::string> out;
    for (const auto& e : events)
        if (e.kind == kind) out.push_back(e.text);
    return out;
}
}  // namespace

std::vector<std::string> TestUi::msgs() const {
    std::vector<std::string> out;
    // A text of its own, so that reading the notices does not disturb the one events() goes on
    // from.
    std::string text;
    for (std::size_t n = 0; n < notices_.size(); ++n) out.push_back(next_text(text, n));
    return out;
}

std::vector<std::string> TestUi::opened() const { return texts(kept_, "open"); }
std::vector<std::string> TestUi::previews() const { return texts(kept_, "preview"); }
std::vector<std::string> TestUi::printed() const { return texts(kept_, "print"); }

}  // namespace platform
