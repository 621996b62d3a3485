/*
 * Collects the built-in virtual cars and builds one by name. NamedCars lists the Kalina first,
 * then each engine family's cars and then each unit family's cars, in the order of the two arrays.
 * MakeNamedCar checks names in a fixed order: the Kalina, then the unit cars, then the engine-only
 * cars. The first match in that order wins.
 */
#include "NamedCars.h"

#include "BuiltInCar.h"
#include "SteeringCars.h"
#include "VirtualImmobilizer.h"

#include <vector>

namespace velmotra {

namespace {

// Every family's cars; a family's data file adds its list here.
constexpr std::span<const EngineCarEntry> (*Families[])() = {R83E2Cars, BoschCars, MikasGazCars};
// The cars built around another unit; each unit's data file adds its list here.
constexpr std::span<const UnitCarEntry> (*UnitFamilies[])() = {ImmobilizerCars, SteeringCars};

// The default car, by name too.
constexpr NamedCar Kalina{
    "kalina",
    "ВАЗ 11194 Калина: Bosch M7.9.7 E3 (тип 6), АПС-6, электропакет Люкс, САУКУ, ЭМУР, ABS, "
    "подушки безопасности",
    6};

} // namespace

std::span<const NamedCar> NamedCars() {
    // The lambda runs once, on the first call. Later calls return the same static vector, so the
    // returned span stays valid for the rest of the program.
    static const std::vector<NamedCar> cars = [] {
        std::vector<NamedCar> list{Kalina};
        for (const auto family : Families)
            for (const auto& entry : family())
                list.push_back(entry.Car);
        for (const auto family : UnitFamilies)
            for (const auto& entry : family())
                list.push_back(entry.Car);
        return list;
    }();
    return cars;
}

const EngineCarEntry* FindEngineCar(std::string_view name) {
    for (const auto family : Families)
        if (const EngineCarEntry* entry = FindCarIn(family(), name)) return entry;
    return nullptr;
}

std::shared_ptr<VirtualCar> MakeNamedCar(std::string_view name, VirtualCar::Clock::time_point engineStarted) {
    // The default car is built by MakeBuiltInCar, not looked up, which is why FindEngineCar
    // returns null for its name.
    if (name == Kalina.Name) return MakeBuiltInCar(engineStarted);
    for (const auto family : UnitFamilies)
        for (const auto& entry : family())
            if (entry.Car.Name == name) return entry.Make(engineStarted);
    const EngineCarEntry* entry = FindEngineCar(name);
    if (!entry) return nullptr;
    // An engine-only car is a fresh VirtualCar with one VirtualEngine. That engine gets its own
    // EngineModel, started at engineStarted.
    auto car = std::make_shared<VirtualCar>();
    car->Add(std::make_unique<VirtualEngine>(entry->Engine, std::make_shared<EngineModel>(engineStarted)));
    return car;
}

} // namespace velmotra
