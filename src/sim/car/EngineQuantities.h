#pragma once

#include "EngineModel.h"

#include <algorithm>
#include <cmath>

// Quantities the virtual engines of every family derive from the shared engine model, so that related values
// agree whichever layout carries them.
namespace velmotra::quantity {

using State = EngineModel::State;

// How far the engine is from warm, 1 cold to 0 warm.
inline double Coldness(const State& s) {
    return std::clamp((90.0 - s.CoolantC) / 72.0, 0.0, 1.0);
}
// 1 once the engine is warm enough for closed-loop control, else 0.
inline double Warm(const State& s) {
    return s.CoolantC > 60 ? 1.0 : 0.0;
}
// Air per stroke of a four-cylinder engine from the mass air flow and the speed, mg.
inline double CyclicAir(const State& s) {
    return s.AirFlowKgH * 1e6 / 3600.0 / std::max(s.Rpm / 60.0, 1.0) / 2.0;
}
// Fuel per hour at stoichiometry from the air flow, litres.
inline double FuelPerHour(const State& s) {
    return s.AirFlowKgH / 14.7 / 0.74;
}
// The idle regulator opens further when cold and when the speed sags below its target.
inline double IdlePosition(const State& s) {
    return 28 + 14 * Coldness(s) + (s.IdleTargetRpm - s.Rpm) / 20;
}
inline double Advance(const State& s) {
    return 12 + 3 * Coldness(s) + (s.IdleTargetRpm - s.Rpm) / 15;
}
// The oxygen sensor swings lean and rich once the engine is warm.
inline double OxygenVolts(const State& s) {
    return Warm(s) ? 0.45 + 0.35 * std::sin(s.InjectionMs * 40) : 0.45;
}

} // namespace velmotra::quantity
