#include "LogSaver.h"

#include "link/Notifier.h"

#include <QFile>
#include <QFileDialog>

namespace velmotra {

QString SaveLog(QWidget* parent, Notifier& notifier, bool running, const QString& logPath) {
    if (running) {
        notifier.Show(MessageKind::Warning, "ВНИМАНИЕ!",
                      " Сохранение лога в режиме диагностики невозможна.\nСначала завершите диагностику.");
        return {};
    }
    QFileDialog dialog(parent, QStringLiteral("Запись лога"), QString(),
                       QStringLiteral("лог-файлы  (*.log)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("log"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString target = dialog.selectedFiles().first();
    return CopyLog(logPath, target) ? target : QString();
}

bool CopyLog(const QString& logPath, const QString& target) {
    if (!QFile::exists(logPath)) return false;
    QFile::remove(target);
    return QFile::copy(logPath, target);
}

} // namespace velmotra
