#pragma once
#include <QWidget>

#include <string>

namespace platform {

class WindowRegistry;

enum class CloseBox { working, disabled, absent };
enum class Placement { centred, maximised };

struct WindowOptions {
    bool modal = false;
    Placement placement = Placement::centred;
    CloseBox close_box = CloseBox::working;
    bool minimise_button = true;
    bool maximise_button = true;
    bool on_bottom = false;  // kept beneath the program's other windows
};

// A top-level window of the system, opened by name through the registry.
// It is released (deleted) when it closes.
class Window : public QWidget {
    Q_OBJECT
public:
    Window(std::string name, WindowOptions options, WindowRegistry& registry);
    ~Window() override;

    const std::string& name() const { return name_; }
    const WindowOptions& options() const { return options_; }

    // Shows again what the window shows from tables and variables.
    virtual void refresh() {}
    // The size it opens at when the screen gives it at most `most`.
    virtual QSize fitted_size(const QSize& most) const { return size().boundedTo(most); }
    // Closes the window whatever its close box says.
    void release();
    bool is_closed() const { return closed_; }

signals:
    void closed();

protected:
    // The window is about to close (close box, Esc handler or release).
    virtual void closing() {}
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    WindowRegistry& registry() { return *registry_; }

private:
    std::string name_;
    WindowOptions options_;
    WindowRegistry* registry_;
    bool releasing_ = false;
    bool closed_ = false;
};

}  // namespace platform
