// The status panels: each as wide as its longest text while the bar has room, the whole text always in the
// tool-tip.

#include "widgets/StatusPanels.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStatusBar>

#include <gtest/gtest.h>

using namespace velmotra;

namespace {

// A bar of the engine window's panels, shown at `width` pixels.
struct Bar {
    QStatusBar Widget;
    StatusPanels Panels{&Widget, {200, 200, 500, 50, 300}};
    explicit Bar(int width) {
        Widget.resize(width, 24);
        Widget.show();
    }
    // The bar's layout applied, as the next pass of the event loop does.
    void Settle() { QCoreApplication::processEvents(); }
    int Used() const {
        int sum = 0;
        for (int panel = 0; panel < 5; ++panel)
            sum += Panels.Panel(panel)->width();
        return sum;
    }
    bool Whole(int panel) const { return Panels.Panel(panel)->text() == Panels.Text(panel); }
};

const QString Interval = QStringLiteral("Интервал: 100мс");
const QString Port = QStringLiteral(" Открыт порт Виртуальный автомобиль");
const QString Reason = QStringLiteral("Условия не позволяют выполнить запрос: блок занят другой работой");

TEST(StatusPanels, EveryTextFitsWhereTheBarHasRoom) {
    Bar bar(1600);
    const QString texts[] = {Port, QStringLiteral("Связь с ЭБУ восстановлена"), Reason, Interval,
                             QStringLiteral("Запись CSV: ECU-20240101-120000.csv")};
    for (int panel = 0; panel < 5; ++panel)
        bar.Panels.Set(panel, texts[panel]);
    bar.Settle();
    for (int panel = 0; panel < 5; ++panel) {
        EXPECT_TRUE(bar.Whole(panel)) << panel << ": " << bar.Panels.Panel(panel)->text().toStdString();
        EXPECT_GE(bar.Panels.Panel(panel)->width(), bar.Panels.WidthFor(panel, texts[panel])) << panel;
        EXPECT_EQ(bar.Panels.Panel(panel)->toolTip(), texts[panel]);
    }
    // A panel keeps at least its own width, and a shorter text later does not make it shrink.
    EXPECT_EQ(bar.Panels.Panel(1)->width(), 200);
    const int interval = bar.Panels.Panel(3)->width();
    EXPECT_GT(interval, 50);
    bar.Panels.Set(3, QStringLiteral("Интервал: 5мс"));
    bar.Settle();
    EXPECT_EQ(bar.Panels.Panel(3)->width(), interval);
}

TEST(StatusPanels, RoomIsMadeBeforeTheTextComes) {
    Bar bar(1600);
    bar.Panels.Reserve(3, Interval);
    bar.Settle();
    EXPECT_GE(bar.Panels.Panel(3)->width(), bar.Panels.WidthFor(3, Interval));
    const int width = bar.Panels.Panel(3)->width();
    bar.Panels.Set(3, Interval);
    EXPECT_EQ(bar.Panels.Panel(3)->width(), width);
    EXPECT_TRUE(bar.Whole(3));
}

TEST(StatusPanels, ANarrowBarCutsTheWidestPanelsAndKeepsTheWholeTextsAsToolTips) {
    Bar bar(700);
    bar.Panels.Set(0, Port);
    bar.Panels.Set(2, Reason);
    bar.Panels.Set(3, Interval);
    bar.Settle();
    EXPECT_LE(bar.Used(), 700);
    EXPECT_TRUE(bar.Whole(3)) << "a narrow panel keeps its text whole";
    EXPECT_FALSE(bar.Whole(2));
    EXPECT_TRUE(bar.Panels.Panel(2)->text().contains(QChar(0x2026)));
    EXPECT_EQ(bar.Panels.Panel(2)->toolTip(), Reason);
    EXPECT_EQ(bar.Panels.Text(2), Reason);

    // Given the room, every text shows whole again.
    bar.Widget.resize(1600, 24);
    bar.Settle();
    for (const int panel : {0, 2, 3})
        EXPECT_TRUE(bar.Whole(panel)) << panel;
}

TEST(StatusPanels, PanelsOutsideTheBarAreIgnored) {
    Bar bar(800);
    bar.Panels.Set(5, Port);
    bar.Panels.Set(-1, Port);
    bar.Panels.Reserve(7, Port);
    EXPECT_EQ(bar.Panels.Text(5), QString());
    EXPECT_EQ(bar.Panels.Panel(5), nullptr);
}

} // namespace
