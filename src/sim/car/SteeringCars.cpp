/*
 * Builds the two Priora cars that carry a power steering unit beside the Bosch m797e3 engine.
 * WithSteering makes one EngineModel and gives it to both the engine and the steering unit, so the
 * steering's engine speed and voltage follow the same model.
 */
#include "SteeringCars.h"

#include "SteeringUnits.h"

namespace velmotra {

namespace {

// The engine of the Priora's M7.9.7 EURO3 car, with a steering unit beside it.
std::shared_ptr<VirtualCar> WithSteering(VirtualCar::Clock::time_point engineStarted, bool mando) {
    const EngineCarEntry* base = FindCarIn(BoschCars(), "m797e3");
    auto car = std::make_shared<VirtualCar>();
    const auto engine = std::make_shared<EngineModel>(engineStarted);
    // If that engine name is not found, the car still gets the steering unit, just without an
    // engine.
    if (base) car->Add(std::make_unique<VirtualEngine>(base->Engine, engine));
    car->Add(mando ? MakeVirtualMando(engine) : MakeVirtualEmur(EmurKind::DaazB, engine));
    return car;
}

std::shared_ptr<VirtualCar> DaazCar(VirtualCar::Clock::time_point engineStarted) {
    return WithSteering(engineStarted, false);
}

std::shared_ptr<VirtualCar> MandoCar(VirtualCar::Clock::time_point engineStarted) {
    return WithSteering(engineStarted, true);
}

constexpr UnitCarEntry Cars[] = {
    {{"emur-daaz", "ВАЗ 21703 Приора, Bosch M7.9.7 E3 (тип 6), ЭМУР ДААЗ (адрес 60)", 6}, DaazCar},
    {{"mando", "ВАЗ 21703 Приора, Bosch M7.9.7 E3 (тип 6), ЭМУР Mando (адрес 04)", 6}, MandoCar},
};

} // namespace

std::span<const UnitCarEntry> SteeringCars() {
    return Cars;
}

} // namespace velmotra
