/*
 * Gives a window the program's fixed frame and backdrop, and places it over another visible window
 * or over the primary screen.
 */
#include "WindowFrame.h"

#include "Pictures.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

namespace velmotra {

void FrameWindow(QWidget* window, const QString& caption, int width, int height, Backdrop backdrop) {
    window->setWindowTitle(caption);
    window->setFixedSize(width, height);
    // Only the Qt::Window bit of the old flags is kept, and listing the title items leaves no
    // minimise or maximise box.
    window->setWindowFlags((window->windowFlags() & Qt::Window) | Qt::MSWindowsFixedSizeDialogHint |
                           Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint);
    if (backdrop != Backdrop::None) {
        QPalette palette = window->palette();
        palette.setBrush(QPalette::Window,
                         QBrush(Background(QSize(width, height), backdrop == Backdrop::WithCar)));
        window->setPalette(palette);
        // Without auto-fill, the palette's Window brush is not painted behind the widget.
        window->setAutoFillBackground(true);
    }
}

void CentreOn(QWidget* window, const QWidget* over) {
    QRect area;
    if (over && over->isVisible())
        area = over->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // The area is invalid when the other window is hidden or absent and there is no primary
    // screen, and the window then stays where it is.
    if (!area.isValid()) return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    window->move(frame.topLeft());
}

} // namespace velmotra
