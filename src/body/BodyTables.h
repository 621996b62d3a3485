#pragma once

#include "BodyView.h"

#include "core/Field.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace velmotra {

// Addresses of the body electronics: communication starts at 0xC0, which also gives the status record and
// takes the configuration; 0xA0 is the body controller ("ЭП"), 0xA1 the driver's door module ("МДВ").
inline constexpr std::uint8_t BodyGateway = 0xC0;
inline constexpr std::uint8_t BodyController = 0xA0;
inline constexpr std::uint8_t DoorModule = 0xA1;

inline constexpr std::size_t StateLabelCount = 11;
inline constexpr std::size_t ParamRowCount = 24;
inline constexpr std::size_t SoftwareRowCount = 3;
inline constexpr std::size_t LinRowCount = 3;

inline constexpr std::string_view Unknown = "---";

std::span<const std::string_view> StateLabelCaptions();
std::span<const std::string_view> BodyParamCaptions();
std::span<const std::string_view> SoftwareCaptions();
// The state labels and parameter rows the start step and closing set back to "---" (the labels the doors
// record fills are left as they are).
inline constexpr std::size_t StateLabelsReset = 7;

// Where a field of a record goes.
enum class BodyTarget { Indicator, StateLabel, Param, Software, BlockRead };

// The rows of the state labels and of the parameter grid by name, so that the record tables (and the
// virtual unit that answers them) read as the captions do.
enum class BodyLabel : int {
    RearFogButton,
    FrontFog,
    LowBeam,
    SideLights,
    Reversing,
    FrontLeftDoor,
    DriverLock,
    FrontRightDoor,
    RearDoors,
    Bonnet,
    Boot,
};

enum class BodyParam : int {
    Ignition,
    Immobilization,
    AlarmOff,
    ImmobilizerOff,
    ExtraSensor,
    AlarmCount,
    AlarmZoneBoot = 7,
    AlarmZoneBonnet,
    AlarmZoneDriverDoor,
    AlarmZonePassengerDoor,
    AlarmZoneRearDoor,
    AlarmZoneLockButton,
    AlarmZoneKey,
    AlarmZoneIgnition,
    AlarmReturn = 17,
    Overheat = 19,
    MotorReturn,
    RearHeater,
    Supply = 23,
};

// One value of a record and where it goes: Value.Slot is the indicator, label or row of its target. A flag
// shown as an indicator lights it when set; a flag that only asks for the lock state has no clear text.
struct BodyField {
    BodyTarget Target;
    Field Value;
};

// The fields of the records 61 26 (status), 61 33 (extra parameters), 61 34 (doors and supply) and
// 61 35 (alarm zones); empty for any other record.
std::span<const BodyField> RecordFields(std::uint8_t record);
// The field of a record that fills slot of target; nullptr when the record has none.
const Field* FindRecordField(std::uint8_t record, BodyTarget target, int slot);

// One item of the configuration list: its key, and the values it offers for a set and a clear bit of the
// status record's byte D7 (bit Item - 1). Writable items are written with the local identifier 0x30 + Item:
// 0x55 for the set value, 0x00 for the clear one.
struct ConfigItem {
    int Item;
    std::string_view Key;
    const char* SetValue;
    const char* ClearValue;
    bool Writable;
};
// The status record's byte that holds the items' bits.
inline constexpr int ConfigByte = 7;
// The row that reads an item's value from the status record (Slot: the item's row of the list).
constexpr Field ConfigField(const ConfigItem& item) {
    return FlagRow(item.Item - 1, ConfigByte, item.Item - 1, item.SetValue, item.ClearValue);
}
inline constexpr std::uint8_t ConfigSetByte = 0x55;
inline constexpr std::uint8_t ConfigClearByte = 0x00;

std::span<const ConfigItem> ConfigItems();
// The byte a value of an item is written with; -1 for an item that is never written and for a value the
// item does not offer (such as "---"), which is then not written.
int ConfigWriteByte(const ConfigItem& item, std::string_view value);
// The bytes of the write requests for the list's values, in item order: 3B lid v.
std::vector<std::array<std::uint8_t, 3>> ConfigWrites(const ConfigValues& values);

// The fault window's commands (BodyFaultCommand 1 to 6): the button that asks for one, and the requests
// that carry it out, in order.
struct BodyRequest {
    std::uint8_t Target;
    std::array<std::uint8_t, 2> Data;
};
struct BodyFaultCommandEntry {
    int Command;
    std::string_view Caption;
    std::array<BodyRequest, 2> Requests;
    std::size_t Count;
    bool Visible; // the last two buttons are hidden and disabled in the window

    std::span<const BodyRequest> Sent() const { return std::span(Requests).first(Count); }
};
std::span<const BodyFaultCommandEntry> BodyFaultCommands();
// nullptr for 0 and for any value that names no command.
const BodyFaultCommandEntry* BodyFaultCommandOf(int command);

// The fault window's lists by their captions.
std::string_view FaultListCaption(BodyFaultList list);

} // namespace velmotra
