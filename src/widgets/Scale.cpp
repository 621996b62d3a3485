/*
 * Converts design sizes, laid out for a 1024-pixel-wide screen, to the primary screen's width.
 */
#include "Scale.h"

#include <QGuiApplication>
#include <QScreen>

namespace velmotra {

float ScaleXFor(int screenWidth) {
    // A width of 0 or less counts as 1024, which means no scaling.
    return 1024.0f / static_cast<float>(screenWidth > 0 ? screenWidth : 1024);
}

float ScaleX() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return ScaleXFor(screen ? screen->geometry().width() : 1024);
}

int Scaled(int designSize) {
    // The cast truncates: 8 / 0.800000012 is 9.99999985, giving 9.
    return static_cast<int>(static_cast<float>(designSize) / ScaleX());
}

QRect ScaledRect(int x, int y, int width, int height) {
    return {Scaled(x), Scaled(y), Scaled(width), Scaled(height)};
}

QRect ScaledRect(const QRect& design) {
    return ScaledRect(design.x(), design.y(), design.width(), design.height());
}

} // namespace velmotra
