/*
 * Sends messages to the installed sink or, without one, to message boxes. runGuarded feeds the
 * same path: it catches what a handler throws and reports it through showErrorMessage.
 */
#include "app/ui_support.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <exception>
#include <map>

namespace {
MessageSink sink;
// Keyed by message text. The QPointer turns null when its box is deleted on closing, which lets
// the same text be shown again.
std::map<std::string, QPointer<QMessageBox>> openErrors;
} // namespace

void letPendingMessagesRun() {
    QCoreApplication::processEvents();
}

void setMessageSink(MessageSink s) {
    sink = std::move(s);
}

void showModalMessage(const std::string& text) {
    if (sink)
        return sink(MessageKind::Modal, text);
    QMessageBox::information(nullptr, QApplication::applicationName(), QString::fromStdString(text));
}

void showErrorMessage(const std::string& text) {
    if (sink)
        return sink(MessageKind::Error, text);
    auto& box = openErrors[text];
    if (box)
        return;
    box =
        new QMessageBox(QMessageBox::Critical, QApplication::applicationName(), QString::fromStdString(text));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

void runGuarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        showErrorMessage(e.what());
    } catch (...) {
        showErrorMessage("");
    }
}
