#include "Look.h"

#include "Scale.h"

#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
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

QToolButton* ToolButton(const QString& text, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Arial(8, true));
    return button;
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
