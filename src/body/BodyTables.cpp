#include "BodyTables.h"

#include <algorithm>
#include <cstdio>

namespace velmotra {

namespace {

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

// Rows of the labels and the parameter grid by name, so that the record tables read as the captions do.
enum LabelRow : int {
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

enum ParamRow : int {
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

constexpr std::uint8_t Bit(int n) {
    return static_cast<std::uint8_t>(1u << n);
}

constexpr BodyField Shown(int pos, int bit, BodyIndicator indicator) {
    return {static_cast<std::uint8_t>(pos),
            BodyForm::Bits,
            Bit(bit),
            BodyTarget::Indicator,
            static_cast<int>(indicator),
            "",
            ""};
}
constexpr BodyField Flag(int pos, int bit, BodyTarget target, int index, const char* set, const char* clear) {
    return {static_cast<std::uint8_t>(pos), BodyForm::Bits, Bit(bit), target, index, set, clear};
}
constexpr BodyField Yes(int pos, int bit, int label) {
    return Flag(pos, bit, BodyTarget::StateLabel, label, "ДА", "НЕТ");
}
constexpr BodyField Decimal(int pos, int param) {
    return {static_cast<std::uint8_t>(pos), BodyForm::Decimal, 0xFF, BodyTarget::Param, param};
}

using enum BodyIndicator;

constexpr BodyField StatusFields[] = {
    Shown(2, 0, PPdown),
    Shown(2, 1, ZPdown),
    Shown(2, 2, PPup),
    Shown(2, 3, ZPup),
    Shown(2, 4, RGlass),
    Flag(2, 5, BodyTarget::Param, Immobilization, "Нет", "Да"),
    Flag(2, 6, BodyTarget::Param, AlarmOff, "Нет", "Да"),
    Flag(2, 7, BodyTarget::Param, ImmobilizerOff, "Нет", "Да"),
    Shown(3, 0, PLdown),
    Shown(3, 1, ZLdown),
    Shown(3, 2, PLup),
    Shown(3, 3, ZLup),
    Flag(3, 4, BodyTarget::BlockRead, 0, "", nullptr),
    Shown(3, 5, Image3),
    Shown(3, 6, Image1),
    Shown(3, 7, Image2),
    // The fob's light is lit while any of its buttons is pressed.
    {3, BodyForm::Bits, Bit(5) | Bit(6) | Bit(7), BodyTarget::Indicator, static_cast<int>(Image4), "", ""},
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
    Flag(6, 5, BodyTarget::Param, Ignition, "Да", "Нет"),
    Flag(7, 0, BodyTarget::Software, 2, "Одновременный", "Ступенчатый"),
};

constexpr BodyField ExtraFields[] = {
    Flag(5, 7, BodyTarget::Param, Overheat, "Да", "Нет"),
    Decimal(4, MotorReturn),
};

constexpr BodyField DoorFields[] = {
    Flag(2, 5, BodyTarget::Param, ExtraSensor, "Нет", "Есть"),
    Yes(2, 0, Boot),
    Yes(2, 1, Bonnet),
    Yes(2, 2, FrontRightDoor),
    Yes(2, 3, RearDoors),
    Flag(3, 6, BodyTarget::Param, RearHeater, "Включен", "Выключен"),
    {5, BodyForm::Supply, 0xFF, BodyTarget::Param, Supply},
};

constexpr BodyField AlarmFields[] = {
    Flag(2, 4, BodyTarget::Param, AlarmZoneBoot, "Да", "Нет"),
    Flag(2, 5, BodyTarget::Param, AlarmZoneBonnet, "Да", "Нет"),
    Flag(2, 6, BodyTarget::Param, AlarmZoneDriverDoor, "Да", "Нет"),
    Flag(2, 7, BodyTarget::Param, AlarmZonePassengerDoor, "Да", "Нет"),
    Flag(3, 0, BodyTarget::Param, AlarmZoneRearDoor, "Да", "Нет"),
    Flag(3, 1, BodyTarget::Param, AlarmZoneLockButton, "Да", "Нет"),
    Flag(3, 2, BodyTarget::Param, AlarmZoneKey, "Да", "Нет"),
    Flag(3, 3, BodyTarget::Param, AlarmZoneIgnition, "Да", "Нет"),
    Decimal(4, AlarmCount),
    Decimal(5, AlarmReturn),
};

struct RecordEntry {
    std::uint8_t Record;
    std::span<const BodyField> Fields;
};

constexpr RecordEntry Records[] = {
    {0x26, StatusFields},
    {0x33, ExtraFields},
    {0x34, DoorFields},
    {0x35, AlarmFields},
};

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

constexpr BodyFaultCommandEntry Commands[] = {
    {1, "Сброс ошибок ЭП", {{{BodyController, {0x14, 0x00}}}}, 1, true},
    {2, "Сброс ошибок МДВ", {{{DoorModule, {0x14, 0x00}}}}, 1, true},
    {3, "Сброс всех ошибок", {{{BodyController, {0x14, 0x00}}, {DoorModule, {0x14, 0x00}}}}, 2, true},
    {4, "Очистка буфера радиоканала", {{{DoorModule, {0x31, 0x11}}}}, 1, true},
    {5, "Сброс контроллера ЭП", {{{BodyController, {0x11, 0x00}}}}, 1, false},
    {6, "Сброс МДВ", {{{DoorModule, {0x11, 0x00}}}}, 1, false},
};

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
    for (const auto& entry : Records)
        if (entry.Record == record) return entry.Fields;
    return {};
}

std::span<const ConfigItem> ConfigItems() {
    return Items;
}

int ConfigWriteByte(const ConfigItem& item, std::string_view value) {
    if (!item.Writable) return -1;
    if (value == item.SetValue) return ConfigSetByte;
    if (value == item.ClearValue) return ConfigClearByte;
    return -1;
}

std::vector<std::array<std::uint8_t, 3>> ConfigWrites(const ConfigValues& values) {
    std::vector<std::array<std::uint8_t, 3>> writes;
    for (const auto& item : Items) {
        const int value = ConfigWriteByte(item, values[static_cast<std::size_t>(item.Item - 1)]);
        if (value < 0) continue;
        writes.push_back(
            {0x3B, static_cast<std::uint8_t>(0x30 + item.Item), static_cast<std::uint8_t>(value)});
    }
    return writes;
}

std::span<const BodyFaultCommandEntry> BodyFaultCommands() {
    return Commands;
}

const BodyFaultCommandEntry* BodyFaultCommandOf(int command) {
    const auto found =
        std::find_if(std::begin(Commands), std::end(Commands),
                     [command](const BodyFaultCommandEntry& e) { return e.Command == command; });
    return found == std::end(Commands) ? nullptr : &*found;
}

std::string_view FaultListCaption(BodyFaultList list) {
    return ListCaptions[static_cast<std::size_t>(list)];
}

std::string SupplyVoltage(std::uint8_t raw, std::string_view separator) {
    // The general form: the shortest of 15 significant digits, so 160 gives "13.2", not 13.200000000000001.
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", raw * 0.05 + 5.2);
    std::string out = text;
    if (const auto point = out.find('.'); point != std::string::npos)
        out.replace(point, 1, separator.empty() ? "." : separator);
    return out;
}

} // namespace velmotra
