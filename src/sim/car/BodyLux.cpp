#include "BodyLux.h"

#include "TableUnit.h"

#include "body/BodyTables.h"
#include "link/Frame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <numbers>
#include <optional>
#include <vector>

namespace velmotra {

namespace {

using Clock = VirtualUnit::Clock;

// Writes a quantity into a record through the field of the record that shows it, so that the bytes are
// the ones the decoder reads back into that quantity.
void Put(Bytes& record, BodyTarget target, int slot, double number) {
    if (const Field* field = FindRecordField(record[1], target, slot)) EncodeField(*field, number, record);
}
void Put(Bytes& record, BodyLabel label, bool set) {
    Put(record, BodyTarget::StateLabel, static_cast<int>(label), set ? 1 : 0);
}
void Put(Bytes& record, BodyParam param, double number) {
    Put(record, BodyTarget::Param, static_cast<int>(param), number);
}

constexpr std::uint8_t Gateway = 0xC0;
constexpr std::uint8_t Controller = 0xA0;
constexpr std::uint8_t Door = 0xA1;

// A button of the door module or the key fob: the byte Dk of the status record and the bit it sets.
struct Press {
    std::uint8_t Pos;
    std::uint8_t Bit;
};

// The buttons the driver presses in turn, one a second: the window switches, the mirror selector and its
// arrows, the key button, the fob's buttons, the window-lock button; then a second without a button.
constexpr Press Presses[] = {
    {3, 2}, {3, 0}, {2, 2}, {2, 0}, {3, 3}, {3, 1}, {2, 3}, {2, 1}, {4, 0}, {4, 1},
    {4, 2}, {4, 3}, {4, 4}, {2, 4}, {5, 2}, {3, 6}, {3, 7}, {3, 5}, {3, 4}, {0, 0},
};
constexpr std::size_t PressCount = std::size(Presses);
// The press of the window-lock button, which switches the lock over.
constexpr std::size_t LockPress = 18;

constexpr std::uint8_t SetByte = 0x55;
constexpr std::uint8_t RequestOutOfRange = 0x31;

const char* const ControllerId = "11196-3763010-00 EPK LUX";
const char* const DoorModuleId = "11196-6512010-00 EPLUX";

// What the three units know together: the configuration, the window lock, the stored faults.
class BodyLuxModel {
public:
    explicit BodyLuxModel(Clock::time_point started) : started_(started) {}

    Bytes Status(Clock::time_point now) {
        std::lock_guard lock(mutex_);
        // Both doors in front closed, the driver's lock locked, side lights and ignition on. The last byte is
        // the configuration, read bit by bit as the list of items.
        Bytes data{0x61, 0x26, 0x00, 0x00, 0x00, 0x00, 0x00, config_};
        Put(data, BodyLabel::FrontLeftDoor, true);
        Put(data, BodyLabel::DriverLock, true);
        Put(data, BodyLabel::SideLights, true);
        Put(data, BodyParam::Ignition, 1);
        const Press press = Presses[PressIndex(now)];
        if (press.Pos) data[press.Pos] |= static_cast<std::uint8_t>(1u << press.Bit);
        return data;
    }

    std::optional<Bytes> WriteConfig(std::uint8_t lid, std::uint8_t value) {
        if (lid < 0x31 || lid > 0x38 || (value != 0 && value != SetByte)) return std::nullopt;
        std::lock_guard lock(mutex_);
        const auto bit = static_cast<std::uint8_t>(1u << (lid - 0x31));
        config_ = static_cast<std::uint8_t>(value ? config_ | bit : config_ & ~bit);
        return Bytes{0x7B, lid};
    }

    Bytes Lock(Clock::time_point now) {
        std::lock_guard lock(mutex_);
        return {0x61, 0x30, LockOn(now) ? SetByte : std::uint8_t{0}};
    }

    std::optional<Bytes> SetLock(std::uint8_t value, Clock::time_point now) {
        if (value != 0 && value != SetByte) return std::nullopt;
        std::lock_guard lock(mutex_);
        lockSet_ = value == SetByte;
        lockPressesAtSet_ = LockPresses(now);
        return Bytes{0x7B, 0x30};
    }

