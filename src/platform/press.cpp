/*
 * Presses form a chain through the session's open_press: boxes told to an inner one pass up to the
 * outermost, whose commit ends the change and shows them.
 */
#include "press.h"

namespace platform {

Press::Press(Session& s, std::string name)
    : s_(s), outer_(s.open_press), change_(s.environment, s.database_folder(), std::move(name)) {
    s_.open_press = this;
}

Press::~Press() {
    if (s_.open_press == this) s_.open_press = outer_;
}

void Press::tell(MessageBox box) {
    if (!first_line_.empty()) box.text = first_line_ + "\n" + box.text;
    if (outer_) return outer_->tell(std::move(box));
    told_.push_back(std::move(box));
}

void Press::commit() {
    if (outer_) return;
    change_.commit();
    // Cleared first, so that a press opened while a box shows stands on its own.
    s_.open_press = nullptr;
    for (const MessageBox& b : std::exchange(told_, {})) s_.ui.message_box(b);
}

}  // namespace platform
