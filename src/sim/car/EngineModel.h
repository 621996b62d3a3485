#pragma once

#include <chrono>

namespace velmotra {

// The running engine of the built-in car: it starts cold and warms up, its idle speed hunts around a
// target that falls as it warms, and the charging voltage ripples. Values depend only on the time since
// the engine started, so a test can ask for any moment.
class EngineModel {
public:
    using Clock = std::chrono::steady_clock;

    struct State {
        double Rpm;
        double IdleTargetRpm;
        double CoolantC;
        double IntakeAirC;
        double BatteryV;
        double ThrottlePct;
        double InjectionMs;
        double AirFlowKgH;
    };

    explicit EngineModel(Clock::time_point started, double ambientC = 18.0);
    State At(Clock::time_point now) const;

private:
    Clock::time_point started_;
    double ambientC_;
};

} // namespace velmotra
