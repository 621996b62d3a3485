#pragma once

#include <QString>
#include <QStringList>

namespace velmotra {

// The page the About window's link opens: the README beside the program (the build and the installation put
// it there), else the one in the installed documentation folder, else the source tree's.
QString AboutPage(const QString& programFolder);

// The first of the files that exists; the last one when none does.
QString FirstExisting(const QStringList& candidates);

} // namespace velmotra
