#pragma once

#include <QString>

class QWidget;

namespace velmotra {

enum class Backdrop { None, Plain, WithCar };

// A window as the program's windows are: a caption, a fixed client size, only the system menu and the
// close box, and the program's background picture.
void FrameWindow(QWidget* window, const QString& caption, int width, int height,
                 Backdrop backdrop = Backdrop::Plain);

// Centres a window on another one, or on the screen when there is none.
void CentreOn(QWidget* window, const QWidget* over);

} // namespace velmotra
