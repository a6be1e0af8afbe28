#include "window_registry.h"

#include "window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

namespace platform {
namespace {

// A window opened takes the keyboard, as a window manager would give it;
// without one (a bare display) nothing else does. One kept on the bottom is
// not raised above the others.
void take_keyboard(Window& w) {
    if (!w.options().on_bottom) w.raise();
    w.activateWindow();
}

// A window takes at most the screen's available area, frame included, and
// stands inside it: a larger form scrolls. Centred windows sit in the
// middle, but never above the top or left of the area.
void place(Window& w) {
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s) {
        w.show();
        take_keyboard(w);
        return;
    }
    const QRect area = s->availableGeometry();
    w.winId();  // the frame is known once the window exists
    const QMargins frame = w.windowHandle() ? w.windowHandle()->frameMargins() : QMargins();
    const QSize most = area.size().shrunkBy(frame);
    if (w.options().placement == Placement::maximised) {
        w.setGeometry(QRect(area.topLeft() + QPoint(frame.left(), frame.top()), most));
        w.showMaximized();
        take_keyboard(w);
        return;
    }
    w.resize(w.fitted_size(most));
    const QSize outer = w.size().grownBy(frame);
    w.move(std::max(area.left(), area.center().x() - outer.width() / 2),
           std::max(area.top(), area.center().y() - outer.height() / 2));
    w.show();
    take_keyboard(w);
}

}  // namespace

// A modal window blocks every window that is not its own: one opened above
// it (the report that a register opens) is made its own, so that the person
// can work in it.
Window* WindowRegistry::newest_modal(const Window* besides) const {
    for (auto it = open_.rbegin(); it != open_.rend(); ++it)
        if (*it && it->data() != besides && !(*it)->is_closed() && (*it)->options().modal) return it->data();
    return nullptr;
}

void WindowRegistry::lean_on(Window& w, Window* modal) {
    w.winId();
    if (QWindow* handle = w.windowHandle()) handle->setTransientParent(modal ? modal->windowHandle() : nullptr);
}

std::string WindowRegistry::normalise(std::string_view name) {
    auto slash = name.find_last_of("\\/");
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    std::string n(name);
    for (char& c : n) c = char(std::tolower(static_cast<unsigned char>(c)));
    return n;
}

void WindowRegistry::add(std::string_view name, Factory factory) { factories_[normalise(name)] = std::move(factory); }

bool WindowRegistry::knows(std::string_view name) const { return factories_.count(normalise(name)) != 0; }

Window* WindowRegistry::open(std::string_view name, std::any handed) {
    auto it = factories_.find(normalise(name));
    if (it == factories_.end()) throw std::runtime_error("НЕТ ОКНА " + std::string(name));
    // Held while the factory makes the window, so that nothing handed to one
    // window reaches another.
    std::any outer = std::exchange(handed_, std::move(handed));
    QPointer<Window> w;
    try {
        w = it->second();
    } catch (...) {
        handed_ = std::move(outer);
        throw;
    }
    handed_ = std::move(outer);
    if (!w->options().modal)
        if (Window* modal = newest_modal(w.data())) lean_on(*w, modal);
    open_.push_back(w);
    active_ = w;
    place(*w);
    ui_->window_opened(*w);
    if (w->options().modal) {
        ui_->run_modal(*w);
        return nullptr;
    }
    return w.data();
}

std::vector<Window*> WindowRegistry::open_windows() const {
    std::vector<Window*> out;
    for (const auto& w : open_)
        if (w && !w->is_closed()) out.push_back(w.data());
    return out;
}

std::vector<Window*> WindowRegistry::open_windows(std::string_view name) const {
    std::string n = normalise(name);
    std::vector<Window*> out;
    for (Window* w : open_windows())
        if (w->name() == n) out.push_back(w);
    return out;
}

Window* WindowRegistry::active() const {
    if (active_ && !active_->is_closed()) return active_.data();
    auto all = open_windows();
    return all.empty() ? nullptr : all.back();
}

void WindowRegistry::refresh_active() {
    if (Window* w = active()) w->refresh();
}

void WindowRegistry::activated(Window* w) { active_ = w; }

void WindowRegistry::forget(Window* w) {
    std::string name = w->name();
    open_.erase(std::remove_if(open_.begin(), open_.end(), [w](const QPointer<Window>& p) { return !p || p.data() == w; }),
                open_.end());
    // The windows that were its own belong to the modal window beneath it.
    if (w->options().modal && w->windowHandle())
        for (Window* other : open_windows())
            if (QWindow* h = other->windowHandle(); h && h->transientParent() == w->windowHandle())
                lean_on(*other, newest_modal(w));
    if (active_.data() == w) active_ = nullptr;
    ui_->window_closed(name);
}

}  // namespace platform
