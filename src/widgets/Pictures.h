#pragma once

#include <QPixmap>

namespace velmotra {

// The program's own pictures, painted rather than loaded: backgrounds for the windows, the "found" and
// "not found" marks of the detection rows, and the program's icon.
// withCar: a faint car in the lower right corner, where no controls stand.
QPixmap Background(const QSize& size, bool withCar = true);
QPixmap FoundMark(int size = 16);
QPixmap NotFoundMark(int size = 16);
QPixmap ProgramIcon(int size = 64);

} // namespace velmotra
