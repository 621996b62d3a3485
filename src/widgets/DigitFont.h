#pragma once

#include <QFont>
#include <QString>

namespace velmotra {

// The seven-segment face of the digital readouts and of the live tables' value columns: "INI/Crystal.ttf" of
// the program folder when it is there, otherwise the free DSEG7 face, otherwise the system's fixed-pitch
// face. The font files are registered once, on first use, for the rest of the run.
QString DigitFontFamily();
// The program folder whose INI/Crystal.ttf is looked for; until it is given, the current folder. Takes
// effect only before the first use.
void SetDigitFontFolder(const QString& programDir);
QFont DigitFont(int pixelSize);

} // namespace velmotra
