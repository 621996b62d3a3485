#pragma once

#include <QFont>
#include <QString>

namespace velmotra {

// The seven-segment face of the digital readouts and of the live tables' value columns: "INI/Crystal.ttf"
// (relative to the current folder) when it is there, otherwise the free DSEG7 face, otherwise the system's
// fixed-pitch face. The font files are registered once, on first use, for the rest of the run.
QString DigitFontFamily();
QFont DigitFont(int pixelSize);

} // namespace velmotra
