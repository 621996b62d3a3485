#include "Look.h"

#include "Scale.h"

#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace velmotra {

QString Css(const QColor& colour) {
    return colour.name(QColor::HexRgb);
}

QFont Arial(int designPoints, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(Scaled(designPoints));
    font.setBold(bold);
    return font;
}

void PaintGrey(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, WindowGrey);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void StyleTabs(QTabWidget* pages) {
    constexpr int TabWidth = 145;
    QTabBar* tabs = pages->tabBar();
    tabs->setFont(Arial(8));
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

} // namespace velmotra
