/*
 * Turns the core's messages into Qt message boxes run through RunInGui. Errors get the critical
 * icon and any other kind the warning icon, each box owned by the active window.
 */
#include "QtNotifier.h"

#include "GuiThread.h"

#include <QApplication>
#include <QMessageBox>

namespace velmotra {

void QtNotifier::Show(MessageKind kind, const std::string& title, const std::string& text) {
    RunInGui(this, [&] {
        QMessageBox box(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::Warning,
                        QString::fromStdString(title), QString::fromStdString(text), QMessageBox::Ok,
                        QApplication::activeWindow());
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    });
}

} // namespace velmotra
