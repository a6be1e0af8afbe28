#include "qt_ui.h"

#include "guard.h"
#include "report.h"
#include "ui_names.h"
#include "window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QEventLoop>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QTimer>

namespace platform {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

QtUi::QtUi() : trace_(Trace::from_environment()) {}

QtUi::~QtUi() { delete status_.data(); }

Answer QtUi::message_box(const MessageBox& b) {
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
        QAbstractButton* def = box.defaultButton();
        if (!def) def = box.button(QMessageBox::Ok);
        QTimer::singleShot(b.timeout_ms, &box, [def] { def->click(); });
    }
    int r = box.exec();
    Answer a = b.buttons == Buttons::ok ? Answer::ok : r == QMessageBox::Yes ? Answer::yes : Answer::no;
    trace_.line("box", {icon_name(b.icon), b.title, b.text, std::to_string(b.timeout_ms), answer_name(a)});
    return a;
}

void QtUi::msg(const std::string& text) {
    if (!status_) {
        status_ = new QLabel;
        status_->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                Qt::WindowDoesNotAcceptFocus);
        status_->setAttribute(Qt::WA_ShowWithoutActivating);
        status_->setMargin(8);
        status_->setFrameStyle(QFrame::Box);
    }
    status_->setText(q(text));
    status_->adjustSize();
    if (QScreen* s = QGuiApplication::primaryScreen())
        status_->move(s->availableGeometry().bottomRight() - QPoint(status_->width() + 20, status_->height() + 20));
    status_->show();
    status_->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    trace_.line("msg", {text});
}

std::optional<std::filesystem::path> QtUi::choose_file(const FileDialog& d) {
    QString f = QFileDialog::getOpenFileName(nullptr, q(d.title), q(d.start.string()), q(d.filter));
    trace_.line("dialog", {"file", f.isEmpty() ? "cancel" : f.toStdString()});
    if (f.isEmpty()) return std::nullopt;
    return std::filesystem::path(f.toStdString());
}

std::optional<std::filesystem::path> QtUi::choose_folder(const FolderDialog& d) {
    QString f = QFileDialog::getExistingDirectory(nullptr, q(d.title), q(d.start.string()));
    trace_.line("dialog", {"folder", f.isEmpty() ? "cancel" : f.toStdString()});
    if (f.isEmpty()) return std::nullopt;
    return std::filesystem::path(f.toStdString());
}

void QtUi::run_event_loop() {
    QEventLoop loop;
    loops_.push_back(&loop);
    loop.exec();
    loops_.pop_back();
}

void QtUi::end_event_loop() {
    if (!loops_.empty()) loops_.back()->quit();
}

void QtUi::run_modal(Window& w) {
    if (w.is_closed()) return;
    w.setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(&w, &Window::closed, &loop, &QEventLoop::quit);
    loop.exec();
}

void QtUi::window_opened(const Window& w) { trace_.line("open", {w.name()}); }

void QtUi::window_closed(const std::string& name) { trace_.line("close", {name}); }

void QtUi::preview(const Report& r) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(r.orientation);
    QPrintPreviewDialog dialog(&printer);
    dialog.setWindowTitle(q(r.name));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [this, &r](QPrinter* p) {
        guarded(*this, [&] { r.paint(*p); });
    });
    trace_.line("open", {"preview " + r.name});
    dialog.exec();
    trace_.line("close", {"preview " + r.name});
}

}  // namespace platform

namespace platform {

bool QtUi::print(const Report& r) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(r.orientation);
    QPrintDialog dialog(&printer);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    trace_.line("dialog", {"printer", chosen ? printer.printerName().toStdString() : "cancel"});
    if (chosen) r.paint(printer);
    return chosen;
}

}  // namespace platform