    Bytes Faults(bool controller) {
        std::lock_guard lock(mutex_);
        const auto& codes = controller ? controllerFaults_ : doorFaults_;
        Bytes data{0x53, static_cast<std::uint8_t>(codes.size())};
        for (const std::uint16_t code : codes) {
            data.push_back(static_cast<std::uint8_t>(code >> 8));
            data.push_back(static_cast<std::uint8_t>(code));
        }
        return data;
    }

    Bytes Clear(bool controller) {
        std::lock_guard lock(mutex_);
        (controller ? controllerFaults_ : doorFaults_).clear();
        // The door module keeps the LIN bus error with its own faults.
        if (!controller) linError_ = 0;
        return {0x54, 0x00};
    }

    Bytes Lin() {
        std::lock_guard lock(mutex_);
        return {0x61, 0x23, linError_};
    }

    double Seconds(Clock::time_point now) const {
        return std::chrono::duration<double>(now - started_).count();
    }

private:
    std::size_t PressIndex(Clock::time_point now) const {
        return static_cast<std::size_t>(std::max(0.0, Seconds(now))) % PressCount;
    }
    // How many times the driver has pressed the window-lock button so far.
    long LockPresses(Clock::time_point now) const {
        const long seconds = static_cast<long>(std::max(0.0, Seconds(now)));
        return seconds < static_cast<long>(LockPress) ? 0 : (seconds - LockPress) / PressCount + 1;
    }
    bool LockOn(Clock::time_point now) const {
        return lockSet_ != ((LockPresses(now) - lockPressesAtSet_) % 2 != 0);
    }

