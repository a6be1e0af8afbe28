/*
 * Shows the program's boxes, dialogs, previews and windows through Qt and runs outside programs,
 * holding the caller in a nested event loop until the person or the program is done. What waits
 * for the person hides the status window first and leaves its outcome in the trace. Status texts
 * take another path: msg keeps the latest one, and show_status paints it at once or when the timer
 * fires.
 */
#include "qt_ui.h"

#include "file_columns.h"
#include "guard.h"
#include "report.h"
#include "ui_names.h"
#include "window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QEventLoop>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>

namespace platform {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

constexpr int status_repaint_ms = 40;

// While an outside program runs the windows repaint, but what the person
// does to them is dropped, not kept for later.
class NoInput : public QObject {
public:
    // Installed on the application, so it sees an event before the object it is meant for;
    // returning true ends the event there.
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            // Qt sends this ahead of a key press, to let a widget claim the key from the
            // shortcuts, so it is dropped along with the keys.
            case QEvent::ShortcutOverride:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
                return true;
            case QEvent::Close:
                // A spontaneous close comes from the window system, such as the title bar's
                // button, and is dropped; a close made by the program's own code passes.
                return e->spontaneous();
            default:
                return QObject::eventFilter(watched, e);
        }
    }
};

// What the person chose in a file or folder dialog of Qt's own, which shows
// its columns in the program's locale, each as wide as its texts, the names
// taking the rest; empty when cancelled.
QString chosen(QFileDialog& dialog) {
    // The proxy model and the search for the tree view below work only on Qt's own dialog, not on
    // the system's, so this option comes first.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new FileColumns(&dialog));
    if (auto* view = dialog.findChild<QTreeView*>("treeView")) {
        view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < view->header()->count(); ++column)
            view->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    // The smaller of each measure is taken: an available area of 1280 by 460 gives a dialog of 900
    // by 460.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dialog.resize(QSize(900, 500).boundedTo(screen->availableGeometry().size()));
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().front()
                                                                                   : QString();
}

}  // namespace

