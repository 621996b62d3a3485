#pragma once

#include <QString>

class QWidget;

namespace velmotra {

// A window as the program's windows are: a caption, a fixed client size, only the system menu and the
// close box, and optionally the program's background picture.
void FrameWindow(QWidget* window, const QString& caption, int width, int height, bool background = true);

// Centres a window on another one, or on the screen when there is none.
void CentreOn(QWidget* window, const QWidget* over);

} // namespace velmotra
