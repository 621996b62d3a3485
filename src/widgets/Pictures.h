#pragma once

#include <QPixmap>

namespace velmotra {

// The program's own pictures, painted rather than loaded: backgrounds for the windows, the "found" and
// "not found" marks of the detection rows, and the program's icon.
QPixmap Background(const QSize& size);
QPixmap FoundMark(int size = 16);
QPixmap NotFoundMark(int size = 16);
QPixmap ProgramIcon(int size = 64);

} // namespace velmotra
