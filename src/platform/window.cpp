/*
 * Carries a window from its flags to its closing and keeps the registry informed of activation and
 * end. Every accepted close runs through closeEvent; release only sets a flag that gets it past
 * the close box.
 */
#include "window.h"

#include "guard.h"
#include "window_registry.h"

#include <QCloseEvent>

namespace platform {

Window::Window(std::string name, WindowOptions options, WindowRegistry& registry)
    : QWidget(nullptr), name_(WindowRegistry::normalise(name)), options_(options), registry_(&registry) {
    // An accepted close also deletes the window, so pointers kept past it dangle.
    setAttribute(Qt::WA_DeleteOnClose);
    Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (options_.close_box != CloseBox::absent) f |= Qt::WindowCloseButtonHint;
    if (options_.minimise_button) f |= Qt::WindowMinimizeButtonHint;
    if (options_.maximise_button) f |= Qt::WindowMaximizeButtonHint;
    if (options_.on_bottom) f |= Qt::WindowStaysOnBottomHint;
    setWindowFlags(f);
    // Qt takes the modality only from a window that is not shown yet.
    if (options_.modal) setWindowModality(Qt::ApplicationModal);
}

Window::~Window() {
    // Covers a window destroyed without an accepted close; a closed one was already forgotten.
    if (!closed_) registry_->forget(this);
}

void Window::release() {
    releasing_ = true;
    close();
}

void Window::closeEvent(QCloseEvent* e) {
    // A disabled box still shows its button, but the close is refused here.
    if (!releasing_ && options_.close_box != CloseBox::working) {
        e->ignore();
        return;
    }
    // Runs while the window is still registered.
    closing();
    e->accept();
    closed_ = true;
    registry_->forget(this);
    // What waits for the window to close is a handler too.
    guarded(registry_->ui(), [this] { emit closed(); });
}

void Window::changeEvent(QEvent* e) {
    // The event also comes when activation is lost, hence the second test.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) registry_->activated(this);
    QWidget::changeEvent(e);
}

}  // namespace platform
