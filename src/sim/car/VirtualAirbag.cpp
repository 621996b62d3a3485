/*
 * Simulates an airbag unit that answers record reads and a few commands. Lookup handles every
 * request under mutex_. Reads of the listed record ids go to Record, which fills a zeroed 32-byte
 * answer at the positions AirbagFields gives for that record id. The fault-list, clear, lock and
 * passenger-off commands read or change faults_, locked_ and passengerOff_. The 0x8A status record
 * and the fault list then show those changes.
 */
#include "VirtualAirbag.h"

#include "airbag/AirbagFaults.h"
#include "airbag/AirbagLayout.h"
#include "airbag/PBAnswerCheck.h"
#include "core/Field.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

namespace velmotra {

namespace {

// Every record answer has this length, and any byte no field sets stays zero.
constexpr std::size_t RecordSize = 32;

// The faults the unit has stored when the car is made: a passenger belt pretensioner circuit and a supply
// voltage that once dipped.
constexpr std::uint16_t StoredFaults[] = {0x9001, 0x9042};

// Squib resistances in ohms: the middle of each component's tolerance band, and how far it wanders.
struct Squib {
    double Ohms;
    double Swing;
    double PeriodS;
};
// The table is indexed by restraint number. For example, the first squib reads 2.3 + 0.15 = 2.45 Ω
// at t = 1.75 s, a quarter of its 7 s period.
constexpr Squib Squibs[RestraintCount] = {{2.3, 0.15, 7}, {2.2, 0.15, 9}, {2.8, 0.2, 11}, {2.6, 0.2, 13}};

// What the passport records hold, as their rows show it.
struct Stored {
    AirbagTarget Target;
    std::uint8_t Slot;
    std::string_view Shown; // hex digits, text or a whole number, as the row shows it
};
// A row whose field is absent from the record being asked for is skipped, so this one table serves
// every passport record id.
constexpr Stored Passport[] = {
    // The detection reads the part number digits and the hardware version from this record too.
    {AirbagTarget::Passport, 0, "1183824010"},
    {AirbagTarget::Passport, 1, "27"},
    {AirbagTarget::Passport, 2, "VLM"},
    {AirbagTarget::Passport, 3, "240117"},
    {AirbagTarget::Passport, 4, "0A03"},
    {AirbagTarget::Passport, 5, "0312"},
    {AirbagTarget::Passport, 6, "4"},
    {AirbagTarget::Passport, 7, "2"},
    {AirbagTarget::Passport, 8, "1105"},
    {AirbagTarget::Passport, 9, "11"},
    {AirbagTarget::Passport, 10, "0F"},
    {AirbagTarget::Passport, 11, "01"},
    {AirbagTarget::Passport, 13, "0912"},
    {AirbagTarget::Passport, 14, "48213"},
    {AirbagTarget::Passport, 15, "5AC3E107"},
    {AirbagTarget::Passport, 16, "7D21"},
    {AirbagTarget::Passport, 17, "0B6E"},
    {AirbagTarget::Passport, 18, "03"},
    {AirbagTarget::Vehicle, 0, "150312"},
    {AirbagTarget::Vehicle, 1, "200614"},
    {AirbagTarget::Vehicle, 2, "XTA111940C0123456"},
};

// Returns the first layout field with this record id, target and slot, or null when the layout has
// none. Every encode in Record goes through it.
const Field* FieldOf(std::uint8_t id, AirbagTarget target, std::size_t slot) {
    const auto fields = AirbagFields();
    const auto it = std::find_if(fields.begin(), fields.end(), [&](const AirbagField& f) {
        return f.Record == id && f.Target == target && static_cast<std::size_t>(f.Value.Slot) == slot;
    });
    return it == fields.end() ? nullptr : &it->Value;
}

} // namespace

// faults_ starts as a copy of StoredFaults, so each new unit holds both faults again.
VirtualAirbag::VirtualAirbag(Clock::time_point created)
    : VirtualUnit(AirbagAddress), created_(created),
      faults_(std::begin(StoredFaults), std::end(StoredFaults)) {}

Bytes VirtualAirbag::Record(std::uint8_t id, Clock::time_point now) const {
    Bytes record(RecordSize, 0);
    record[0] = 0x61;
    record[1] = id;
    const auto flag = [&](AirbagTarget target, std::size_t index, bool set) {
        if (const auto* field = FieldOf(id, target, index)) EncodeField(*field, set ? 1.0 : 0.0, record);
    };
    const auto number = [&](AirbagTarget target, std::size_t index, double value) {
        if (const auto* field = FieldOf(id, target, index)) EncodeField(*field, value, record);
    };
    // The seconds since creation drive the squib resistance swings in record 0x85.
    const double t = std::chrono::duration<double>(now - created_).count();
    switch (id) {
    case 0x8A:
        // The count follows faults_, so after a clear command it reads 0.
        number(AirbagTarget::Param, 0, static_cast<double>(faults_.size()));
        number(AirbagTarget::Param, 1, 0);
        flag(AirbagTarget::Param, 3, true);    // the unit is configured
        flag(AirbagTarget::Param, 11, true);   // diagnosis runs
        flag(AirbagTarget::Param, 4, locked_); // the warning lamp is lit while locked
        number(AirbagTarget::Param, 14, 3);
        flag(AirbagTarget::Locked, 0, locked_);
        flag(AirbagTarget::PassengerOff, 0, passengerOff_);
        flag(AirbagTarget::Param, 15, passengerOff_);
        for (std::size_t i = 0; i < RestraintCount; ++i)
            flag(AirbagTarget::Fitted, i, true);
        break;
    case 0x89:
        flag(AirbagTarget::Param, 16, true);
        break;
    case 0x85:
        for (std::size_t i = 0; i < RestraintCount; ++i) {
            const Squib& s = Squibs[i];
            const double ohms = s.Ohms + s.Swing * std::sin(2 * std::numbers::pi * t / s.PeriodS);
            number(AirbagTarget::Resistance, i, ohms);
        }
        break;
    // This branch serves the remaining ids Lookup lets through: 0x80, 0xC1, 0xB0, 0xC0 and 0x81.
    default:
        for (const auto& stored : Passport)
            if (const auto* field = FieldOf(id, stored.Target, stored.Slot))
                EncodeField(*field, stored.Shown, record);
        flag(AirbagTarget::Passport, 12, true);
        break;
    }
    return record;
}

Bytes VirtualAirbag::FaultList() const {
    // The answer is the answer id and the count, then three bytes per fault: high byte, low byte
    // and 0x20. With both stored faults that is 8 bytes: 2, 90 01 20, 90 42 20.
    Bytes answer{AirbagFaultAnswerId, static_cast<std::uint8_t>(faults_.size())};
    for (const std::uint16_t code : faults_) {
        answer.push_back(static_cast<std::uint8_t>(code >> 8));
        answer.push_back(static_cast<std::uint8_t>(code));
        answer.push_back(0x20); // stored, not present now
    }
    return answer;
}

std::optional<Bytes> VirtualAirbag::Lookup(std::span<const std::uint8_t> request, Clock::time_point now) {
    // An empty request gets no answer, and the check happens before the lock is taken.
    if (request.empty()) return std::nullopt;
    std::lock_guard lock(mutex_);
    const Bytes asked(request.begin(), request.end());
    // The helper echoes the first echoed bytes of the request with 0x40 added to the service id.
    // For example, 14 FF 00 becomes 54 FF 00, while 3B D7 19 with echoed 2 becomes 7B D7.
    const auto positive = [&](std::size_t echoed) {
        Bytes answer(asked.begin(),
                     asked.begin() + static_cast<std::ptrdiff_t>(std::min(echoed, asked.size())));
        answer[0] = static_cast<std::uint8_t>(answer[0] + 0x40);
        return Frame(answer);
    };
    // Only two-byte reads of the ids listed below are answered; any other 0x21 request gets
    // nothing.
    if (asked.size() == 2 && asked[0] == 0x21) {
        for (const std::uint8_t id : {0x8A, 0x85, 0x89, 0x80, 0xC1, 0xB0, 0xC0, 0x81})
            if (asked[1] == id) return Frame(Record(id, now));
        return std::nullopt;
    }
    if (asked == Bytes{0x17, 0xFF, 0x00}) return Frame(FaultList());
    if (asked == Bytes{0x14, 0xFF, 0x00}) {
        faults_.clear();
        return positive(3);
    }
    if (asked == Bytes{0x11, 0x01}) return positive(2);
    if (asked == Bytes{0x3B, 0xE0} || asked == Bytes{0x3B, 0xD0}) {
        // E0 locks the unit and D0 unlocks it. The lock is shown by the Locked flag and by Param 4
        // in record 0x8A.
        locked_ = asked[1] == 0xE0;
        return positive(2);
    }
    if (asked == Bytes{0x3B, 0xD7, 0x06} || asked == Bytes{0x3B, 0xD7, 0x19}) {
        // 19 turns the passenger restraint off and 06 turns it back on.
        passengerOff_ = asked[2] == 0x19;
        return positive(2);
    }
    // Any other request, including one of another length, gets no answer.
    return std::nullopt;
}

std::unique_ptr<VirtualUnit> MakeKalinaAirbag(VirtualUnit::Clock::time_point created) {
    return std::make_unique<VirtualAirbag>(created);
}

} // namespace velmotra
