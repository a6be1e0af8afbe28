#pragma once
// What a person does at the real screen (the offscreen platform), a step at
// a time, for the tests that run an edition's windows on the Qt layer.
#include "platform/form.h"
#include "platform/session.h"
#include "platform/ui.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <deque>
#include <functional>

// What a person does at the real screen, a step at a time: each step is
// tried every 20 ms until it says it is done; while a box or dialog waits,
// the answers are QtAnswers'. A person kept waiting too long gives up, so
// that a window that takes no input fails the test instead of hanging it.
class Person {
public:
    explicit Person(std::function<void()> give_up) : give_up_(std::move(give_up)) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { act(); });
        timer_.start();
        started_.start();
    }
    void then(std::function<bool()> step) { steps_.push_back(std::move(step)); }
    bool done() const { return steps_.empty() && !gave_up_; }

private:
    void act() {
        if (!steps_.empty() && !gave_up_ && started_.elapsed() > 20000) {
            gave_up_ = true;
            steps_.clear();
            give_up_();
            return;
        }
        if (busy_ || steps_.empty() || qobject_cast<QDialog*>(QApplication::activeModalWidget())) return;
        busy_ = true;
        auto step = steps_.front();
        const bool finished = step();
        busy_ = false;
        if (finished && !steps_.empty()) steps_.pop_front();
    }
    QTimer timer_;
    QElapsedTimer started_;
    std::deque<std::function<bool()>> steps_;
    std::function<void()> give_up_;
    bool busy_ = false, gave_up_ = false;
};

// Every window closed, and the run's wait ended.
inline void give_up(platform::Session& s, platform::Ui& ui) {
    for (platform::Window* w : s.windows.open_windows()) w->release();
    ui.end_event_loop();
}

inline platform::Form* open_form(platform::Session& s, const char* name) {
    auto open = s.windows.open_windows(name);
    return open.empty() ? nullptr : static_cast<platform::Form*>(open.back());
}

// The open window of that name, exposed and made active; nothing while it
// is not yet so.
inline platform::Form* active_form(platform::Session& s, const char* name) {
    platform::Form* w = open_form(s, name);
    if (!w || !QTest::qWaitForWindowExposed(w)) return nullptr;
    w->activateWindow();
    return QTest::qWaitForWindowActive(w) ? w : nullptr;
}

// A click and keys as the window system delivers them, so that Qt decides
// whether the window may take them; a click near the left end of what it
// clicks, which the window scrolls into sight.
inline void click(platform::Form& w, QWidget* target) {
    w.scroll_area()->ensureWidgetVisible(target);
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, target->mapTo(&w, QPoint(10, target->height() / 2)));
}
inline void key(platform::Form& w, Qt::Key k) { QTest::keyClick(w.windowHandle(), k); }

