#pragma once

#include <QString>

class QFileDialog;
class QWidget;

namespace velmotra {

class Notifier;

// "Сохранить лог": refused while a diagnosis runs; otherwise the unit's log is copied to a file the user
// chooses in the "Запись лога" dialog, which opens in the log's own folder with the log's name proposed and
// asks before it overwrites one. Returns the path written, or nothing; a copy that fails is reported.
QString SaveLog(QWidget* parent, Notifier& notifier, bool running, const QString& logPath);

// The save dialog as SaveLog shows it, for the log at logPath.
void SetUpLogDialog(QFileDialog& dialog, const QString& logPath);

// The copy itself. Saving the log onto itself changes nothing and succeeds; an existing target is replaced
// only once the new copy is complete, so a failed copy leaves it as it was.
bool CopyLog(const QString& logPath, const QString& target);

} // namespace velmotra
