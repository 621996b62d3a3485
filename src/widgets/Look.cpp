/*
 * Builds the fonts, palettes and style-sheet strings the windows share, from the colours declared
 * alongside them. Font sizes here go through Scaled, so design sizes grow on screens wider than
 * 1024 pixels; SmallPrint and MonoFont are the exceptions. Most style functions only compose
 * strings for callers to apply, and several reuse ReadoutStyle or Css so that each colour is
 * spelled in one place.
 */
#include "Look.h"

#include "DigitFont.h"
#include "Scale.h"

#include <QApplication>

#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

namespace velmotra {

QString Css(const QColor& colour) {
    // HexRgb gives "#rrggbb" without alpha; WindowGrey comes out as #d0d0d0.
    return colour.name(QColor::HexRgb);
}

QFont Arial(int designPoints, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(Scaled(designPoints));
    font.setBold(bold);
    return font;
}

QFont InterfaceFont(int designPoints) {
    // Starts from the application font so its family and style are kept; only the size changes.
    QFont font = QApplication::font();
    font.setPointSize(Scaled(designPoints));
    return font;
}

QFont Bold(QFont font, bool bold) {
    font.setBold(bold);
    return font;
}

QFont LiveValueFont() {
    // The seven-segment face runs wider than the one the column widths were drawn for.
    return Bold(DigitFont(Scaled(16)));
}

QFont ReadoutDigits(int designPoints) {
    QFont digits(DigitFontFamily());
    digits.setPointSize(Scaled(designPoints));
    return digits;
}

// No point size is set, so a fresh QFont's default size applies. The TypeWriter hint lets Qt pick
// a fixed-pitch face where no family of that name exists.
QFont MonoFont() {
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    return mono;
}

void GreyWindowRole(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, WindowGrey);
    widget->setPalette(palette);
}

void PaintGrey(QWidget* widget) {
    GreyWindowRole(widget);
    // The palette alone is not painted; without autoFillBackground the widget leaves its window
    // role unfilled and the parent shows through.
    widget->setAutoFillBackground(true);
}

QToolButton* ToolButton(const QString& text, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setAutoRaise(true);
    // NoFocus keeps a click on the button from taking the keyboard focus away from the field being
    // worked in.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Arial(8, true));
    return button;
}

void StyleTabs(QTabWidget* pages) {
    // In design pixels; on a 1280-pixel screen Scaled turns 145 into 181.
    constexpr int TabWidth = 145;
    QTabBar* tabs = pages->tabBar();
    tabs->setFont(Arial(8));
    // Every tab gets one fixed width, so captions of different lengths do not change the tab
    // sizes.
    tabs->setStyleSheet(
        QStringLiteral("QTabBar::tab { background: %1; color: black; width: %2px; padding: 4px; } "
                       "QTabBar::tab:selected { font-weight: bold; }")
            .arg(Css(WindowGrey))
            .arg(Scaled(TabWidth)));
}

QString CaptionBarStyle() {
    return QStringLiteral("background: %1; color: white; font-weight: bold;").arg(Css(CaptionGrey));
}

QString ReadoutStyle() {
    return QStringLiteral("background: black; color: %1;").arg(Css(ValueLime));
}

QString ReadoutLabelStyle() {
    return QStringLiteral("QLabel { %1 }").arg(ReadoutStyle());
}

QString PaddedReadoutStyle() {
    return ReadoutStyle() + QStringLiteral(" padding: 2px;");
}

QString GreyBackgroundStyle(const QString& className) {
    return QStringLiteral("%1 { background: %2; }").arg(className, Css(WindowGrey));
}

QString GreyScrollAreasStyle() {
    return QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: %1; }")
        .arg(Css(WindowGrey));
}

QString GreyTableStyle() {
    return QStringLiteral("QTableWidget { background: %1; gridline-color: gray; }").arg(Css(WindowGrey));
}

QString DisabledTableInkStyle() {
    return QStringLiteral(" QTableWidget:disabled { color: black; }");
}

QString LampStyle(bool lit, bool alarm) {
    // Off wins over alarm: an unlit lamp is black whatever alarm says.
    return !lit    ? QStringLiteral("QLabel { color: black; }")
           : alarm ? QStringLiteral("QLabel { color: red; }")
                   : QStringLiteral("QLabel { color: green; }");
}

QString WarningStyle() {
    // Because of :enabled, a disabled label falls back to the style's disabled ink instead of red.
    return QStringLiteral("QLabel:enabled { color: %1; font-weight: bold; }").arg(Css(WarningRed));
}

QString EnabledInkStyle(const QColor& colour) {
    return QStringLiteral("QLabel:enabled { color: %1; }").arg(Css(colour));
}

QString WarningBarStyle() {
    return QStringLiteral("background: %1;").arg(Css(WarningRed));
}

QString AboutTitleStyle() {
    return QStringLiteral("color: navy; font-weight: bold;");
}

QString BoldTextStyle() {
    return QStringLiteral("font-weight: bold;");
}

QString NoticeStyle() {
    return QStringLiteral("color: #8A1F11; font-weight: bold;");
}

QString HintBandStyle() {
    return QStringLiteral("background-color: #CCF2CC; border-radius: 3px;");
}

QFont SmallPrint(QFont font) {
    // A fixed 7.5 points that does not go through Scaled, unlike the other sizes here.
    font.setPointSizeF(7.5);
    return font;
}

} // namespace velmotra
