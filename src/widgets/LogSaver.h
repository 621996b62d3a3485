#pragma once

#include <QString>

class QWidget;

namespace velmotra {

// "Сохранить лог": refused while a diagnosis runs; otherwise the unit's log is copied to a file the user
// chooses. Returns the path written, or nothing.
QString SaveLog(QWidget* parent, bool running, const QString& logPath);

} // namespace velmotra
