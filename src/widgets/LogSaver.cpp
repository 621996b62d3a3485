#include "LogSaver.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

namespace velmotra {

QString SaveLog(QWidget* parent, bool running, const QString& logPath) {
    if (running) {
        QMessageBox box(
            QMessageBox::Warning, QStringLiteral("ВНИМАНИЕ!"),
            QStringLiteral(
                " Сохранение лога в режиме диагностики невозможна.\nСначала завершите диагностику."),
            QMessageBox::Ok, parent);
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
        return {};
    }
    // The dialog asks before a file is overwritten.
    const QString target = QFileDialog::getSaveFileName(parent, QStringLiteral("Запись лога"), QString(),
                                                        QStringLiteral("лог-файлы  (*.log)"));
    if (target.isEmpty()) return {};
    QFile::remove(target);
    return QFile::copy(logPath, target) ? target : QString();
}

} // namespace velmotra
