/*
 * Draws the door module and key fob unlit, and puts one lit image over each indicator. Places maps
 * each BodyIndicator to a square in the window's design coordinates and a shape. A static_assert
 * keeps that table in the enum's order, so PlaceOf can index by value. DoorModulePicture paints
 * the whole picture at its origin. Each IndicatorImage is a hidden widget placed on its square
 * that paints only the lit form of its shape. IndicatorPlace gives both the picture and the window
 * the same squares, so lit and unlit forms line up.
 */
#include "DoorModulePicture.h"

#include "widgets/Scale.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <array>

namespace velmotra {

namespace {

enum class Shape { ArrowUp, ArrowDown, ArrowLeft, ArrowRight, Letter, Key, FobButton, Light, Lock, None };

struct Place {
    BodyIndicator Indicator;
    int X;
    int Y;
    int Size;
    Shape Form;
    const char* Letter = "";
};

using enum BodyIndicator;

// The order must follow the enum. block and Image5 share one square, and Image5's None shape draws
// nothing, which gives the lock an invisible, clickable twin for its unlit state.
constexpr Place Places[] = {
    {PLup, 39, 249, 32, Shape::ArrowUp},
    {PLdown, 38, 267, 32, Shape::ArrowDown},
    {PPup, 107, 249, 32, Shape::ArrowUp},
    {PPdown, 106, 267, 32, Shape::ArrowDown},
    {ZLup, 39, 381, 32, Shape::ArrowUp},
    {ZLdown, 38, 399, 32, Shape::ArrowDown},
    {ZPup, 107, 381, 32, Shape::ArrowUp},
    {ZPdown, 106, 399, 32, Shape::ArrowDown},
    {LGlass, 21, 143, 32, Shape::Letter, "L"},
    {RGlass, 127, 142, 32, Shape::Letter, "R"},
    {up, 73, 76, 32, Shape::ArrowUp},
    {down, 72, 116, 32, Shape::ArrowDown},
    {left, 53, 95, 32, Shape::ArrowLeft},
    {right, 93, 95, 32, Shape::ArrowRight},
    {key, 37, 458, 32, Shape::Key},
    {Image1, 209, 393, 32, Shape::FobButton},
    {Image2, 265, 393, 32, Shape::FobButton},
    {Image3, 238, 437, 32, Shape::FobButton},
    {Image4, 269, 361, 16, Shape::Light},
    {block, 107, 457, 32, Shape::Lock},
    {Image5, 107, 457, 32, Shape::None},
};

// For example, Places[3] must be PPdown, whose value is 3, and there must be exactly
// BodyIndicatorCount entries. A place added, removed or moved without the enum fails to build.
constexpr bool InIndicatorOrder() {
    for (std::size_t i = 0; i < std::size(Places); ++i)
        if (static_cast<std::size_t>(Places[i].Indicator) != i) return false;
    return std::size(Places) == BodyIndicatorCount;
}
static_assert(InIndicatorOrder(), "one place per indicator, in the indicators' order");

const Place& PlaceOf(BodyIndicator indicator) {
    return Places[static_cast<std::size_t>(indicator)];
}

const QColor Lit(40, 200, 60);
const QColor Outline(60, 60, 60);
const QColor Face(175, 175, 175);

void Arrow(QPainter& p, const QRectF& box, Shape shape, const QColor& fill) {
    const QPointF c = box.center();
    const double r = box.width() * 0.32;
    QPolygonF triangle;
    switch (shape) {
    case Shape::ArrowUp:
        triangle << QPointF(c.x(), c.y() - r) << QPointF(c.x() + r, c.y() + r * 0.6)
                 << QPointF(c.x() - r, c.y() + r * 0.6);
        break;
    case Shape::ArrowDown:
        triangle << QPointF(c.x(), c.y() + r) << QPointF(c.x() + r, c.y() - r * 0.6)
                 << QPointF(c.x() - r, c.y() - r * 0.6);
        break;
    case Shape::ArrowLeft:
        triangle << QPointF(c.x() - r, c.y()) << QPointF(c.x() + r * 0.6, c.y() - r)
                 << QPointF(c.x() + r * 0.6, c.y() + r);
        break;
    default:
        triangle << QPointF(c.x() + r, c.y()) << QPointF(c.x() - r * 0.6, c.y() - r)
                 << QPointF(c.x() - r * 0.6, c.y() + r);
        break;
    }
    p.setPen(QPen(Outline, 1));
    p.setBrush(fill);
    p.drawPolygon(triangle);
}

// The ring, shaft and single bit scale with the box width. For the key's 28-pixel inset box, the
// ring of radius 3.92 is centred 8.96 from the left, and the shaft runs from 12.88 to 22.96.
void KeyGlyph(QPainter& p, const QRectF& box, const QColor& colour) {
    p.setPen(QPen(colour, 2.5));
    p.setBrush(Qt::NoBrush);
    const double s = box.width();
    p.drawEllipse(QPointF(box.left() + s * 0.32, box.center().y()), s * 0.14, s * 0.14);
    const double y = box.center().y();
    p.drawLine(QPointF(box.left() + s * 0.46, y), QPointF(box.left() + s * 0.82, y));
    p.drawLine(QPointF(box.left() + s * 0.72, y), QPointF(box.left() + s * 0.72, y + s * 0.14));
}

void LockGlyph(QPainter& p, const QRectF& box, const QColor& colour) {
    const double s = box.width();
    p.setPen(QPen(colour, 2));
    p.setBrush(Qt::NoBrush);
    // Qt gives arc angles in sixteenths of a degree, so 0 to 180*16 draws the ellipse's top half:
    // the shackle above the filled body.
    p.drawArc(QRectF(box.left() + s * 0.35, box.top() + s * 0.2, s * 0.3, s * 0.36), 0, 180 * 16);
    p.setBrush(colour);
    p.drawRect(QRectF(box.left() + s * 0.3, box.top() + s * 0.42, s * 0.4, s * 0.34));
}

// Shrinks a rectangle by the same amount on every side; a 32-pixel square inset by 5 becomes 22
// wide.
QRectF Inset(const QRect& r, double by) {
    return QRectF(r).adjusted(by, by, -by, -by);
}

} // namespace

// Returns a Size by Size square at the place's design coordinates, unscaled; TEPLux scales it with
// ScaledRect.
QRect IndicatorPlace(BodyIndicator indicator) {
    const Place& place = PlaceOf(indicator);
    return QRect(place.X, place.Y, place.Size, place.Size);
}

DoorModulePicture::DoorModulePicture(QWidget* parent, QPoint origin) : QWidget(parent), origin_(origin) {
    // The picture lets clicks through; only the lock images above it take them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DoorModulePicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double scale = 1.0 / ScaleX();
    // The scale comes before the translation, so origin_ is subtracted in design units: with the
    // origin at (18, 47), PLup's corner (39, 249) lands at (21, 202) in this widget.
    p.scale(scale, scale);
    // Everything below in the window's design coordinates.
    p.translate(-origin_);

    // The module's housing.
    p.setPen(QPen(Outline, 2));
    p.setBrush(QColor(205, 205, 205));
    p.drawRoundedRect(QRectF(22, 62, 150, 434), 18, 18);
    p.setFont(QFont(QStringLiteral("Sans"), 7, QFont::Bold));
    p.setPen(Outline);
    p.drawText(QRectF(22, 66, 150, 12), Qt::AlignCenter, QStringLiteral("МДВ"));

    // The mirror joystick with its four arrows and the selectors L and R.
    p.setPen(QPen(Outline, 1.5));
    p.setBrush(Face);
    p.drawEllipse(QPointF(89, 111), 38, 38);
    p.setBrush(QColor(150, 150, 150));
    p.drawEllipse(QPointF(89, 111), 9, 9);
    // The arrows are drawn unlit on their indicator squares, so the lit images lie exactly over
    // them.
    for (const auto indicator : {up, down, left, right}) {
        const Place& place = PlaceOf(indicator);
        Arrow(p, IndicatorPlace(indicator), place.Form, QColor(235, 235, 235));
    }
    for (const auto indicator : {LGlass, RGlass}) {
        const QRectF box = Inset(IndicatorPlace(indicator), 5);
        p.setPen(QPen(Outline, 1.5));
        p.setBrush(Face);
        p.drawEllipse(box);
        p.setFont(QFont(QStringLiteral("Sans"), 10, QFont::Bold));
        p.drawText(box, Qt::AlignCenter, QString::fromLatin1(PlaceOf(indicator).Letter));
    }

    // The window switches: one rocker per door, up above and down below.
    const struct {
        BodyIndicator Up;
        const char* Caption;
    } rockers[] = {{PLup, "ПЛ"}, {PPup, "ПП"}, {ZLup, "ЗЛ"}, {ZPup, "ЗП"}};
    for (const auto& rocker : rockers) {
        const QRect top = IndicatorPlace(rocker.Up);
        // Each rocker's 28 by 46 body starts 2 inside the up square and covers the down square
        // too, which lies 18 lower. The arrows sit 2 above and 20 below the up square's top, and
        // the caption sits 16 above it.
        const QRectF body(top.left() + 2, top.top() + 2, 28, 46);
        p.setPen(QPen(Outline, 1.5));
        p.setBrush(Face);
        p.drawRoundedRect(body, 6, 6);
        p.drawLine(QPointF(body.left() + 3, body.center().y()), QPointF(body.right() - 3, body.center().y()));
        Arrow(p, QRect(top.left(), top.top() - 2, 32, 32), Shape::ArrowUp, QColor(235, 235, 235));
        Arrow(p, QRect(top.left(), top.top() + 20, 32, 32), Shape::ArrowDown, QColor(235, 235, 235));
        p.setFont(QFont(QStringLiteral("Sans"), 7));
        p.setPen(Outline);
        p.drawText(QRectF(top.left() - 4, top.top() - 16, 40, 12), Qt::AlignCenter,
                   QString::fromUtf8(rocker.Caption));
    }

    // The key button and the window-lock button.
    for (const auto indicator : {key, block}) {
        const QRectF box = Inset(IndicatorPlace(indicator), 2);
        p.setPen(QPen(Outline, 1.5));
        p.setBrush(Face);
        p.drawRoundedRect(box, 5, 5);
        if (indicator == key)
            KeyGlyph(p, box, Outline);
        else
            LockGlyph(p, box, Outline);
    }

    // The key fob: its light and its lock, unlock and boot buttons.
    p.setPen(QPen(Outline, 2));
    p.setBrush(QColor(70, 70, 75));
    QPainterPath fob;
    fob.addRoundedRect(QRectF(198, 345, 108, 140), 30, 30);
    p.drawPath(fob);
    p.setBrush(QColor(110, 30, 30));
    // The fob's unlit light fills Image4's square, inset by 3.
    p.drawEllipse(Inset(IndicatorPlace(Image4), 3));
    const struct {
        BodyIndicator Button;
        const char* Caption;
    } buttons[] = {{Image1, "закр"}, {Image2, "откр"}, {Image3, "багаж"}};
    for (const auto& button : buttons) {
        const QRectF box = Inset(IndicatorPlace(button.Button), 4);
        p.setPen(QPen(QColor(30, 30, 30), 1.5));
        p.setBrush(QColor(130, 130, 135));
        p.drawEllipse(box);
        p.setPen(QColor(235, 235, 235));
        p.setFont(QFont(QStringLiteral("Sans"), 6));
        p.drawText(box, Qt::AlignCenter, QString::fromUtf8(button.Caption));
    }
}

IndicatorImage::IndicatorImage(QWidget* parent, BodyIndicator indicator)
    : QWidget(parent), indicator_(indicator) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Only the lock's two images take clicks, with a pointing cursor; the others let clicks
    // through to what lies beneath. Every image starts hidden until it is shown.
    const bool lock = indicator == block || indicator == Image5;
    if (lock)
        setCursor(Qt::PointingHandCursor);
    else
        setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void IndicatorImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double scale = 1.0 / ScaleX();
    p.scale(scale, scale);
    const Place& place = PlaceOf(indicator_);
    // The widget itself is placed on the indicator's square, so it draws from its own corner and
    // only Size matters here.
    const QRect box(0, 0, place.Size, place.Size);
    switch (place.Form) {
    case Shape::ArrowUp:
    case Shape::ArrowDown:
    case Shape::ArrowLeft:
    case Shape::ArrowRight:
        Arrow(p, box, place.Form, Lit);
        break;
    case Shape::Letter:
        p.setPen(QPen(Outline, 1.5));
        p.setBrush(Lit);
        p.drawEllipse(Inset(box, 5));
        p.setPen(Qt::white);
        p.setFont(QFont(QStringLiteral("Sans"), 10, QFont::Bold));
        p.drawText(Inset(box, 5), Qt::AlignCenter, QString::fromLatin1(place.Letter));
        break;
    case Shape::Key:
        p.setPen(QPen(Outline, 1.5));
        p.setBrush(Lit);
        p.drawRoundedRect(Inset(box, 2), 5, 5);
        KeyGlyph(p, Inset(box, 2), Qt::white);
        break;
    case Shape::FobButton:
        p.setPen(QPen(QColor(20, 90, 20), 1.5));
        p.setBrush(Lit);
        p.drawEllipse(Inset(box, 4));
        break;
    case Shape::Light:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 40, 30));
        p.drawEllipse(Inset(box, 1));
        break;
    case Shape::Lock:
        p.setPen(QPen(Outline, 1.5));
        p.setBrush(QColor(250, 220, 40));
        p.drawRoundedRect(Inset(box, 2), 5, 5);
        LockGlyph(p, Inset(box, 2), Outline);
        break;
    // Image5 draws nothing, so the picture's unlit lock shows through while the image still takes
    // the click.
    case Shape::None:
        break;
    }
}

void IndicatorImage::mousePressEvent(QMouseEvent* event) {
    // Only a left-button press calls Pressed, and only when a callback is set.
    if (Pressed && event->button() == Qt::LeftButton) Pressed();
}

} // namespace velmotra
