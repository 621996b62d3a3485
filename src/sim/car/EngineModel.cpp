#include "EngineModel.h"

#include <algorithm>
#include <cmath>

namespace velmotra {

namespace {
constexpr double WarmC = 90.0;
constexpr double WarmUpSeconds = 240.0; // time constant of the coolant's approach to working temperature
constexpr double WarmIdleRpm = 840.0;
constexpr double ColdExtraRpm = 560.0;
} // namespace

EngineModel::EngineModel(Clock::time_point started, double ambientC)
    : started_(started), ambientC_(ambientC) {}

EngineModel::State EngineModel::At(Clock::time_point now) const {
    const double t = std::max(0.0, std::chrono::duration<double>(now - started_).count());
    State s{};
    s.CoolantC = WarmC - (WarmC - ambientC_) * std::exp(-t / WarmUpSeconds);
    const double coldness = std::clamp((WarmC - s.CoolantC) / (WarmC - ambientC_), 0.0, 1.0);
    s.IdleTargetRpm = WarmIdleRpm + ColdExtraRpm * coldness;
    // The idle controller hunts: a slow swing and a faster flutter that never quite repeat together.
    s.Rpm = s.IdleTargetRpm + 18.0 * std::sin(t * 1.3) + 7.0 * std::sin(t * 4.7 + 0.5);
    s.IntakeAirC = ambientC_ + 12.0 * (1.0 - std::exp(-t / 400.0)) + 0.4 * std::sin(t * 0.21);
    s.BatteryV = 14.15 + 0.06 * std::sin(t * 2.9) - 0.25 * coldness;
    s.ThrottlePct = 0.0;
    s.InjectionMs = 2.9 + 1.6 * coldness + 0.05 * std::sin(t * 1.3);
    s.AirFlowKgH = 9.5 + 4.0 * coldness + 0.3 * std::sin(t * 1.3 + 0.2);
    return s;
}

} // namespace velmotra
