// The y=F(x) plot: fixed axes, points joined in order, cleared by a new axis.

#include "widgets/XYPlot.h"

#include <qcustomplot.h>

#include <gtest/gtest.h>

using namespace velmotra;

TEST(XYPlot, PointsAccumulateUntilAnAxisChanges) {
    XYPlot plot;
    plot.SetXAxis({0, 6000, 1000, 0, false});
    plot.SetYAxis({-40, 120, 20, 0, false});
    plot.AddPoint(800, 90);
    plot.AddPoint(900, 91);
    plot.AddPoint(850, 92); // joined in arrival order, not by x
    EXPECT_EQ(plot.PointCount(), 3);
    const auto* curve = qobject_cast<QCPCurve*>(plot.Plot()->plottable(0));
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->data()->at(2)->key, 850);

    plot.SetYAxis({0, 14, 2, 1, false});
    EXPECT_EQ(plot.PointCount(), 0);
    plot.AddPoint(1, 2);
    plot.SetXAxis({0, 5, 1, 1, false});
    EXPECT_EQ(plot.PointCount(), 0);
    EXPECT_EQ(plot.Plot()->xAxis->range(), QCPRange(0, 5));
    EXPECT_EQ(plot.Plot()->yAxis->range(), QCPRange(0, 14));
}
