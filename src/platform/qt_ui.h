#pragma once
#include "trace.h"
#include "ui.h"

#include <QElapsedTimer>
#include <QPointer>

#include <memory>
#include <vector>

class QEventLoop;
class QLabel;
class QTimer;
class QTranslator;

namespace platform {

// The real screen: Qt message boxes, dialogs and print preview, the status
// window of `msg`, nested event loops, and the diagnostic trace.
class QtUi : public Ui {
public:
    QtUi();
    ~QtUi() override;

    Answer message_box(const MessageBox& box) override;
    void msg(const std::string& text) override;
    using Ui::msg;
    std::optional<std::filesystem::path> choose_file(const FileDialog& d) override;
    std::optional<std::filesystem::path> choose_folder(const FolderDialog& d) override;
    void run_event_loop() override;
    void end_event_loop() override;
    void run_modal(Window& w) override;
    void window_opened(const Window& w) override;
    void window_closed(const std::string& name) override;
    void preview(const Report& r) override;
    bool print(const Report& r) override;
    bool run_outside_program(const std::filesystem::path& program,
                             const std::map<std::string, std::string>& environment) override;

private:
    void end_status();
    void show_status();

    Trace trace_;
    std::unique_ptr<QTranslator> translator_;
    std::vector<QEventLoop*> loops_;
    QPointer<QLabel> status_;
    // A walk says its count at every record: the status window shows the
    // latest text at most every few tens of milliseconds, the rest when the
    // timer fires.
    std::string status_text_;
    QElapsedTimer painted_;
    std::unique_ptr<QTimer> status_timer_;
};

}  // namespace platform
