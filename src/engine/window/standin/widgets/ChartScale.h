#pragma once

// Stand-in until the graph widgets land.
struct ChartScale {
    double Low = 0, High = 1, Step = 1;
    int Decimals = 0;
    bool Steps = false;
};
