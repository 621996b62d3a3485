/*
 * Paints the program's pictures with QPainter rather than loading image files: a brushed gradient
 * background with an optional faint car, round found and not-found marks, and a tachometer icon.
 * Each public function makes its own pixmap and painter. The two marks share one helper that
 * differs only in its colours and in drawing a tick or a cross. The car is a path in a 100 by 36
 * design box, which Background scales to the picture's width.
 */
#include "Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace velmotra {

namespace {

// A side view of a hatchback, in a 100 × 36 box.
QPainterPath CarOutline() {
    QPainterPath body;
    body.moveTo(3, 27);
    body.lineTo(3, 21);
    body.cubicTo(5, 17, 13, 16, 22, 15);
    body.cubicTo(30, 8, 38, 4, 52, 4);
    body.cubicTo(64, 4, 72, 8, 80, 15);
    body.cubicTo(90, 16, 96, 18, 97, 22);
    body.lineTo(97, 27);
    body.closeSubpath();
    // Wheel arches cut a little wider than the wheels, so a thin gap shows round each tyre.
    QPainterPath arches;
    arches.addEllipse(QPointF(24, 27), 8.5, 8.5);
    arches.addEllipse(QPointF(77, 27), 8.5, 8.5);
    QPainterPath wheels;
    wheels.addEllipse(QPointF(24, 27), 6.5, 6.5);
    wheels.addEllipse(QPointF(77, 27), 6.5, 6.5);
    // The arches are cut from the body first and the smaller wheels added back, leaving a ring 2
    // units wide between tyre and arch.
    return body.subtracted(arches).united(wheels);
}

QPixmap Mark(int size, const QColor& light, const QColor& dark, bool found) {
    QPixmap pixmap(size, size);
    // Cleared to transparent so that only the round mark shows; a fresh QPixmap's contents are
    // undefined.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The light centre sits up and to the left of the middle, so the ball looks lit from the upper
    // left.
    QRadialGradient fill(size * 0.35, size * 0.3, size * 0.8);
    fill.setColorAt(0, light);
    fill.setColorAt(1, dark);
    p.setBrush(fill);
    p.setPen(QPen(dark.darker(130), size / 16.0));
    // Inset by half a pixel so the outline's pen is not clipped at the pixmap's edge.
    p.drawEllipse(QRectF(0.5, 0.5, size - 1.0, size - 1.0));
    QPen stroke(Qt::white, size / 7.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(stroke);
    const double s = size;
    if (found) {
        // The tick's points scale with the size; on a 16-pixel mark it runs from (4.3, 8.3) down
        // to (7.0, 11.0) and up to (11.8, 5.4).
        p.drawPolyline(QPolygonF({{s * 0.27, s * 0.52}, {s * 0.44, s * 0.69}, {s * 0.74, s * 0.34}}));
    } else {
        p.drawLine(QPointF(s * 0.32, s * 0.32), QPointF(s * 0.68, s * 0.68));
        p.drawLine(QPointF(s * 0.68, s * 0.32), QPointF(s * 0.32, s * 0.68));
    }
    return pixmap;
}

} // namespace

QPixmap Background(const QSize& size, bool withCar) {
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0xF2, 0xF4, 0xF7));
    sky.setColorAt(1, QColor(0xC9, 0xD2, 0xDC));
    p.fillRect(pixmap.rect(), sky);

    // Fine diagonal brushing, as on a dashboard's trim.
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    // Starting at minus the height lets the 45-degree lines, 6 pixels apart, also cover the left
    // corner; each runs from the bottom edge to the top.
    for (int x = -size.height(); x < size.width(); x += 6)
        p.drawLine(x, size.height(), x + size.height(), 0);

    if (!withCar) return pixmap;
    // A faint car in the lower right corner, and the road under it.
    const double scale = size.width() * 0.42 / 100.0;
    p.save();
    // The car starts at 56% of the width, so its box ends at 98%. The bottom of its 36-unit box
    // sits on the road line, 6% of the height above the picture's bottom.
    p.translate(size.width() * 0.56, size.height() - 36 * scale - size.height() * 0.06);
    p.scale(scale, scale);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2B, 0x3A, 0x4A, 22));
    p.drawPath(CarOutline());
    p.restore();
    p.fillRect(QRectF(0, size.height() - size.height() * 0.06, size.width(), 2),
               QColor(0x2B, 0x3A, 0x4A, 30));
    return pixmap;
}

QPixmap FoundMark(int size) {
    return Mark(size, QColor(0x8B, 0xE0, 0x7A), QColor(0x1E, 0x8E, 0x2F), true);
}

QPixmap NotFoundMark(int size) {
    return Mark(size, QColor(0xFF, 0x8A, 0x80), QColor(0xC6, 0x28, 0x28), false);
}

QPixmap ProgramIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by 6% on each side so the rim's pen stays inside the pixmap.
    const QRectF dial(size * 0.06, size * 0.06, size * 0.88, size * 0.88);
    QRadialGradient face(dial.center(), size * 0.5);
    face.setColorAt(0, QColor(0x3A, 0x4B, 0x5E));
    face.setColorAt(1, QColor(0x15, 0x1E, 0x29));
    p.setBrush(face);
    p.setPen(QPen(QColor(0xB8, 0xC4, 0xD0), size / 20.0));
    p.drawEllipse(dial);
    // Scale marks of a tachometer, and its needle.
    p.translate(dial.center());
    // Nine marks 33.75 degrees apart sweep 270 degrees, from -135 to +135 about upright; the last
    // two are red.
    for (int i = 0; i <= 8; ++i) {
        p.save();
        p.rotate(-135 + i * 270.0 / 8);
        p.setPen(QPen(i >= 7 ? QColor(0xE5, 0x39, 0x35) : QColor(0xE0, 0xE6, 0xEC), size / 28.0));
        p.drawLine(QPointF(0, -size * 0.36), QPointF(0, -size * 0.28));
        p.restore();
    }
    // The needle rests 35 degrees right of upright, with a short tail past the centre.
    p.rotate(35);
    p.setPen(QPen(QColor(0xFF, 0xA0, 0x00), size / 18.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, size * 0.06), QPointF(0, -size * 0.3));
    p.setBrush(QColor(0xE0, 0xE6, 0xEC));
    p.setPen(Qt::NoPen);
    // The hub is drawn last, over the needle's base.
    p.drawEllipse(QPointF(0, 0), size * 0.06, size * 0.06);
    return pixmap;
}

} // namespace velmotra
