#pragma once
#include "ui.h"

#include <QPointer>

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Window;

// Opens windows by the names the system gives them, with or without the
// program folder in front and whatever the letter case, and knows every open
// copy. Each open makes one more copy.
class WindowRegistry {
public:
    using Factory = std::function<Window*()>;

    explicit WindowRegistry(Ui& ui) : ui_(&ui) {}

    Ui& ui() const { return *ui_; }

    void add(std::string_view name, Factory factory);
    bool knows(std::string_view name) const;

    // Shows a new copy. A modal window has closed again when this returns
    // (the result is then null); a modeless one is returned open. Throws
    // std::runtime_error for a name no factory has. What the opener hands
    // over is the factory's to read while it makes the window (`handed`).
    Window* open(std::string_view name, std::any handed = {});
    const std::any& handed() const { return handed_; }

    std::vector<Window*> open_windows() const;
    std::vector<Window*> open_windows(std::string_view name) const;
    Window* active() const;
    void refresh_active();

    // "c:\dxv\pr_oms\FORM_LPU_OHIB" -> "form_lpu_ohib"
    static std::string normalise(std::string_view name);

private:
    friend class Window;
    void forget(Window* w);
    void activated(Window* w);
    Window* newest_modal(const Window* besides) const;
    static void lean_on(Window& w, Window* modal);

    Ui* ui_;
    std::map<std::string, Factory> factories_;
    std::vector<QPointer<Window>> open_;  // in the order they were opened
    QPointer<Window> active_;
    std::any handed_;
};

}  // namespace platform
