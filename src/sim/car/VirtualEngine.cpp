/*
 * Simulates an engine control unit answering diagnostic requests. Lookup takes each request under
 * the mutex, chooses by the service id, and either wraps an answer with Frame or returns nullopt
 * to leave the request to the default answer. Live records are sized from the data's length table
 * and filled through the profile's layouts and the unit's own rows. Values come from the engine
 * model at the request's time. The fault list, actuator states, pending seed and granted flag
 * persist between requests: 81 relocks access, 14 empties the faults and 11 brings back the
 * present fault and zeroes the actuators.
 */
#include "VirtualEngine.h"

#include "TableUnit.h"

#include "engine/EngineCatalogue.h"
#include "engine/SecurityKey.h"
#include "link/Cp1251.h"

#include <algorithm>

namespace velmotra {

namespace {

// The faults every virtual engine starts with: an oxygen sensor heater that is still broken and a purge
// valve fault from the past.
constexpr std::uint16_t PresentFault = 0x0135;
constexpr std::uint16_t PastFault = 0x0443;

// Parameter bytes of service 30, read at request[2]: 00 hands control back and zeroes the stored
// state, 01 reports it, and 06 and 07 set it from request[3].
constexpr std::uint8_t ActuatorReturn = 0x00;
constexpr std::uint8_t ActuatorAsk = 0x01;
constexpr std::uint8_t ActuatorSwitch = 0x06;
constexpr std::uint8_t ActuatorValue = 0x07;

// For example, Negative(0x27, 0x35) gives 7F 27 35.
Bytes Negative(std::uint8_t sid, std::uint8_t code) {
    return {0x7F, sid, code};
}

// The identification record 5A 80: text fields at the places the decoder reads them, zeros between.
Bytes Identification(const EngineUnitData& data) {
    struct Field {
        std::size_t Pos;
        std::string_view Text;
    };
    const Field fields[] = {{2, data.Model},    {21, "0123456789"}, {37, "2112-14110"}, {47, data.Firmware},
                            {57, data.Vehicle}, {72, "1411020"},    {79, "12.03.2007"}, {89, "ROM 1.00"}};
    // 97 bytes is just room for the last field: "ROM 1.00" at 89 takes 8 bytes, and 89 + 8 = 97.
    Bytes record(97, 0);
    record[0] = 0x5A;
    record[1] = 0x80;
    for (const auto& field : fields) {
        // Each field is converted to CP1251 so that every character takes one byte. Text that
        // would pass the record's end is cut off. A field longer than the gap before the next one
        // is partly overwritten, because later fields are written afterwards.
        const std::string text = Utf8ToCp1251(field.Text);
        for (std::size_t i = 0; i < text.size() && field.Pos + i < record.size(); ++i)
            record[field.Pos + i] = static_cast<std::uint8_t>(text[i]);
    }
    return record;
}

// Head bytes followed by the CP1251 text, with no padding or length byte: {61 A1} and "1234567"
// give 9 bytes.
Bytes TextRecord(std::initializer_list<std::uint8_t> head, std::string_view text) {
    Bytes record(head);
    for (char c : Utf8ToCp1251(text))
        record.push_back(static_cast<std::uint8_t>(c));
    return record;
}

} // namespace

// data is kept by reference and must outlive the unit. profile_ is null when the catalogue has no
// profile for UnitType; then every live record is refused and security access is off.
VirtualEngine::VirtualEngine(const EngineUnitData& data, std::shared_ptr<const EngineModel> model)
    : VirtualUnit(data.Address), data_(data), profile_(FindEngineProfile(data.UnitType)),
      model_(std::move(model)), faults_{{PresentFault, true}, {PastFault, false}} {}

void VirtualEngine::Fill(const RecordLayout& layout, const Quantities& values,
                         const EngineModel::State& state, Bytes& answer) {
    // Each quantity is matched by slot against every row of every part. A slot that appears in
    // several rows is written into each of them, and a quantity with no row is skipped.
    for (const auto& quantities : values.Parts)
        for (const auto& quantity : quantities)
            for (const auto& part : layout.Parts)
                for (const auto& row : part)
                    if (row.Slot == quantity.Slot) EncodeField(row, quantity.Of(state), answer);
}

// Params answers both its own case and any other target.
const Quantities& VirtualEngine::ValuesFor(RecordTarget target) const {
    switch (target) {
    case RecordTarget::Adc:
        return data_.Records.Adc;
    case RecordTarget::Misfire:
        return data_.Records.Misfire;
    case RecordTarget::Knock:
        return data_.Records.Knock;
    case RecordTarget::Params:
        break;
    }
    return data_.Records.Params;
}

bool VirtualEngine::AccessFirst() const {
    return profile_ && profile_->SecurityAccess;
}

// An empty result means the id is refused. That happens with no profile, no length entry or no
// profile decoding for the id.
Bytes VirtualEngine::LiveRecord(std::uint8_t id, const EngineModel::State& state) const {
    const auto& lengths = data_.Records.Lengths;
    const auto length =
        std::find_if(lengths.begin(), lengths.end(), [id](const RecordLength& l) { return l.Id == id; });
    if (!profile_ || length == lengths.end()) return {};
    const bool decoded = std::any_of(profile_->Records.begin(), profile_->Records.end(),
                                     [id](const RecordDecoding& d) { return d.Record == id; });
    if (!decoded) return {};
    // At least 2 bytes, so 61 and the id fit even when the listed Size is 0 or 1.
    Bytes answer(std::max<std::size_t>(length->Size, 2), 0);
    answer[0] = 0x61;
    answer[1] = id;
    for (const auto& decoding : profile_->Records)
        if (decoding.Record == id) Fill(decoding.Layout, ValuesFor(decoding.Target), state, answer);
    // Own rows are written after the profile's layouts, so where they overlap, the own rows' bytes
    // win.
    for (const auto& own : data_.Records.Own)
        if (own.Id == id) Fill(own.Layout(), own.Values, state, answer);
    return answer;
}

Bytes VirtualEngine::SecurityAccess(std::span<const std::uint8_t> request) {
    const std::uint8_t sub = request.size() > 1 ? request[1] : 0;
    if (sub == 0x01) {
        // A new seed for every request, so that a key that was right once is not right again.
        seed_ = 0x3A5C17E9u + 0x9E3779B9u * ++seedsGiven_;
        // The seed goes out big-endian. The first request makes seedsGiven_ 1, giving 0x3A5C17E9 +
        // 0x9E3779B9 = 0xD8938FA2 and the answer 67 01 D8 93 8F A2.
        return {0x67,
                0x01,
                static_cast<std::uint8_t>(*seed_ >> 24),
                static_cast<std::uint8_t>(*seed_ >> 16),
                static_cast<std::uint8_t>(*seed_ >> 8),
                static_cast<std::uint8_t>(*seed_)};
    }
    // A key is only checked against a pending seed. The seed is dropped after any key, right or
    // wrong, so another try needs a new 27 01. A short request, a missing seed, any other
    // subfunction or a wrong key all get 7F 27 35.
    if (sub == 0x02 && request.size() >= 6 && seed_) {
        const std::uint32_t key = std::uint32_t{request[2]} << 24 | std::uint32_t{request[3]} << 16 |
                                  std::uint32_t{request[4]} << 8 | request[5];
        const bool right = key == SecurityKeyOf(*seed_);
        seed_.reset();
        if (right) {
            accessGranted_ = true;
            return {0x67, 0x02};
        }
    }
    return Negative(0x27, 0x35);
}

Bytes VirtualEngine::Faults() const {
    // 58, the fault count, then per fault: code high byte, code low byte, and E0 if still present
    // or 20 if past. The starting list gives 58 02 01 35 E0 04 43 20.
    Bytes answer{0x58, static_cast<std::uint8_t>(faults_.size())};
    for (const auto& fault : faults_) {
        answer.push_back(static_cast<std::uint8_t>(fault.Code >> 8));
        answer.push_back(static_cast<std::uint8_t>(fault.Code));
        answer.push_back(fault.StillPresent ? 0xE0 : 0x20);
    }
    return answer;
}

Bytes VirtualEngine::Actuator(std::span<const std::uint8_t> request) {
    if (request.size() < 3) return Negative(0x30, 0x12);
    const std::uint8_t id = request[1];
    const std::uint8_t parameter = request[2];
    // operator[] creates a zero entry on first use, so asking about an untouched actuator reports
    // 0.
    auto& state = actuators_[id];
    switch (parameter) {
    case ActuatorReturn:
        state = 0;
        return {0x70, id, ActuatorReturn};
    case ActuatorAsk:
        return {0x70, id, ActuatorAsk, state};
    case ActuatorSwitch:
    case ActuatorValue:
        if (request.size() < 4) return Negative(0x30, 0x12);
        state = request[3];
        // An idle speed value is also given back where the window reads it, at the seventh byte.
        return {0x70, id, parameter, state, 0x00, 0x00, state};
    default:
        return Negative(0x30, 0x12);
    }
}

std::optional<Bytes> VirtualEngine::Lookup(std::span<const std::uint8_t> request, Clock::time_point now) {
    if (request.empty()) return std::nullopt;
    // Every branch below reads or changes state that persists between requests, so the lock covers
    // the whole dispatch.
    std::lock_guard lock(mutex_);
    const std::uint8_t sid = request[0];
    const std::uint8_t option = request.size() > 1 ? request[1] : 0;
    switch (sid) {
    case 0x3E: {
        // The positive answer repeats what followed the service id (3E 01 gets 7E 01, a bare 3E gets 7E).
        Bytes answer{0x7E};
        answer.insert(answer.end(), request.begin() + 1, request.end());
        return Frame(answer);
    }
    case 0x1A:
        // Stored readings take precedence over the made-up ones for the same option.
        for (const auto& reading : data_.Identifications)
            if (reading.Option == option) return Frame(IdentificationData(option, reading.Text));
        if (option == 0x80) return Frame(Identification(data_));
        if (option == 0x90) return Frame(IdentificationData(0x90, data_.Model));
        if (option == 0x91) return Frame(IdentificationData(0x91, "0123456789"));
        if (option == 0x97) return Frame(IdentificationData(0x97, data_.Vehicle));
        if (option == 0x9A) return Frame(IdentificationData(0x9A, data_.Firmware));
        return Frame(Negative(sid, 0x12));
    case 0x21: {
        // The access check comes only after a record is found, so an unknown id still gets 7F 21
        // 12 while the unit is locked.
        if (auto answer = LiveRecord(option, model_->At(now)); !answer.empty())
            return Frame(AccessFirst() && !accessGranted_ ? Negative(sid, 0x33) : answer);
        // The A0 to A3 records are reached only when the type has no live record of that id.
        if (option == 0xA1) return Frame(TextRecord({0x61, 0xA1}, "1234567"));
        if (option == 0xA2) return Frame(TextRecord({0x61, 0xA2}, "7654321"));
        if (option == 0xA3) return Frame(TextRecord({0x61, 0xA3}, "2007-03-12"));
        if (option == 0xA0) return Frame(Bytes{0x61, 0xA0, 0x01, 0x00, 0x00, 0x00});
        return Frame(Negative(sid, 0x12));
    }
    case 0x18:
        return Frame(Faults());
    case 0x14:
        // Both faults go. A later reset brings back only the present one, so the past fault never
        // returns.
        faults_.clear();
        // Echoes the option and the byte after it, or 0 when the request has no such byte.
        return Frame(Bytes{0x54, option, request.size() > 2 ? request[2] : std::uint8_t{0}});
    case 0x11:
        // After a reset the unit finds again what is still wrong.
        if (std::none_of(faults_.begin(), faults_.end(),
                         [](const Fault& f) { return f.Code == PresentFault; }))
            faults_.push_back({PresentFault, true});
        actuators_.clear();
        return Frame(Bytes{0x51, option});
    case 0x30:
        return Frame(Actuator(request));
    case 0x83:
        // AccessTimingParameter: the MP7.0 units are asked to set their timing before the first record.
        if (option == 0x03) return Frame(Bytes{0xC3, 0x03});
        return Frame(Negative(sid, 0x12));
    case 0x81:
        // A new session starts locked; the start itself gets the default answer.
        accessGranted_ = false;
        seed_.reset();
        return std::nullopt;
    case 0x27:
        // Units without security access leave service 27 to the default answer.
        if (!AccessFirst()) return std::nullopt;
        return Frame(SecurityAccess(request));
    default:
        return std::nullopt;
    }
}

} // namespace velmotra
