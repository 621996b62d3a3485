#include "SteeringUnits.h"

#include "TableUnit.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

namespace velmotra {

namespace {

using Clock = VirtualUnit::Clock;

// One period of the driver's steering to and fro, seconds.
constexpr double SteeringPeriodS = 6.0;

// What the steering motion and the engine give at a moment.
struct SteeringState {
    double TorqueNm;  // on the steering shaft, signed
    double CurrentA;  // the motor's supply current
    double RotorRad;  // the rotor's angle
    double RadiatorC; // the unit's heat sink
    double Rpm;
    double BatteryV;
};

SteeringState StateAt(const EngineModel& engine, Clock::time_point started, Clock::time_point now) {
    const double t = std::chrono::duration<double>(now - started).count();
    const double swing = std::sin(2 * std::numbers::pi * t / SteeringPeriodS);
    const auto e = engine.At(now);
    const double torque = 4.5 * swing;
    return {torque,    1.5 + 5.5 * std::abs(torque), 1.5 * swing, 32 + 10 * (1 - std::exp(-t / 300)), e.Rpm,
            e.BatteryV};
}

// A hall-sensor phase position of the rotor, 0..36.
double PhasePosition(double rotorRad, double shift) {
    return 18 + 16 * std::sin(rotorRad + shift);
}

constexpr double PhaseShift = 2 * std::numbers::pi / 3;

std::uint8_t Byte(double value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

void PutWord(Bytes& data, std::size_t pos, double value) {
    const auto w = static_cast<std::uint16_t>(std::clamp(std::lround(value), 0L, 65535L));
    data[pos] = static_cast<std::uint8_t>(w >> 8);
    data[pos + 1] = static_cast<std::uint8_t>(w);
}

// Ready all the time; compensating while the driver turns hard.
std::uint8_t ModeFlags(const SteeringState& s) {
    return static_cast<std::uint8_t>(0x01 | (std::abs(s.TorqueNm) > 2.5 ? 0x02 : 0x00));
}

// A brushless inductor motor with every sensor, no mechanical gear flag.
constexpr std::uint8_t EquipmentFlags = 0x3D;

// The fault list: stored faults until a clear command empties it.
class FaultMemory {
public:
    explicit FaultMemory(std::vector<std::uint8_t> entries) : entries_(std::move(entries)) {}
    Bytes Answer(std::uint8_t sid) const {
        Bytes data{sid, 0};
        if (!cleared_) {
            data[1] = static_cast<std::uint8_t>(entries_.size() / 3);
            data.insert(data.end(), entries_.begin(), entries_.end());
        }
        return data;
    }
    std::uint8_t Count() const { return cleared_ ? 0 : static_cast<std::uint8_t>(entries_.size() / 3); }
    void Clear() { cleared_ = true; }

private:
    std::vector<std::uint8_t> entries_;
    std::atomic<bool> cleared_{false};
};

Bytes Text(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes LayoutA(const SteeringState& s, std::uint8_t faults) {
    Bytes d(32, 0);
    d[0] = 0x61;
    d[1] = 0x01;
    PutWord(d, 2, 0); // standing: speed 0, shifted left by 6 bits in the unit
    PutWord(d, 4, s.Rpm);
    d[6] = Byte(s.BatteryV * 10.5);
    PutWord(d, 7, 12000);
    PutWord(d, 9, 2048 + s.TorqueNm * 230);
    for (int k = 0; k < 3; ++k)
        PutWord(d, static_cast<std::size_t>(11 + 2 * k), PhasePosition(s.RotorRad, k * PhaseShift));
    PutWord(d, 17, s.CurrentA * 2.56);
    PutWord(d, 19, s.CurrentA * 0.9 * 2.56);
    PutWord(d, 21, s.CurrentA * 0.8 * 2.56);
    d[23] = Byte((67.02 - s.RadiatorC) / 0.24);
    d[24] = faults;
    d[26] = EquipmentFlags;
    d[27] = ModeFlags(s);
    PutWord(d, 28, 0x5A3C);
    PutWord(d, 30, 0x1F07);
    return d;
}

Bytes LayoutB(const SteeringState& s, std::uint8_t faults) {
    constexpr double PerUnit = 65536.0 / 322.0;
    Bytes d(33, 0);
    d[0] = 0x61;
    d[1] = 0x01;
    d[2] = 0; // standing
    PutWord(d, 3, s.Rpm * 10);
    PutWord(d, 5, s.BatteryV * 40.5);
    PutWord(d, 7, 12000);
    // This unit reports the torque from a zero of its own, 9 Nm below the shaft's centre.
    PutWord(d, 9, (s.TorqueNm + 9) * PerUnit);
    for (int k = 0; k < 3; ++k)
        PutWord(d, static_cast<std::size_t>(11 + 2 * k), PhasePosition(s.RotorRad, k * PhaseShift) * PerUnit);
    PutWord(d, 17, s.CurrentA * 10.463);
    PutWord(d, 23, s.RadiatorC * 256);
    d[25] = faults;
    d[27] = EquipmentFlags;
    d[28] = ModeFlags(s);
    PutWord(d, 29, 0x6B12);
    PutWord(d, 31, 0x0C44);
    return d;
}

// Clear (14 FF 00) and reset (11 01) answer positively; the clear empties the fault list.
void AddCommands(TableUnit& unit, const std::shared_ptr<FaultMemory>& faults) {
    unit.On({0x14, 0xFF, 0x00}, [faults](Clock::time_point) {
        faults->Clear();
        return Bytes{0x54, 0xFF, 0x00};
    });
    unit.On({0x11, 0x01}, Bytes{0x51, 0x01});
}

} // namespace

std::unique_ptr<VirtualUnit> MakeVirtualEmur(EmurKind kind, std::shared_ptr<const EngineModel> engine) {
    const bool a = kind == EmurKind::KalugaA;
    auto unit = std::make_unique<TableUnit>(a ? 0x30 : 0x60);
    const auto started = Clock::now();
    // The part number's last digit tells the make (2 Kaluga, 0 Makhachkala/DAAZ).
    unit->On({0x1A, 0x80}, a ? Concat({{0x5A, 0x80},
                                       Text("EMUR 1118 SW 0305"),
                                       Text("11180-3450010-02"),
                                       Text("KLG03112"),
                                       Text("0305A12"),
                                       Text("7"),
                                       Text("1209")})
                             : Concat({{0x5A, 0x80},
                                       Text("EMUR 2170 SW 0211"),
                                       Text("21700-3450010-10"),
                                       Text("DAZ02110"),
                                       Text("0211B03"),
                                       Text("3"),
                                       Text("0511")}));
    auto faults =
        std::make_shared<FaultMemory>(a ? std::vector<std::uint8_t>{0x50, 0x12, 0x01, 0x50, 0x75, 0x01}
                                        : std::vector<std::uint8_t>{0x50, 0x11, 0x01});
    unit->On({0x21, 0x01}, [a, engine, started, faults](Clock::time_point now) {
        const auto state = StateAt(*engine, started, now);
        return a ? LayoutA(state, faults->Count()) : LayoutB(state, faults->Count());
    });
    unit->On({0x18, 0xFF, 0x00}, [faults](Clock::time_point) { return faults->Answer(0x58); });
    AddCommands(*unit, faults);
    return unit;
}

std::unique_ptr<VirtualUnit> MakeVirtualMando(std::shared_ptr<const EngineModel> engine) {
    auto unit = std::make_unique<TableUnit>(0x04);
    const auto started = Clock::now();
    // The catalogue number's sixteenth character, a 4, tells the make.
    unit->On({0x21, 0x80},
             Concat({{0x61, 0x80}, Text("11180-3450010-04K"), Text("MDS0321"), Text("SW104.02")}));
    unit->On({0x21, 0x90}, Concat({{0x61, 0x90}, Text("56300-1G100 R1.04")}));
    unit->On({0x21, 0xC2}, [engine, started](Clock::time_point now) {
        const auto s = StateAt(*engine, started, now);
        const double desired = s.CurrentA * 1.6;
        return Bytes{0x61,
                     0xC2,
                     Byte(s.BatteryV / 0.118),
                     Byte(128 + s.TorqueNm / 0.2795),
                     Byte(desired / 0.3),
                     0,
                     Byte(s.Rpm / 20),
                     Byte(desired * 0.95 / 0.3)};
    });
    auto faults =
        std::make_shared<FaultMemory>(std::vector<std::uint8_t>{0x56, 0x21, 0x60, 0x56, 0x52, 0x20});
    unit->On({0x13, 0xFF, 0x00}, [faults](Clock::time_point) { return faults->Answer(0x53); });
    AddCommands(*unit, faults);
    return unit;
}

} // namespace velmotra
