#include "VirtualImmobilizer.h"

#include "TableUnit.h"

#include "core/Field.h"
#include "immobilizer/ImmoTables.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <span>
#include <string_view>

namespace velmotra {

namespace {

using Clock = VirtualUnit::Clock;

// A value an immobilizer stores, by the grid row that shows it: the hex digits of a byte string, or the
// number of the others (the key type's byte, the count of taught keys).
struct Stored {
    int Row;
    std::string_view Hex = {};
    double Number = 0;
};

// What the APS-6 stores: the code, the key data and the makers' numbers.
constexpr Stored Aps6Values[] = {
    {0, "4A7C"},
    {.Row = 1, .Number = 0x06},
    {2, "1234"},
    {3, "A1B2C3D4"},
    {.Row = 4, .Number = 3},
    {5, "0A1B2C3D"},
    {6, "11223344"},
    {7, "55667788"},
    {8, "41505336"},
    {9, "0012D687"},
};

// What the APS-6.1 stores, and the door module's copies of the black keys (rows 10 to 13): the fourth
// black key was never taught to the door module.
constexpr Stored Aps61Values[] = {
    {0, "5B80"},
    {.Row = 1, .Number = 0x04},
    {2, "0F2E"},
    {3, "10203040"},
    {.Row = 4, .Number = 4},
    {5, "CAFE0001"},
    {6, "10203041"},
    {7, "10203042"},
    {8, "10203043"},
    {9, "00000000"},
    {10, "10203041"},
    {11, "10203042"},
    {12, "10203043"},
    {13, "FFFFFFFF"},
    {14, "41505361"},
    {15, "00345678"},
};

struct KeyRead {
    std::uint8_t Lid;
    Bytes Data; // after 61 <lid>
};

// The APS-6's records of the third and fourth black key, which its grid does not show.
const KeyRead Aps6Unshown[] = {
    {0x73, {0x00, 0x00, 0x00, 0x00}},
    {0x74, {0x00, 0x00, 0x00, 0x00}},
};

// An input's state goes over from its first state to the other every period.
struct VirtualInput {
    std::uint8_t Lid;
    std::uint8_t First;
    int PeriodS;
};

// Long periods, so that a short run (and a console test) sees the first states.
constexpr VirtualInput Inputs[] = {
    {0x66, 1, 20}, {0x62, 1, 30}, {0x65, 1, 8},  {0x64, 1, 12},
    {0x67, 0, 10}, {0x51, 0, 14}, {0x50, 0, 16}, {0x54, 0, 18},
};

constexpr std::uint8_t Actuators[] = {0x52, 0x53, 0x57, 0x61, 0x75, 0x70, 0xA1, 0xA3};
constexpr std::uint8_t Aps61Routines[] = {0x61, 0x62, 0xA1, 0x57};

void AddReads(TableUnit& unit, std::span<const KeyRead> reads) {
    for (const auto& read : reads) {
        Bytes data{0x61, read.Lid};
        data.insert(data.end(), read.Data.begin(), read.Data.end());
        unit.On({0x21, read.Lid}, data);
    }
}

// The records of 21 <lid> a source answers with: the profile's rows of that source run backwards from the
// stored values, so that the unit answers what the tester's grid reads.
void AddStoredReads(TableUnit& unit, const ImmoProfile& profile, std::uint8_t source,
                    std::span<const Stored> values) {
    std::map<std::uint8_t, Bytes> records;
    for (const ImmoParam& row : profile.Params) {
        if (row.Source != source) continue;
        const auto value = std::find_if(values.begin(), values.end(),
                                        [&](const Stored& stored) { return stored.Row == row.Value.Slot; });
        if (value == values.end()) continue;
        Bytes& record = records[row.Lid];
        if (record.empty()) record = {0x61, row.Lid};
        record.resize(std::max(record.size(), static_cast<std::size_t>(FieldEnd(row.Value))));
        if (row.Value.Kind == Read::Bytes)
            EncodeField(row.Value, value->Hex, record);
        else
            EncodeField(row.Value, value->Number, record);
    }
    for (const auto& [lid, record] : records)
        unit.On({0x21, lid}, record);
}

class VirtualAps6 : public TableUnit {
public:
    VirtualAps6(std::span<const IdentificationText> ids, Clock::time_point created)
        : TableUnit(0xC0), created_(created) {
        for (const auto& id : ids)
            On({0x1A, id.Option}, IdentificationData(id.Option, id.Text));
        AddStoredReads(*this, Aps6Profile(), ImmoAddress, Aps6Values);
        AddReads(*this, Aps6Unshown);
    }

protected:
    std::optional<Bytes> Lookup(std::span<const std::uint8_t> request, Clock::time_point now) override {
        if (request.empty()) return std::nullopt;
        switch (request[0]) {
        case 0x21:
            if (request.size() == 2 && request[1] == 0x23) return Frame(Bytes{0x61, 0x23, State(now)});
            break;
        case 0x18:
            return Frame(Bytes{0x58, 0x01, 0x00, stored_, Current(now), further_, 0x00, 0x00});
        case 0x14:
            stored_ = 0;
            further_ = 0;
            return Frame(Bytes{0x54, 0x00});
        case 0x30:
            if (auto answer = Control(request, now)) return Frame(*answer);
            break;
        default:
            break;
        }
        return TableUnit::Lookup(request, now);
    }

private:
    std::optional<Bytes> Control(std::span<const std::uint8_t> request, Clock::time_point now) {
        if (request.size() < 3) return std::nullopt;
        const std::uint8_t lid = request[1];
        const bool actuator =
            std::find(std::begin(Actuators), std::end(Actuators), lid) != std::end(Actuators);
        const auto input = InputState(lid, now);
        if (request.size() == 3 && request[2] == 0x01) {
            if (input) return Bytes{0x70, lid, 0x01, *input};
            if (actuator) return Bytes{0x70, lid, 0x01, actuators_[lid]};
        }
        if (!actuator) return std::nullopt;
        if (request.size() == 3 && request[2] == 0x00) {
            actuators_[lid] = 0;
            return Bytes{0x70, lid, 0x00};
        }
        if (request.size() == 4 && request[2] == 0x06) {
            actuators_[lid] = request[3];
            return Bytes{0x70, lid, 0x06, request[3]};
        }
        return std::nullopt;
    }

