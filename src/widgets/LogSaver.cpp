/*
 * Lets the user save the unit's log to a file of their choice. SaveLog refuses while a diagnosis
 * runs, shows the dialog that SetUpLogDialog prepares, and passes the chosen path to CopyLog.
 * CopyLog streams the log through a QSaveFile. A cancelled dialog returns an empty path without a
 * message; only a failed copy is reported through the notifier.
 */
#include "LogSaver.h"

#include "link/Notifier.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

namespace velmotra {

QString SaveLog(QWidget* parent, Notifier& notifier, bool running, const QString& logPath) {
    // Checked before the dialog opens, so the user is never asked for a name that cannot be used.
    if (running) {
        notifier.Show(MessageKind::Warning, "ВНИМАНИЕ!",
                      " Сохранение лога в режиме диагностики невозможна.\nСначала завершите диагностику.");
        return {};
    }
    QFileDialog dialog(parent);
    SetUpLogDialog(dialog, logPath);
    // A rejected dialog and an empty selection both count as a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString target = dialog.selectedFiles().first();
    if (CopyLog(logPath, target)) return target;
    notifier.Show(MessageKind::Error, "ОШИБКА",
                  "Не удалось записать лог в файл\n" + QDir::toNativeSeparators(target).toStdString());
    return {};
}

void SetUpLogDialog(QFileDialog& dialog, const QString& logPath) {
    const QFileInfo log(logPath);
    dialog.setWindowTitle(QStringLiteral("Запись лога"));
    dialog.setNameFilter(QStringLiteral("лог-файлы  (*.log)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("log"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDirectory(log.absolutePath());
    dialog.selectFile(log.fileName());
}

bool CopyLog(const QString& logPath, const QString& target) {
    const QFileInfo from(logPath);
    const QFileInfo to(target);
    if (!from.isFile()) return false;
    // The same file under another spelling (a link, "..") too: writing it over itself would gain nothing.
    if (to.exists() && from.canonicalFilePath() == to.canonicalFilePath()) return true;
    QFile source(logPath);
    if (!source.open(QIODevice::ReadOnly)) return false;
    // Written beside the target under another name and renamed over it only when complete.
    QSaveFile copy(target);
    if (!copy.open(QIODevice::WriteOnly)) return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 read = source.read(buffer, sizeof buffer);
        // On a read error the temporary file is dropped; after cancelWriting, commit returns
        // false, so the caller sees a failure.
        if (read < 0) {
            copy.cancelWriting();
            break;
        }
        if (read == 0) break;
        if (copy.write(buffer, read) != read) {
            copy.cancelWriting();
            break;
        }
    }
    // commit renames the finished temporary file over the target. It fails after cancelWriting or
    // a write error, and the existing target is then left untouched.
    return copy.commit();
}

} // namespace velmotra
