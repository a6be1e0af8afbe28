#pragma once
#include "ui.h"

namespace platform {

inline const char* icon_name(Icon i) {
    return i == Icon::stop ? "stop" : i == Icon::question ? "question" : "information";
}
inline const char* answer_name(Answer a) { return a == Answer::yes ? "yes" : a == Answer::no ? "no" : "ok"; }

// What a box answers when nobody presses a button: OK, or its default.
inline Answer default_answer(const MessageBox& b) {
    return b.buttons == Buttons::ok ? Answer::ok : b.default_no ? Answer::no : Answer::yes;
}

}  // namespace platform
