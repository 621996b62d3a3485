#pragma once

#include <QString>

class QWidget;

namespace velmotra {

class Notifier;

// "Сохранить лог": refused while a diagnosis runs; otherwise the unit's log is copied to a file the user
// chooses in the "Запись лога" dialog, which asks before it overwrites one. Returns the path written, or
// nothing.
QString SaveLog(QWidget* parent, Notifier& notifier, bool running, const QString& logPath);

// The copy itself: an existing target is replaced.
bool CopyLog(const QString& logPath, const QString& target);

} // namespace velmotra
