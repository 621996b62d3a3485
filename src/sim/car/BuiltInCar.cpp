#include "BuiltInCar.h"

#include "BodyLux.h"
#include "EngineCars.h"
#include "EngineModel.h"
#include "SteeringUnits.h"
#include "TableUnit.h"
#include "VirtualAirbag.h"
#include "VirtualEngine.h"
#include "VirtualImmobilizer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace velmotra {

namespace {

// Readings of readEcuIdentification (1A) by option; the texts are what the units store.
constexpr IdentificationText EngineIds[] = {
    {0x80, "11194-1411020-10 ME"},
    {0x90, "XTA111940C0123456"},
    {0x91, "B0812305678"},
    {0x92, "M7.9.7"},
    {0x93, "0261S04513"},
    {0x94, "11194"},
    {0x95, "VAZ"},
    {0x96, "2012"},
    {0x97, "ВАЗ 11194 Калина"},
    {0x98, "R83"},
    {0x99, "E3"},
    {0x9A, "B118DS03 11194-1411020-10"},
};

// The immobilizer's identifier is read by the detection from the second character on.
constexpr IdentificationText ImmobilizerIds[] = {
    {0x80, "AM62A04 11186-3830010"},
    {0x91, "APS-6 V4.0"},
};
constexpr IdentificationText AbsIds[] = {{0x80, "11180-3538010ABS8.0"}};

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Text(const char* text) {
    return Bytes(text, text + std::char_traits<char>::length(text));
}

template <std::size_t N>
std::unique_ptr<TableUnit> Unit(std::uint8_t address, const IdentificationText (&ids)[N]) {
    auto unit = std::make_unique<TableUnit>(address);
    for (const auto& id : ids)
        unit->On({0x1A, id.Option}, IdentificationData(id.Option, id.Text));
    return unit;
}

} // namespace

std::shared_ptr<VirtualCar> MakeBuiltInCar(VirtualCar::Clock::time_point engineStarted, FaultPlan faults) {
    auto car = std::make_shared<VirtualCar>(std::move(faults));
    const auto engine = std::make_shared<EngineModel>(engineStarted);

    // A Bosch M7.9.7 EURO3 (type 6) that also carries the GAZ identifications; its live records come with
    // the family's layouts.
    static const EngineUnitData KalinaEngine{6,
                                             0x10,
                                             "B118DS03 11194-1411020-10",
                                             "XTA111940C0123456",
                                             "ВАЗ 11194 Калина",
                                             M797Euro3Records(),
                                             EngineIds};
    car->Add(std::make_unique<VirtualEngine>(KalinaEngine, engine));

    AddBodyLux(*car, MakeVirtualAps6(ImmobilizerIds, engineStarted), engineStarted);

    // Climate: a Panasonic climate control unit, told apart by the fifth byte of its identification.
    auto climate = std::make_unique<TableUnit>(0xB1);
    climate->On({0x1A, 0x80}, Concat({{0x5A, 0x80, 0x01, 0x02, 0xB5}, Text("11186-8121020 V2.1")}));
    car->Add(std::move(climate));

    car->Add(MakeVirtualEmur(EmurKind::KalugaA, engine));

    car->Add(Unit(0x22, AbsIds));

    car->Add(MakeKalinaAirbag(engineStarted));
    return car;
}

} // namespace velmotra