    std::optional<std::uint8_t> InputState(std::uint8_t lid, Clock::time_point now) const {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - created_).count();
        for (const auto& input : Inputs)
            if (input.Lid == lid)
                return static_cast<std::uint8_t>(input.First ^ ((seconds / input.PeriodS) & 1));
        return std::nullopt;
    }

    bool IgnitionOn(Clock::time_point now) const { return InputState(0x66, now).value_or(0) == 1; }

    // A stored code; disarmed by its own key while the ignition is on.
    std::uint8_t State(Clock::time_point now) const { return IgnitionOn(now) ? 0x05 : 0x01; }
    // With the ignition off there is no transponder in the lock.
    std::uint8_t Current(Clock::time_point now) const { return IgnitionOn(now) ? 0x00 : 0x40; }

    Clock::time_point created_;
    // "Нет транспондера", a red key storage error, an antenna circuit fault at the password reading.
    std::uint8_t stored_ = 0x42;
    std::uint8_t further_ = 0x0A;
    std::map<std::uint8_t, std::uint8_t> actuators_;
};

class VirtualAps61 : public TableUnit {
public:
    VirtualAps61() : TableUnit(0xC0) {
        On({0x1A, 0x80}, IdentificationData(0x80, "AM62R15 11186-3830010-10"));
        AddStoredReads(*this, Aps61Profile(), ImmoAddress, Aps61Values);
        for (const std::uint8_t routine : Aps61Routines)
            On({0x31, routine}, Bytes{0x71, routine});
    }

protected:
    std::optional<Bytes> Lookup(std::span<const std::uint8_t> request, Clock::time_point now) override {
        if (request.size() == 2 && request[0] == 0x21 && request[1] == 0x23) {
            Bytes data{0x61, 0x23};
            data.insert(data.end(), status_.begin(), status_.end());
            return Frame(data);
        }
        if (request.size() == 2 && request[0] == 0x14) {
            status_.fill(0);
            return Frame(Bytes{0x54, 0x00});
        }
        return TableUnit::Lookup(request, now);
    }

private:
    // A transponder that did not answer during a taught key's check, at step 6 of a learning procedure.
    std::array<std::uint8_t, 6> status_{0x00, 0x25, 0x02, 0x20, 0x04, 0x10};
};

} // namespace

std::unique_ptr<TableUnit> MakeVirtualAps6(std::span<const IdentificationText> ids,
                                           Clock::time_point created) {
    return std::make_unique<VirtualAps6>(ids, created);
}

std::shared_ptr<VirtualCar> MakeAps61Car(VirtualCar::Clock::time_point) {
    auto car = std::make_shared<VirtualCar>();
    car->Add(std::make_unique<VirtualAps61>());
    auto doorModule = std::make_unique<TableUnit>(0xA1);
    doorModule->On({0x1A, 0x80}, IdentificationData(0x80, "11186-6512010 MDV"));
    AddStoredReads(*doorModule, Aps61Profile(), DoorModuleAddress, Aps61Values);
    car->Add(std::move(doorModule));
    car->Group({0xC0, 0xA1});
    return car;
}

std::span<const UnitCarEntry> ImmobilizerCars() {
    static const UnitCarEntry cars[] = {
        {{"aps61", "ВАЗ 2170 Приора: АПС-6.1 и модуль двери водителя (без ЭБУ двигателя, тип 0)", 0},
         MakeAps61Car},
    };
    return cars;
}

} // namespace velmotra
