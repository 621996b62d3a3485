#include "BuiltInCar.h"

#include "EngineCars.h"
#include "EngineModel.h"
#include "TableUnit.h"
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
constexpr IdentificationText BodyLuxIds[] = {{0x80, "11196-6512010-00 EPLUX"}};
constexpr IdentificationText BodyNormIds[] = {{0x80, "1119610 Kalina NORMA"}};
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

std::uint8_t Clamp8(double value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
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

    car->Add(MakeVirtualAps6(ImmobilizerIds, engineStarted));
    car->Add(Unit(0xA1, BodyLuxIds));
    car->Add(Unit(0xA0, BodyNormIds));

    // Climate: a Panasonic climate control unit, told apart by the fifth byte of its identification.
    auto climate = std::make_unique<TableUnit>(0xB1);
    climate->On({0x1A, 0x80}, Concat({{0x5A, 0x80, 0x01, 0x02, 0xB5}, Text("11186-8121020 V2.1")}));
    car->Add(std::move(climate));

    // EMUR: the part number ends the identification, its last digit tells the make.
    auto steering = std::make_unique<TableUnit>(0x30);
    steering->On({0x1A, 0x80}, Concat({{0x5A, 0x80}, Text("EMUR 1118 SW 0305"), Text("11180-3450010-02")}));
    steering->On({0x21, 0x01}, [engine](VirtualUnit::Clock::time_point now) {
        const auto state = engine->At(now);
        const double t = std::chrono::duration<double>(now.time_since_epoch()).count();
        // Torque on the steering shaft, motor current and supply voltage, as the unit reports them.
        return Bytes{0x61,
                     0x01,
                     Clamp8(128 + 20 * std::sin(t * 0.8)),
                     Clamp8(12 + 6 * std::abs(std::sin(t * 0.8))),
                     Clamp8(state.BatteryV * 10),
                     0x00,
                     Clamp8(state.Rpm / 40)};
    });
    car->Add(std::move(steering));

    car->Add(Unit(0x22, AbsIds));

    // Airbag: part number digits in bytes 2 to 6, the number of channels in byte 24.
    auto airbag = std::make_unique<TableUnit>(0x2C);
    Bytes airbagData{0x61, 0x80, 0x11, 0x83, 0x82, 0x40, 0x10};
    airbagData.resize(24, 0x00);
    airbagData.push_back(0x01);
    airbagData.push_back(0x00);
    airbag->On({0x21, 0x80}, airbagData);
    car->Add(std::move(airbag));
    return car;
}

} // namespace velmotra