// Qt's own dialogs and buttons speak Russian when the system's Qt
// translations are installed; without them they stay in English. Numbers,
// dates and types that Qt writes follow the Russian locale.
QtUi::QtUi()
    : trace_(Trace::from_environment()), translator_(std::make_unique<QTranslator>()),
      status_timer_(std::make_unique<QTimer>()) {
    status_timer_->setSingleShot(true);
    // Holds for QLocale objects made without arguments from here on; the translator below is given
    // its locale outright.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QObject::connect(status_timer_.get(), &QTimer::timeout, [this] { show_status(); });
    if (translator_->load(QLocale(QLocale::Russian, QLocale::Russia), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator_.get());
}

QtUi::~QtUi() {
    QCoreApplication::removeTranslator(translator_.get());
    // The label has no parent widget to delete it. The pointer is null when no status was ever
    // shown, and deleting null does nothing.
    delete status_.data();
}

// The status window says what the run is doing while the person waits; it
// goes as soon as the run waits for the person instead.
void QtUi::end_status() {
    // A text still waiting for the timer is dropped; otherwise the timer would fire inside the
    // loop of the box or dialog that follows and bring the status window back.
    status_timer_->stop();
    if (status_) status_->hide();
}

Answer QtUi::message_box(const MessageBox& b) {
    end_status();
    QMessageBox box(b.icon == Icon::stop       ? QMessageBox::Critical
                    : b.icon == Icon::question ? QMessageBox::Question
                                               : QMessageBox::Information,
                    q(b.title), q(b.text));
    if (b.buttons == Buttons::yes_no) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(b.default_no ? QMessageBox::No : QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    if (b.timeout_ms > 0) {
        // No default button was set for a box with OK alone, so the timeout takes its OK button; a
        // yes and no box gets the answer that default_no chose.
        QAbstractButton* def = box.defaultButton();
        if (!def) def = box.button(QMessageBox::Ok);
        // The box is the timer's context object: if it is answered and destroyed before the time
        // is up, no click is made.
        QTimer::singleShot(b.timeout_ms, &box, [def] { def->click(); });
    }
    // A line as the box waits and one with its answer, so that a run held
    // by a box reads as such in the trace.
    trace_.line("box", {icon_name(b.icon), b.title, b.text, std::to_string(b.timeout_ms), "shown"});
    int r = box.exec();
    // A box with OK alone answers ok however it was closed; in the other kind whatever is not Yes
    // counts as no.
    Answer a = b.buttons == Buttons::ok ? Answer::ok : r == QMessageBox::Yes ? Answer::yes : Answer::no;
    trace_.line("box", {icon_name(b.icon), b.title, b.text, std::to_string(b.timeout_ms), answer_name(a)});
    return a;
}

void QtUi::msg(const std::string& text) {
    status_text_ = text;
    // With texts at 0, 10 and 25 ms, the first is painted at once, the second starts the timer,
    // due at 50 ms, and the third only replaces the waiting text. The timer needs a running event
    // loop to fire; in a walk without one, the next text that comes 40 ms or more after the last
    // paint is painted directly.
    if (!painted_.isValid() || painted_.elapsed() >= status_repaint_ms)
        show_status();
    else if (!status_timer_->isActive())
        status_timer_->start(status_repaint_ms);
    trace_.line("msg", {text});
}

void QtUi::show_status() {
    status_timer_->stop();
    if (!status_) {
        status_ = new QLabel;
        status_->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        status_->setAttribute(Qt::WA_ShowWithoutActivating);
        status_->setMargin(8);
        status_->setFrameStyle(QFrame::Box);
    }
    status_->setText(q(status_text_));
    status_->adjustSize();
    if (QScreen* s = QGuiApplication::primaryScreen())
        status_->move(s->availableGeometry().bottomRight() - QPoint(status_->width() + 20, status_->height() + 20));
    status_->show();
    // Draws now, without waiting for an event loop that the caller may not reach until its work is
    // over.
    status_->repaint();
    painted_.start();
    // Lets the windows repaint in the middle of the caller's work. Clicks and keys are not handled
    // here but stay queued, so they cannot start another action inside this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

std::optional<std::filesystem::path> QtUi::choose_file(const FileDialog& d) {
    end_status();
    trace_.line("dialog", {"file", "opened"});
    QFileDialog dialog(nullptr, q(d.title), q(d.start.string()), q(d.filter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QString f = chosen(dialog);
    trace_.line("dialog", {"file", f.isEmpty() ? "cancel" : f.toStdString()});
    if (f.isEmpty()) return std::nullopt;
    return std::filesystem::path(f.toStdString());
}

std::optional<std::filesystem::path> QtUi::choose_folder(const FolderDialog& d) {
    end_status();
    trace_.line("dialog", {"folder", "opened"});
    QFileDialog dialog(nullptr, q(d.title), q(d.start.string()));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    const QString f = chosen(dialog);
    trace_.line("dialog", {"folder", f.isEmpty() ? "cancel" : f.toStdString()});
    if (f.isEmpty()) return std::nullopt;
    return std::filesystem::path(f.toStdString());
}

void QtUi::run_event_loop() {
    end_status();
    QEventLoop loop;
    // The list holds pointers to locals of the calls still running, pushed before exec and popped
    // after it, so the last is the innermost loop.
    loops_.push_back(&loop);
    loop.exec();
    loops_.pop_back();
}

void QtUi::end_event_loop() {
    // The loop leaves the list only when its exec has returned; a second call before that reaches
    // the same loop again, not the next one out.
    if (!loops_.empty()) loops_.back()->quit();
}

void QtUi::run_modal(Window& w) {
    end_status();
    // The closed signal is what ends the loop below, so a window closed beforehand would leave the
    // caller waiting.
    if (w.is_closed()) return;
    // Not put in loops_: end_event_loop passes it by and quits the innermost loop of
    // run_event_loop instead.
    QEventLoop loop;
    QObject::connect(&w, &Window::closed, &loop, &QEventLoop::quit);
    loop.exec();
}

void QtUi::window_opened(const Window& w) {
    end_status();
    trace_.line("open", {w.name()});
}

void QtUi::window_closed(const std::string& name) { trace_.line("close", {name}); }

void QtUi::preview(const Report& r) {
    end_status();
    QPrinter printer(QPrinter::HighResolution);
    r.apply_page(printer);
    QPrintPreviewDialog dialog(&printer);
    dialog.setWindowTitle(q(r.name));
    // Large enough to read a whole page's width, and inside the screen.
    if (QScreen* s = QGuiApplication::primaryScreen()) dialog.setGeometry(s->availableGeometry().adjusted(20, 20, -20, -20));
    // Through the dialog's own action, so that its tool bar says so too.
    if (auto* fit = dialog.findChild<QAction*>("fitWidthAction"))
        fit->trigger();
    else if (auto* view = dialog.findChild<QPrintPreviewWidget*>())
        view->fitToWidth();
    // The dialog may ask for the painting more than once, as after a change of its page settings,
    // and the row bands are then read from their tables again. The report is held by reference,
    // which exec keeps valid by not returning before the dialog closes.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [this, &r](QPrinter* p) {
        guarded(*this, [&] { r.paint(*p); });
    });
    trace_.line("open", {"preview " + r.name});
    dialog.exec();
    trace_.line("close", {"preview " + r.name});
}

bool QtUi::run_outside_program(const std::filesystem::path& program,
                               const std::map<std::string, std::string>& environment) {
    end_status();
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A name that the run's environment already has gets the new value, for the started program
    // only.
    for (const auto& [name, value] : environment) env.insert(q(name), q(value));
    process.setProcessEnvironment(env);
    process.setProgram(q(program.string()));
    process.setArguments({});
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    NoInput no_input;
    QCoreApplication::instance()->installEventFilter(&no_input);
    QEventLoop loop;
    bool started = true;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // A program that never started sends no finished signal, so this handler has to end the loop;
    // one that crashes still sends it.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) {
            started = false;
            loop.quit();
        }
    });
    trace_.line("program", {program.string(), "started"});
    process.start();
    // A failure reported within start itself has already cleared the flag, and its quit did
    // nothing to a loop not yet running; entering the loop then would wait for a signal that never
    // comes.
    if (started && process.state() != QProcess::NotRunning) loop.exec();
    // The loop can end before the program does, as when the application is told to quit. This
    // waits without a time limit, since destroying a QProcess kills a program still running.
    if (started && process.state() != QProcess::NotRunning) process.waitForFinished(-1);
    QCoreApplication::instance()->removeEventFilter(&no_input);
    trace_.line("program", {program.string(), started ? "exit " + std::to_string(process.exitCode()) : "not started"});
    return started;
}

}  // namespace platform

namespace platform {

bool QtUi::print(const Report& r) {
    end_status();
    QPrinter printer(QPrinter::HighResolution);
    r.apply_page(printer);
    QPrintDialog dialog(&printer);
    trace_.line("dialog", {"printer", "opened"});
    const bool chosen = dialog.exec() == QDialog::Accepted;
    trace_.line("dialog", {"printer", chosen ? printer.printerName().toStdString() : "cancel"});
    // Painted after the dialog, because the printer and paper chosen there set the width and
    // height the pages are laid out for.
    if (chosen) r.paint(printer);
    return chosen;
}

}  // namespace platform
