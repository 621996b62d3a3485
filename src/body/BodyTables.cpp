/*
 * Holds the body window's fixed data: row captions, per-record field tables, the configuration
 * items, the fault-window commands and the list captions. Each field table says which byte and bit
 * fill which indicator, label or row. Each table is constexpr in an unnamed namespace and is
 * reached through a span or a lookup function. A decoder gets a record's fields from RecordFields,
 * keyed by the record byte, and routes each field by its BodyTarget and Slot. ConfigWriteByte and
 * ConfigWrites turn the strings chosen in the list back into 3B write requests.
 */
#include "BodyTables.h"

#include <algorithm>

namespace velmotra {

namespace {

// Indexed by BodyLabel, so the order must match that enum; the doors-record labels sit last, from
// index 7, past the labels Started resets.
constexpr std::string_view StateLabels[StateLabelCount] = {
    "Кнопка задних противотуманных фар",
    "Передние противотуманные фары",
    "Ближний свет",
    "Габаритные огни",
    "Огни заднего хода",
    "Передняя левая дверь закрыта",
    "Замок двери водителя заблокирован",
    "Передняя правая дверь закрыта",
    "Задние двери закрыты",
    "Капот закрыт",
    "Дверь задка (багажник) закрыта",
};

// Indexed by BodyParam, so the order must match that enum; rows with no enum name (6, 15, 16, 18
// and the blank 22) are filled by no field in these tables.
constexpr std::string_view Params[ParamRowCount] = {
    " Зажигание",
    " Система иммобилизации в ЭСУД активна",
    " Сигнализация снята с охраны",
    " Иммобилайзер снят с охраны",
    " Наличие дополнительного датчика",
    " Количество срабатываний сигнализации за последний цикл",
    " Количество срабатываний от дополнительного датчика",
    "     Охранная зона: открывание багажника",
    "     Охранная зона: открывание капота",
    "     Охранная зона: открывание водительской двери",
    "     Охранная зона: открывание пассажирской двери",
    "     Охранная зона: открывание любой задней двери",
    "     Охранная зона: нажатие кнопки блокировки на МДВ",
    "     Охранная зона: поворот ключа в двери",
    "     Охранная зона: включение зажигания",
    "     Охранная зона: дополнительный датчик",
    "     Охранная зона: Пропадание питания на БУ",
    " Время до возврата в режим охраны, сек.",
    " Включена тревога охранной сигнализации",
    " Достигнут порог перегрева моторедукторов дверей",
    " Время до возврата моторедукторов в исх. состояние, сек.",
    " Обогреватель заднего стекла",
    " ",
    " Напряжение питания, В",
};

constexpr std::string_view SoftwareRows[SoftwareRowCount] = {
    " ПО контроллера электропакета",
    " ПО модуля двери водителя",
    " Режим разблокировки дверей",
};

// An indicator flag: the slot is the indicator's index, and both texts are empty because only the
// bit's state matters.
constexpr BodyField Shown(int pos, int bit, BodyIndicator indicator) {
    return {BodyTarget::Indicator, FlagRow(static_cast<int>(indicator), pos, bit, "", "")};
}
constexpr BodyField Flag(int pos, int bit, BodyTarget target, int slot, const char* set, const char* clear) {
    return {target, FlagRow(slot, pos, bit, set, clear)};
}
constexpr BodyField Flag(int pos, int bit, BodyParam param, const char* set, const char* clear) {
    return Flag(pos, bit, BodyTarget::Param, static_cast<int>(param), set, clear);
}
// A state-label flag, shown as "ДА" when the bit is set and as "НЕТ" when it is clear.
constexpr BodyField Yes(int pos, int bit, BodyLabel label) {
    return Flag(pos, bit, BodyTarget::StateLabel, static_cast<int>(label), "ДА", "НЕТ");
}
// Reads one unsigned byte at pos and shows it as a number.
constexpr BodyField Decimal(int pos, BodyParam param) {
    return {BodyTarget::Param, IntRow(static_cast<int>(param), Read::U8, pos)};
}

using enum BodyIndicator;
using enum BodyLabel;
using enum BodyParam;

// The fob's light is lit while any of its buttons is pressed.
constexpr Field FobButtons{.Slot = static_cast<int>(Image4),
                           .Kind = Read::U8,
                           .Pos = 3,
                           .As = Show::Flag,
                           .Mask = 0xE0,
                           .SetText = "",
                           .ClearText = ""};
// The supply voltage: 50 mV a step above 5.2 V, in the shortest form (160 gives "13.2").
constexpr Field SupplyVolts{.Slot = static_cast<int>(Supply),
                            .Kind = Read::U8,
                            .Pos = 5,
                            .As = Show::General,
                            .Scale = 0.05,
                            .Offset = 5.2};

// Fields of record 0x26. Immobilization, AlarmOff and ImmobilizerOff carry inverted texts, so a
// set bit shows "Нет". The last field, byte 7 bit 0, is the same bit ConfigField reads for item 1,
// with the same two texts.
constexpr BodyField StatusFields[] = {
    Shown(2, 0, PPdown),
    Shown(2, 1, ZPdown),
    Shown(2, 2, PPup),
    Shown(2, 3, ZPup),
    Shown(2, 4, RGlass),
    Flag(2, 5, Immobilization, "Нет", "Да"),
    Flag(2, 6, AlarmOff, "Нет", "Да"),
    Flag(2, 7, ImmobilizerOff, "Нет", "Да"),
    Shown(3, 0, PLdown),
    Shown(3, 1, ZLdown),
    Shown(3, 2, PLup),
    Shown(3, 3, ZLup),
    Flag(3, 4, BodyTarget::BlockRead, 0, "", nullptr),
    Shown(3, 5, Image3),
    Shown(3, 6, Image1),
    Shown(3, 7, Image2),
    {BodyTarget::Indicator, FobButtons},
    Shown(4, 0, LGlass),
    Shown(4, 1, up),
    Shown(4, 2, right),
    Shown(4, 3, down),
    Shown(4, 4, left),
    Shown(5, 2, key),
    Yes(5, 6, FrontLeftDoor),
    Yes(5, 7, DriverLock),
    Yes(6, 0, RearFogButton),
    Yes(6, 1, LowBeam),
    Yes(6, 2, SideLights),
    Yes(6, 3, Reversing),
    Yes(6, 4, FrontFog),
    Flag(6, 5, Ignition, "Да", "Нет"),
    Flag(7, 0, BodyTarget::Software, 2, "Одновременный", "Ступенчатый"),
};

// Record 0x33. Positions count within this record's answer, so byte 5 bit 7 here is unrelated to
// DriverLock's bit in the status record.
constexpr BodyField ExtraFields[] = {
    Flag(5, 7, Overheat, "Да", "Нет"),
    Decimal(4, MotorReturn),
};

// Record 0x34 fills the four door labels at the end of BodyLabel, which Started leaves untouched,
// plus the supply-voltage row.
constexpr BodyField DoorFields[] = {
    Flag(2, 5, ExtraSensor, "Нет", "Есть"),
    Yes(2, 0, Boot),
    Yes(2, 1, Bonnet),
    Yes(2, 2, FrontRightDoor),
    Yes(2, 3, RearDoors),
    Flag(3, 6, RearHeater, "Включен", "Выключен"),
    {BodyTarget::Param, SupplyVolts},
};

// Record 0x35: the alarm zones come from bytes 2 and 3, then the alarm count and the return time
// are read as plain bytes.
constexpr BodyField AlarmFields[] = {
    Flag(2, 4, AlarmZoneBoot, "Да", "Нет"),
    Flag(2, 5, AlarmZoneBonnet, "Да", "Нет"),
    Flag(2, 6, AlarmZoneDriverDoor, "Да", "Нет"),
    Flag(2, 7, AlarmZonePassengerDoor, "Да", "Нет"),
    Flag(3, 0, AlarmZoneRearDoor, "Да", "Нет"),
    Flag(3, 1, AlarmZoneLockButton, "Да", "Нет"),
    Flag(3, 2, AlarmZoneKey, "Да", "Нет"),
    Flag(3, 3, AlarmZoneIgnition, "Да", "Нет"),
    Decimal(4, AlarmCount),
    Decimal(5, AlarmReturn),
};

struct RecordEntry {
    std::uint8_t Record;
    std::span<const BodyField> Fields;
};

// Searched linearly by record byte; a record missing here yields no fields and so is not decoded.
constexpr RecordEntry Records[] = {
    {0x26, StatusFields},
    {0x33, ExtraFields},
    {0x34, DoorFields},
    {0x35, AlarmFields},
};

// Each Item must equal its position + 1, because ConfigWrites indexes the values by Item - 1. Item
// 1 is read from the status record but is never written.
constexpr ConfigItem Items[ConfigItemCount] = {
    {1, " Режим разблокировки дверей", "Одновременный", "Ступенчатый", false},
    {2, " ?", "Да", "Нет", true},
    {3, " Запрет звуков нажатия клавиш", "Да", "Нет", true},
    {4, " Запрет работы стеклоподьемника «одним нажатием»", "Да", "Нет", true},
    {5, " Автозакрытие стеклоподъемников", "Да", "Нет", true},
    {6, " Авторазблокировка дверей при выключении зажигания", "Да", "Нет", true},
    {7, " Доп световой сигнал закр. посл. охраняемой зоны", "Да", "Нет", true},
    {8, " Тип звукового сигнала", "Звуковой сигнал", "Сирена", true},
};

// Command 3 sends two requests, the controller's first. Count sets how many slots Sent() returns,
// so the empty second slot of the other commands is never sent.
constexpr BodyFaultCommandEntry Commands[] = {
    {1, "Сброс ошибок ЭП", {{{BodyController, {0x14, 0x00}}}}, 1, true},
    {2, "Сброс ошибок МДВ", {{{DoorModule, {0x14, 0x00}}}}, 1, true},
    {3, "Сброс всех ошибок", {{{BodyController, {0x14, 0x00}}, {DoorModule, {0x14, 0x00}}}}, 2, true},
    {4, "Очистка буфера радиоканала", {{{DoorModule, {0x31, 0x11}}}}, 1, true},
    {5, "Сброс контроллера ЭП", {{{BodyController, {0x11, 0x00}}}}, 1, false},
    {6, "Сброс МДВ", {{{DoorModule, {0x11, 0x00}}}}, 1, false},
};

// Indexed by the BodyFaultList value, so the order must follow that enum.
constexpr std::string_view ListCaptions[BodyFaultListCount] = {
    " Ошибки электропакета",
    " Ошибки модуля двери водителя",
    " Ошибки LIN-шины",
};

} // namespace

std::span<const std::string_view> StateLabelCaptions() {
    return StateLabels;
}

std::span<const std::string_view> BodyParamCaptions() {
    return Params;
}

std::span<const std::string_view> SoftwareCaptions() {
    return SoftwareRows;
}

std::span<const BodyField> RecordFields(std::uint8_t record) {
    // The first match wins; an unknown record gives an empty span.
    for (const auto& entry : Records)
        if (entry.Record == record) return entry.Fields;
    return {};
}

const Field* FindRecordField(std::uint8_t record, BodyTarget target, int slot) {
    // Returns the record's first field whose target and slot both match; the pointer refers into
    // the static table.
    for (const auto& field : RecordFields(record))
        if (field.Target == target && field.Value.Slot == slot) return &field.Value;
    return nullptr;
}

std::span<const ConfigItem> ConfigItems() {
    return Items;
}

int ConfigWriteByte(const ConfigItem& item, std::string_view value) {
    // Example: item 3 gives 0x55 for "Да" and 0x00 for "Нет"; item 1, or a value such as "---",
    // gives -1.
    if (!item.Writable) return -1;
    if (value == item.SetValue) return ConfigSetByte;
    if (value == item.ClearValue) return ConfigClearByte;
    return -1;
}

std::vector<std::array<std::uint8_t, 3>> ConfigWrites(const ConfigValues& values) {
    std::vector<std::array<std::uint8_t, 3>> writes;
    for (const auto& item : Items) {
        // Values are indexed by Item - 1, so item 3's value is values[2].
        const int value = ConfigWriteByte(item, values[static_cast<std::size_t>(item.Item - 1)]);
        if (value < 0) continue;
        // The local identifier is 0x30 + Item: item 3 set to "Да" becomes 3B 33 55.
        writes.push_back(
            {0x3B, static_cast<std::uint8_t>(0x30 + item.Item), static_cast<std::uint8_t>(value)});
    }
    return writes;
}

std::span<const BodyFaultCommandEntry> BodyFaultCommands() {
    return Commands;
}

const BodyFaultCommandEntry* BodyFaultCommandOf(int command) {
    // Linear search over the command table; the returned pointer refers into that static table.
    const auto found =
        std::find_if(std::begin(Commands), std::end(Commands),
                     [command](const BodyFaultCommandEntry& e) { return e.Command == command; });
    return found == std::end(Commands) ? nullptr : &*found;
}

std::string_view FaultListCaption(BodyFaultList list) {
    // No bounds check: list must be one of the BodyFaultList values.
    return ListCaptions[static_cast<std::size_t>(list)];
}

} // namespace velmotra
