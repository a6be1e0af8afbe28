#pragma once
// What a person at the real screen does with the boxes and file dialogs
// that a handler shows: each is answered with its default button soon after
// it shows (a question with Yes when told so, a file dialog with the next
// path given, else cancelled), and the texts of the boxes are kept in their
// order.
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

class QtAnswers {
public:
    QtAnswers() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start();
    }
    void choose_next(std::filesystem::path p) { paths_.push_back(std::move(p)); }
    // The next box that asks Yes or No is answered Yes, not its default.
    void yes_next() { ++yes_; }
    const std::vector<std::string>& boxes() const { return boxes_; }
    void clear() { boxes_.clear(); }

private:
    void answer() {
        QWidget* w = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            boxes_.push_back(box->text().toStdString());
            if (QAbstractButton* yes = box->button(QMessageBox::Yes); yes && yes_ > 0) {
                --yes_;
                return yes->click();
            }
            QAbstractButton* b = box->defaultButton();
            (b ? b : box->button(QMessageBox::Ok))->click();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
            if (paths_.empty()) return dialog->reject();
            // Typed into its name box, as a person does: a box that has the
            // focus does not take a selection.
            const QString path = QString::fromStdString(paths_.front().string());
            dialog->selectFile(path);
            if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) name->setText(path);
            paths_.pop_front();
            static_cast<QDialog*>(dialog)->accept();  // as the dialog's own button does
        }
    }

    QTimer timer_;
    std::vector<std::string> boxes_;
    std::deque<std::filesystem::path> paths_;
    int yes_ = 0;
};
