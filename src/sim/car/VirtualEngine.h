#pragma once

#include "EngineModel.h"

#include "engine/EngineProfile.h"
#include "engine/Layout.h"
#include "sim/VirtualUnit.h"

#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

namespace velmotra {

// A modelled quantity of a live record: the value a parameter or ADC row shows at the model's state.
struct Quantity {
    int Slot;
    double (*Of)(const EngineModel::State& state);
};

// An identification reading (1A <option>) as the unit stores it.
struct IdentificationText {
    std::uint8_t Option;
    std::string_view Text;
};

// A view's modelled quantities, in parts that types of a family share.
struct Quantities {
    std::span<const Quantity> Parts[4];
};

// The length of a live record's answer: data bytes, service id and record id included.
struct RecordLength {
    std::uint8_t Id;
    std::size_t Size;
};

// Bytes of a live record that the unit writes through rows of its own, after the decoder's: values whose
// decoding cannot be run backwards.
struct OwnRows {
    std::uint8_t Id;
    RecordLayout (*Layout)();
    Quantities Values;
};

// What a virtual engine's live records carry, by the view that shows it. Which record and which bytes hold
// each value is the decoder's business: the type's profile in the engine catalogue says it, and the unit
// runs the same layouts backwards.
struct VirtualRecords {
    Quantities Params{};
    Quantities Adc{};
    Quantities Misfire{};
    Quantities Knock{};
    std::span<const RecordLength> Lengths{}; // a record without a length is refused
    std::span<const OwnRows> Own{};
};

// What tells one engine type's virtual unit from another's: data only.
struct EngineUnitData {
    int UnitType;
    std::uint8_t Address;
    std::string_view Firmware; // 1A 9A: the text detection classifies
    std::string_view Model;    // 1A 90
    std::string_view Vehicle;  // 1A 97
    VirtualRecords Records;
    // Readings that replace the made-up ones, by option (the built-in Kalina's, which detection reads).
    std::span<const IdentificationText> Identifications{};
};

// An engine control unit of the virtual car: its live records are the shared engine model's quantities
// written through the type's own layouts (its profile's) run backwards; its faults clear and come back after
// a reset while their cause is still there; its actuators report what they were told. A record the type does
// not have is refused (7F 21 12). A type whose profile has the security access (27 01 seed, 27 02 key)
// refuses its live records (7F 21 33) until the tester has passed it; other units leave service 27 to the
// default answer.
class VirtualEngine : public VirtualUnit {
public:
    VirtualEngine(const EngineUnitData& data, std::shared_ptr<const EngineModel> model);

protected:
    std::optional<Bytes> Lookup(std::span<const std::uint8_t> request, Clock::time_point now) override;

private:
    // Writes modelled quantities through a layout into answer; several layouts of one id fill one answer.
    static void Fill(const RecordLayout& layout, const Quantities& values, const EngineModel::State& state,
                     Bytes& answer);
    const Quantities& ValuesFor(RecordTarget target) const;
    bool AccessFirst() const;
    Bytes LiveRecord(std::uint8_t id, const EngineModel::State& state) const;
    Bytes SecurityAccess(std::span<const std::uint8_t> request);
    Bytes Faults() const;
    Bytes Actuator(std::span<const std::uint8_t> request);

    const EngineUnitData& data_;
    const EngineProfile* const profile_;
    std::shared_ptr<const EngineModel> model_;
    std::mutex mutex_;
    struct Fault {
        std::uint16_t Code;
        bool StillPresent; // comes back after a reset
    };
    std::vector<Fault> faults_;
    std::map<std::uint8_t, std::uint8_t> actuators_;
    std::uint32_t seedsGiven_ = 0;
    std::optional<std::uint32_t> seed_; // the seed last given, until a key answers it
    bool accessGranted_ = false;
};

} // namespace velmotra
