#pragma once

namespace velmotra {

// How one quantity is put on a chart axis: its fixed range, the grid step, the decimals of the axis labels,
// and for a strip chart whether the quantity has two states and is drawn as steps.
struct ChartScale {
    double Low = 0, High = 1, Step = 1;
    int Decimals = 0;
    bool Steps = false;
};

} // namespace velmotra