    const Clock::time_point started_;
    std::mutex mutex_;
    // Unlock all doors at once, automatic closing of the windows, the horn rather than the siren.
    std::uint8_t config_ = 0x91;
    bool lockSet_ = false;
    long lockPressesAtSet_ = 0;
    std::vector<std::uint16_t> controllerFaults_{0x9110, 0x9142};
    std::vector<std::uint16_t> doorFaults_{0x9252};
    std::uint8_t linError_ = 3;
};

// Doors and supply: the boot, bonnet and other doors closed, the extra sensor fitted, the rear window heater
// on a quarter of every minute, the supply voltage swinging about 13.8 V.
Bytes Doors(BodyLuxModel& model, Clock::time_point now) {
    const double t = model.Seconds(now);
    Bytes data{0x61, 0x34, 0x00, 0x00, 0x00, 0x00};
    for (const BodyLabel closed :
         {BodyLabel::Boot, BodyLabel::Bonnet, BodyLabel::FrontRightDoor, BodyLabel::RearDoors})
        Put(data, closed, true);
    // The flag is set when the sensor is missing.
    Put(data, BodyParam::ExtraSensor, 0);
    Put(data, BodyParam::RearHeater, std::fmod(t, 60.0) < 15.0 ? 1 : 0);
    Put(data, BodyParam::Supply, 13.8 + 0.4 * std::sin(2 * std::numbers::pi * t / 30.0));
    return data;
}

// The door motors' return time counts down from 30 s; they are not overheated.
Bytes Extra(BodyLuxModel& model, Clock::time_point now) {
    Bytes data{0x61, 0x33, 0x00, 0x00, 0x00, 0x00};
    Put(data, BodyParam::Overheat, 0);
    Put(data, BodyParam::MotorReturn, static_cast<double>(30 - static_cast<long>(model.Seconds(now)) % 31));
    return data;
}

// Every alarm zone the record carries armed (the extra sensor and the supply loss are not among them), two
// alarms in the last cycle, 30 s back to guarding.
Bytes Alarm(BodyLuxModel&, Clock::time_point) {
    Bytes data{0x61, 0x35, 0x00, 0x00, 0x00, 0x00};
    for (const auto& field : RecordFields(data[1]))
        if (field.Value.As == Show::Flag) EncodeField(field.Value, 1, data);
    Put(data, BodyParam::AlarmCount, 2);
    Put(data, BodyParam::AlarmReturn, 30);
    return data;
}

using Handler = std::optional<Bytes> (*)(BodyLuxModel& model, std::span<const std::uint8_t> request,
                                         Clock::time_point now);

constexpr int AnyParameter = -1;

// The answers of the three units: unit, service, first parameter, and how the answer is made.
struct Answer {
    std::uint8_t Address;
    std::uint8_t Sid;
    int Parameter;
    Handler Make;
};

std::uint8_t At(std::span<const std::uint8_t> request, std::size_t i) {
    return i < request.size() ? request[i] : 0;
}

constexpr Answer Answers[] = {
    {Gateway, 0x21, 0x26, [](auto& m, auto, auto now) -> std::optional<Bytes> { return m.Status(now); }},
    {Gateway, 0x3B, AnyParameter,
     [](auto& m, auto r, auto) -> std::optional<Bytes> { return m.WriteConfig(At(r, 1), At(r, 2)); }},
    {Controller, 0x1A, 0x80,
     [](auto&, auto, auto) -> std::optional<Bytes> { return IdentificationData(0x80, ControllerId); }},
    {Controller, 0x13, 0x00, [](auto& m, auto, auto) -> std::optional<Bytes> { return m.Faults(true); }},
    {Controller, 0x14, 0x00, [](auto& m, auto, auto) -> std::optional<Bytes> { return m.Clear(true); }},
    {Controller, 0x11, 0x00,
     [](auto&, auto, auto) -> std::optional<Bytes> {
         return Bytes{0x51, 0x00};
     }},
    {Controller, 0x21, 0x33, [](auto& m, auto, auto now) -> std::optional<Bytes> { return Extra(m, now); }},
    {Controller, 0x21, 0x34, [](auto& m, auto, auto now) -> std::optional<Bytes> { return Doors(m, now); }},
    {Controller, 0x21, 0x35, [](auto& m, auto, auto now) -> std::optional<Bytes> { return Alarm(m, now); }},
    {Door, 0x1A, 0x80,
     [](auto&, auto, auto) -> std::optional<Bytes> { return IdentificationData(0x80, DoorModuleId); }},
    {Door, 0x13, 0x00, [](auto& m, auto, auto) -> std::optional<Bytes> { return m.Faults(false); }},
    {Door, 0x14, 0x00, [](auto& m, auto, auto) -> std::optional<Bytes> { return m.Clear(false); }},
    {Door, 0x11, 0x00,
     [](auto&, auto, auto) -> std::optional<Bytes> {
         return Bytes{0x51, 0x00};
     }},
    {Door, 0x21, 0x23, [](auto& m, auto, auto) -> std::optional<Bytes> { return m.Lin(); }},
    {Door, 0x21, 0x30, [](auto& m, auto, auto now) -> std::optional<Bytes> { return m.Lock(now); }},
    {Door, 0x31, 0x11,
     [](auto&, auto, auto) -> std::optional<Bytes> {
         return Bytes{0x71, 0x11};
     }},
    {Door, 0x3B, 0x30,
     [](auto& m, auto r, auto now) -> std::optional<Bytes> { return m.SetLock(At(r, 2), now); }},
};

// One unit of the body electronics, answering from the table; what the table does not hold goes on to the
// unit that shares its address, if any.
class BodyLuxUnit : public VirtualUnit {
public:
    BodyLuxUnit(std::uint8_t address, std::shared_ptr<BodyLuxModel> model,
                std::unique_ptr<VirtualUnit> shared)
        : VirtualUnit(address), model_(std::move(model)), shared_(std::move(shared)) {}

protected:
    std::optional<Bytes> Lookup(std::span<const std::uint8_t> request, Clock::time_point now) override {
        for (const auto& answer : Answers) {
            if (answer.Address != Address() || answer.Sid != request[0]) continue;
            if (answer.Parameter != AnyParameter && (request.size() < 2 || answer.Parameter != request[1]))
                continue;
            const auto data = answer.Make(*model_, request, now);
            return Frame(data ? *data : Bytes{SidNegative, request[0], RequestOutOfRange});
        }
        if (shared_) return shared_->Answer(request, now);
        return std::nullopt;
    }

private:
    std::shared_ptr<BodyLuxModel> model_;
    std::unique_ptr<VirtualUnit> shared_;
};

} // namespace

void AddBodyLux(VirtualCar& car, std::unique_ptr<VirtualUnit> shared, Clock::time_point started) {
    auto model = std::make_shared<BodyLuxModel>(started);
    car.Add(std::make_unique<BodyLuxUnit>(Gateway, model, std::move(shared)));
    car.Add(std::make_unique<BodyLuxUnit>(Controller, model, nullptr));
    car.Add(std::make_unique<BodyLuxUnit>(Door, model, nullptr));
    car.Group({Gateway, Controller, Door});
}

} // namespace velmotra
