#include "SteeringUnits.h"

#include "TableUnit.h"

#include "core/Field.h"
#include "steering/SteeringLayouts.h"

#include <algorithm>
#include <array>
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

// A record of size bytes that starts with head and holds each row's quantity (by the row's Slot).
Bytes Record(Bytes head, std::size_t size, std::span<const Field> rows, std::span<const double> quantities) {
    head.resize(size, 0);
    for (const Field& row : rows)
        if (static_cast<std::size_t>(row.Slot) < quantities.size())
            EncodeField(row, quantities[static_cast<std::size_t>(row.Slot)], head);
    return head;
}

// An identification record: head, then each text field filled in turn with texts.
Bytes Identification(Bytes head, std::span<const Field> fields,
                     std::initializer_list<std::string_view> texts) {
    std::size_t size = head.size();
    for (const Field& field : fields)
        size = std::max(size, static_cast<std::size_t>(FieldEnd(field)));
    head.resize(size, 0);
    auto text = texts.begin();
    for (std::size_t i = 0; i < fields.size() && text != texts.end(); ++i, ++text)
        EncodeField(fields[i], *text, head);
    return head;
}

// The text fields of the Mando's identification record.
std::span<const Field> MandoFieldsOf(std::uint8_t record) {
    for (const auto& id : MandoIdentifications())
        if (id.Record == record) return id.Fields;
    return {};
}

// What the unit reports as P4, whatever the motion.
constexpr double P4Value = 120;

// A live record: the layout's values, then the equipment and mode flags, which no value row reads.
Bytes LiveRecord(const EmurLayoutTable& layout, std::size_t size, std::span<const double> quantities,
                 const SteeringState& s) {
    Bytes d = Record({0x61, 0x01}, size, layout.Values, quantities);
    d[static_cast<std::size_t>(layout.EquipmentPos)] = EquipmentFlags;
    d[static_cast<std::size_t>(layout.ModePos)] = ModeFlags(s);
    return d;
}

Bytes LayoutA(const SteeringState& s, std::uint8_t faults) {
    const auto& layout = EmurLayoutOf(EmurLayout::A);
    const std::array<double, EmurValueCount> quantities{
        0, // standing
        s.Rpm,
        s.BatteryV,
        P4Value,
        s.TorqueNm,
        PhasePosition(s.RotorRad, 0),
        PhasePosition(s.RotorRad, PhaseShift),
        PhasePosition(s.RotorRad, 2 * PhaseShift),
        s.CurrentA,
        s.CurrentA * 0.9,
        s.CurrentA * 0.8,
        s.RadiatorC,
        static_cast<double>(faults),
        0x5A3C,
        0x1F07,
    };
    return LiveRecord(layout, 32, quantities, s);
}

Bytes LayoutB(const SteeringState& s, std::uint8_t faults) {
    const auto& layout = EmurLayoutOf(EmurLayout::B);
    // This unit reports the torque from a zero of its own, 9 Nm below the shaft's centre.
    constexpr double TorqueZeroNm = 9;
    const std::array<double, EmurValueCount> quantities{
        0, // standing
        s.Rpm,
        s.BatteryV,
        P4Value,
        s.TorqueNm + TorqueZeroNm,
        PhasePosition(s.RotorRad, 0),
        PhasePosition(s.RotorRad, PhaseShift),
        PhasePosition(s.RotorRad, 2 * PhaseShift),
        s.CurrentA,
        0, // not in this layout
        0,
        s.RadiatorC,
        static_cast<double>(faults),
        0x6B12,
        0x0C44,
    };
    return LiveRecord(layout, 33, quantities, s);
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
    unit->On(
        {0x1A, 0x80},
        a ? Identification({0x5A, 0x80}, EmurIdentificationFields(),
                           {"EMUR 1118 SW 0305", "11180-3450010-02", "KLG03112", "0305A12", "7", "1209"})
          : Identification({0x5A, 0x80}, EmurIdentificationFields(),
                           {"EMUR 2170 SW 0211", "21700-3450010-10", "DAZ02110", "0211B03", "3", "0511"}));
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
             Identification({0x61, 0x80}, MandoFieldsOf(0x80), {"11180-3450010-04K", "MDS0321", "SW104.02"}));
    unit->On({0x21, 0x90}, Identification({0x61, 0x90}, MandoFieldsOf(0x90), {"56300-1G100 R1.04"}));
    unit->On({0x21, 0xC2}, [engine, started](Clock::time_point now) {
        const auto s = StateAt(*engine, started, now);
        const double desired = s.CurrentA * 1.6;
        const std::array<double, MandoValueCount> quantities{
            s.BatteryV, s.TorqueNm, desired, 0 /* standing */, s.Rpm, desired * 0.95,
        };
        return Record({0x61, 0xC2}, 8, MandoValues(), quantities);
    });
    auto faults =
        std::make_shared<FaultMemory>(std::vector<std::uint8_t>{0x56, 0x21, 0x60, 0x56, 0x52, 0x20});
    unit->On({0x13, 0xFF, 0x00}, [faults](Clock::time_point) { return faults->Answer(0x53); });
    AddCommands(*unit, faults);
    return unit;
}

} // namespace velmotra
