/*
 * Animates a window's geometry between a 1×1 rectangle at its centre and its full bounds. ZoomOpen
 * starts the animation and returns at once. ZoomClose blocks in a local event loop until the
 * animation has finished.
 */
#include "CaptionZoom.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QWidget>

namespace velmotra {

namespace {

constexpr int ZoomMs = 160;

bool Animated() {
    return QGuiApplication::platformName() != QLatin1String("offscreen");
}

// Runs the frame from one rectangle to another; the window's fixed size is lifted meanwhile.
QPropertyAnimation* Animate(QWidget* window, const QRect& from, const QRect& to) {
    // The size limits and geometry are saved so the finished handler can put them back. The limits
    // are lifted so the window can shrink to 1×1.
    const QSize min = window->minimumSize();
    const QSize max = window->maximumSize();
    const QRect bounds = window->geometry();
    window->setMinimumSize(1, 1);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    auto* animation = new QPropertyAnimation(window, "geometry", window);
    animation->setDuration(ZoomMs);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    // After the last frame, this restores the saved limits and the geometry the window had before
    // the animation.
    QObject::connect(animation, &QPropertyAnimation::finished, window, [window, min, max, bounds] {
        window->setMinimumSize(min);
        window->setMaximumSize(max);
        window->setGeometry(bounds);
    });
    // The animation deletes itself when it stops, so the returned pointer is good only until then.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}

} // namespace

void ZoomOpen(QWidget* window) {
    if (!Animated()) return;
    const QRect bounds = window->geometry();
    Animate(window, QRect(bounds.center(), QSize(1, 1)), bounds);
}

void ZoomClose(QWidget* window) {
    if (!Animated() || !window->isVisible()) return;
    const QRect bounds = window->geometry();
    QEventLoop loop;
    QObject::connect(Animate(window, bounds, QRect(bounds.center(), QSize(1, 1))),
                     &QPropertyAnimation::finished, &loop, &QEventLoop::quit);
    // User input is held back while waiting, so nothing reaches the window during the animation.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace velmotra
