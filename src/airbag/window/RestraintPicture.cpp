/*
 * Builds and draws the restraint status picture. The constructor places the four component labels,
 * the eight red bars and two notices at fixed design-unit boxes scaled for the screen. It leaves
 * all labels disabled and all bars hidden. Show then copies a StatusPicture onto them, by the same
 * Restraint and Bar indices. paintEvent draws only the car outline, seats and leader lines behind
 * them.
 */
#include "RestraintPicture.h"

#include "widgets/Look.h"
#include "widgets/Scale.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace velmotra {

namespace {

// The widget is fixed at 420 by 230 design units; every box below lies within it.
constexpr int Width = 420;
constexpr int Height = 230;

// One component label: which Restraint it stands for, its caption, and where it goes.
struct Place {
    Restraint Of;
    const char* Caption;
    QRect Box; // design units
};

// Label3, Label5, Label4, Label6: the driver's side on the left as the car is seen from above, nose up.
const Place Places[] = {
    {Restraint::DriverAirbag, "Подушка безопасности водителя", {10, 40, 150, 32}},
    {Restraint::DriverBelt, "Ремень безопасности водителя", {10, 120, 150, 32}},
    {Restraint::PassengerAirbag, "Подушка безопасности пассажира", {260, 40, 150, 32}},
    {Restraint::PassengerBelt, "Ремень безопасности пассажира", {260, 120, 150, 32}},
};

// Shapes 6 and 7 strike out the passenger's airbag, 10 and 14 the passenger's belt pretensioner; 9, 11, 12
// and 13 frame the whole system when it is locked.
struct BarPlace {
    // The slot in bars_ that Show addresses by the Bar's index.
    Bar Of;
    QRect Box;
};
// The strike bars lie across their labels with 2 units to spare each side. For example, Shape6 and
// Shape7 at y 54 and 62 fall inside the passenger airbag label, which spans y 40 to 72. The four
// frame bars are 4 units thick around a 416 by 196 area.
const BarPlace Bars[] = {
    {Bar::Shape6, {258, 54, 154, 4}},   {Bar::Shape7, {258, 62, 154, 4}}, {Bar::Shape10, {258, 134, 154, 4}},
    {Bar::Shape14, {258, 142, 154, 4}}, {Bar::Shape9, {2, 2, 416, 4}},    {Bar::Shape11, {2, 2, 4, 196}},
    {Bar::Shape12, {414, 2, 4, 196}},   {Bar::Shape13, {2, 194, 416, 4}},
};

// Red tints use WarningRed and green tints use AllRightGreen, through EnabledInkStyle.
void Colour(QLabel* label, velmotra::Tint tint) {
    label->setStyleSheet(EnabledInkStyle(tint == Tint::Red ? WarningRed : AllRightGreen));
}

} // namespace

// Labels and notices start disabled and bars hidden, so nothing shows as active before the first
// Show.
RestraintPicture::RestraintPicture(QWidget* parent) : QWidget(parent) {
    setFixedSize(Scaled(Width), Scaled(Height));
    for (const auto& place : Places) {
        auto* label = new QLabel(QString::fromUtf8(place.Caption), this);
        label->setObjectName(QString::fromUtf8(place.Caption));
        label->setGeometry(ScaledRect(place.Box));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        label->setEnabled(false);
        labels_[static_cast<std::size_t>(place.Of)] = label;
    }
    for (const auto& place : Bars) {
        auto* bar = new QFrame(this);
        bar->setGeometry(ScaledRect(place.Box));
        bar->setStyleSheet(WarningBarStyle());
        bar->hide();
        bars_[static_cast<std::size_t>(place.Of)] = bar;
    }
    locked_ = new QLabel(QStringLiteral("Система заблокирована\r\n(СНПБ полностью выключена) "), this);
    locked_->setGeometry(ScaledRect({10, 200, 200, 30}));
    passenger_ = new QLabel(QStringLiteral("ПБ пассажира отключена"), this);
    passenger_->setGeometry(ScaledRect({260, 200, 150, 30}));
    for (QLabel* notice : {locked_, passenger_}) {
        notice->setStyleSheet(WarningStyle());
        notice->setEnabled(false);
    }
}

// Index i of labels_ and bars_ matches the same index of Components and Bars, as the constructor
// filled them by enum value.
void RestraintPicture::Show(const StatusPicture& picture) {
    for (std::size_t i = 0; i < RestraintCount; ++i) {
        labels_[i]->setEnabled(picture.Components[i].Enabled);
        Colour(labels_[i], picture.Components[i].Colour);
    }
    for (std::size_t i = 0; i < BarCount; ++i)
        bars_[i]->setVisible(picture.Bars[i]);
    locked_->setEnabled(picture.LockedLabel);
    passenger_->setEnabled(picture.PassengerOffLabel);
}

void RestraintPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The body, nose up, between the two columns of labels.
    const QRectF body(Scaled(170), Scaled(10), Scaled(80), Scaled(180));
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 2));
    p.setBrush(QColor(0xE8, 0xE8, 0xE8));
    // The body spans x 170 to 250 and y 10 to 190 in design units, between the left labels ending
    // at 160 and the right labels starting at 260.
    p.drawRoundedRect(body, Scaled(24), Scaled(30));
    p.setBrush(QColor(0xA0, 0xB8, 0xD0));
    p.drawRoundedRect(
        QRectF(body.left() + Scaled(8), body.top() + Scaled(30), body.width() - Scaled(16), Scaled(22)), 4,
        4);
    // The two front seats with their airbags ahead of them and the belts across them.
    const qreal seatW = Scaled(26);
    for (const int side : {0, 1}) {
        // Side 0 puts the seat at the body's left plus 8. Side 1 puts it at left plus 8 plus (80 −
        // 16 − 26) = left plus 46. At scale 1 the right seat therefore ends 8 units inside the
        // body's right edge.
        const qreal x = body.left() + Scaled(8) + side * (body.width() - Scaled(16) - seatW);
        p.setBrush(QColor(0x70, 0x70, 0x70));
        p.drawRoundedRect(QRectF(x, body.top() + Scaled(80), seatW, Scaled(36)), 4, 4);
        p.setBrush(QColor(0xF0, 0xF0, 0xF0));
        p.drawEllipse(QRectF(x + 2, body.top() + Scaled(58), seatW - 4, Scaled(16)));
        p.drawLine(QPointF(x, body.top() + Scaled(82)), QPointF(x + seatW, body.top() + Scaled(112)));
    }
    // Leader lines from each label to its component.
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DotLine));
    // Each line starts at a label's inner edge, level with its middle, and ends at the body. The
    // left labels end at x 10 + 150 = 160, and the right ones start at 260. The airbag labels'
    // middles are at y 40 + 16 = 56, and the belt labels' at 120 + 16 = 136.
    p.drawLine(Scaled(160), Scaled(56), Scaled(182), Scaled(76));
    p.drawLine(Scaled(160), Scaled(136), Scaled(182), Scaled(104));
    p.drawLine(Scaled(260), Scaled(56), Scaled(238), Scaled(76));
    p.drawLine(Scaled(260), Scaled(136), Scaled(238), Scaled(104));
}

} // namespace velmotra
