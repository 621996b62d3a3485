/*
 * Holds the steering units' fixed tables: where each live value sits in the EMUR's two layouts and
 * the Mando's one, and how it is scaled. It also holds the captions of each grid and indicator,
 * the mode lamps, the equipment rows and the identification text fields. The exported functions
 * only hand out spans over these arrays or pick an entry. LayoutOfFormat and EmurLayoutOf are used
 * in turn: a format byte picks the layout, and the layout picks its table.
 */
#include "SteeringLayouts.h"

namespace velmotra {

namespace {

// A live value with Decimals after the point.
constexpr Field Number(int slot, Read kind, int pos, int decimals = 0, double scale = 1, double offset = 0) {
    // All live values share SteeringPrecision, so rows differ only in position, decimals, scale
    // and offset.
    return FixedRow(slot, kind, pos, SteeringPrecision, decimals, scale, offset);
}

// The unit counts below what the tester shows: the raw count is shifted right, then divided, as whole
// numbers.
constexpr Field Stepped(Field row, int shift, int div) {
    // Changes a copy of the row. With shift 6 and divisor 1, a raw speed count of 3200 shows as
    // 3200 >> 6 = 50.
    row.Shift = shift;
    row.Div = div;
    return row;
}

// A value that the layout does not have.
constexpr Field Dash(int slot) {
    // Show::None marks the slot as one the layout lacks, which ApplyValues turns into
    // MissingValueText with no number.
    return {.Slot = slot, .Kind = Read::U8, .Pos = 0, .As = Show::None};
}

// 322/65536 ≈ 0.004913 per count, the scale of layout B's slots 4 to 7.
constexpr double TorqueFactorB = 322.0 / 65536.0;
// 100/256 = 0.390625 per count, layout A's scale for the phase currents in slots 8 to 10.
constexpr double CurrentFactorA = 100.0 / 256.0;

// Chosen by format byte 0xA0. The last two numbers are the equipment-flags byte (26) and the
// mode-flags byte (27).
const EmurLayoutTable LayoutA{{{
                                  Stepped(Number(0, Read::BE16, 2), 6, 1), // speed, shifted left by 6 bits
                                  Number(1, Read::BE16, 4),                // engine speed
                                  Number(2, Read::U8, 6, 2, 1 / 10.5),     // voltage
                                  Stepped(Number(3, Read::BE16, 7, 2), 0, 100),           // P4
                                  RawPlus(Number(4, Read::BE16, 9, 1, 1 / 230.0), -2048), // torque
                                  Number(5, Read::BE16, 11),                              // phase A position
                                  Number(6, Read::BE16, 13),                              // phase B position
                                  Number(7, Read::BE16, 15),                              // phase C position
                                  Number(8, Read::BE16, 17, 0, CurrentFactorA),           // current A
                                  Number(9, Read::BE16, 19, 0, CurrentFactorA),           // current B
                                  Number(10, Read::BE16, 21, 0, CurrentFactorA),          // current C
                                  Number(11, Read::U8, 23, 2, -0.24, 67.02),              // radiator
                                  IntRow(12, Read::U8, 24),                               // fault count
                                  HexRow(13, 28),                                         // ROM sum
                                  HexRow(14, 30),                                         // EEPROM sum
                              }},
                              26,
                              27};

// Chosen by 0xA1. Slot 0 is a single byte. Slots 9 and 10 are absent. From slot 12 on, every
// position is one byte later than in layout A: fault count at 25, sums at 29 and 31, equipment at
// 27 and mode at 28.
const EmurLayoutTable LayoutB{{{
                                  IntRow(0, Read::U8, 2),
                                  Stepped(Number(1, Read::BE16, 3), 0, 10),
                                  Number(2, Read::BE16, 5, 2, 1 / 40.5),
                                  Stepped(Number(3, Read::BE16, 7, 2), 0, 100),
                                  Number(4, Read::BE16, 9, 1, TorqueFactorB),
                                  Number(5, Read::BE16, 11, 1, TorqueFactorB),
                                  Number(6, Read::BE16, 13, 1, TorqueFactorB),
                                  Number(7, Read::BE16, 15, 1, TorqueFactorB),
                                  Number(8, Read::BE16, 17, 2, 1 / 10.463),
                                  Dash(9),
                                  Dash(10),
                                  Number(11, Read::BE16, 23, 1, 1 / 256.0),
                                  IntRow(12, Read::U8, 25),
                                  HexRow(13, 29),
                                  HexRow(14, 31),
                              }},
                              27,
                              28};

// One byte per value, at positions 2 to 7, in slot order M1..M6.
constexpr Field Mando[] = {
    Number(0, Read::U8, 2, 2, 0.118),                 // voltage
    RawPlus(Number(1, Read::U8, 3, 1, 0.2795), -128), // torque
    Number(2, Read::U8, 4, 1, 0.3),                   // desired current
    IntRow(3, Read::U8, 5),                           // vehicle speed
    Number(4, Read::U8, 6, 0, 20),                    // engine speed
    Number(5, Read::U8, 7, 1, 0.3),                   // measured current
};

// Indexed by slot. The empty caption at index 3 belongs to P4, which neither EmurGraphValues nor
// EmurIndicatorValues lists.
constexpr std::string_view EmurCaptions[EmurValueCount] = {
    "Скорость автомобиля, км/час",
    "Скорость вращения ДВС, об/мин",
    "Напряжение бортовой сети, В",
    "",
    "Усилие с датчика момента, Нм",
    "Положение фазы А",
    "Положение фазы В",
    "Положение фазы С",
    "Ток потребления (ток фазы А), А",
    "Ток фазы В, А",
    "Ток фазы С, А",
    "Температура радиатора, °С",
    "Количество ошибок",
    " Контрольная сумма ПЗУ",
    " Контрольная сумма EEPROM",
};

constexpr std::string_view MandoCaptions[MandoValueCount] = {
    "Напряжение бортовой сети, В",         "Усилие с датчика момента, Нм",
    "Желаемый ток электродвигателя, А",    "Скорость автомобиля, км/час",
    "Скорость вращения двигателя, об/мин", "Измеренный ток электродвигателя, А",
};

// A lamp lights when its Bit is set in the mode-flags byte. With 0x11, the first lamp lights green
// and the relay-off alarm lights red.
constexpr ModeLamp Lamps[] = {
    {0x01, "Режим \"Готовность\" ", false},
    {0x02, "Режим \"Компенсация\" ", false},
    {0x04, "Режим \"Снижение мощности\" ", false},
    {0x08, "Задержка выкл. по замку  зажигания", false},
    {0x10, "\"Авария\" отключение силового реле", true},
    {0x20, "\"Авария\" силовое реле включено ", true},
};

constexpr std::string_view Equipment[] = {
    " Тип электродвигателя ЭМУР",
    " Датчик положения рулевого вала",
    " Датчик положения ротора электродвигателя",
    " Датчик температуры радиатора ЭБУ",
    " Датчик момента",
    " Механический редуктор",
};

// The motor type by the equipment flags' two low bits; one pattern names none.
const char* MotorTypeName(std::uint32_t flags) {
    // Only the two low bits index the array. Flags 0x07 give entry 3; flags 0x06 give entry 2, the
    // null one, which leaves equipment row 0 as it was.
    constexpr const char* Types[] = {"Коллекторный", "Бесколлекторный, индукторный", nullptr,
                                     "Бесколлекторный, синхронный"};
    return Types[flags & 0x03];
}

// The equipment grid's rows from the flags byte alone (at position 0): the motor type, then a flag each.
constexpr Field EquipmentRows[] = {
    NamedRow(0, Read::U8, 0, MotorTypeName), FlagRow(1, 0, 2, "Да", "Нет"), FlagRow(2, 0, 3, "Да", "Нет"),
    FlagRow(3, 0, 4, "Да", "Нет"),           FlagRow(4, 0, 5, "Да", "Нет"), FlagRow(5, 0, 6, "Да", "Нет"),
};

// Rows 0 to 5 take the identification texts, and rows 6 and 7 take P14 and P15.
constexpr std::string_view Passport[] = {
    " Номер по каталогу автопроизводителя",
    " Код ЭБУ поставщика",
    " Код программы ЭБУ поставщика",
    " Версия программы ЭБУ поставщика",
    " Код мастерской или номер тестера",
    " Дата программирования или производства ЭБУ",
    " Контрольная сумма ПЗУ",
    " Контрольная сумма EEPROM",
};

// Each field's position is the previous position plus the previous field's third argument (2 + 17
// = 19, 19 + 16 = 35, on to 51 + 4 = 55), so the six texts lie back to back.
constexpr Field EmurFields[] = {CodePageTextRow(0, 2, 17), CodePageTextRow(1, 19, 16),
                                CodePageTextRow(2, 35, 8), CodePageTextRow(3, 43, 7),
                                CodePageTextRow(4, 50, 1), CodePageTextRow(5, 51, 4)};

constexpr std::string_view MandoLabels[] = {"Номер по каталогу производителя", "Код ЭБУ поставщика",
                                            "Код программы ЭБУ поставщика", "Идентификатор ROM"};
constexpr Field Mando80[] = {CodePageTextRow(0, 2, 17), CodePageTextRow(1, 19, 7), CodePageTextRow(2, 26, 8)};
constexpr Field Mando90[] = {CodePageTextRow(3, 2, 17)};
// The answer for local identifier 0x80 fills labels 0 to 2; the answer for 0x90 fills label 3
// alone.
const MandoIdentification MandoIds[] = {{0x80, Mando80}, {0x90, Mando90}};

} // namespace

std::optional<EmurLayout> LayoutOfFormat(std::uint8_t formatByte) {
    // Only these two bytes choose a layout; 0xA2, for example, gives nullopt.
    if (formatByte == FormatLayoutA) return EmurLayout::A;
    if (formatByte == FormatLayoutB) return EmurLayout::B;
    return std::nullopt;
}

const EmurLayoutTable& EmurLayoutOf(EmurLayout layout) {
    // Any value other than A yields layout B.
    return layout == EmurLayout::A ? LayoutA : LayoutB;
}

std::span<const Field> MandoValues() {
    return Mando;
}

std::span<const std::string_view> EmurValueCaptions() {
    return EmurCaptions;
}

std::span<const std::string_view> MandoValueCaptions() {
    return MandoCaptions;
}

std::span<const ModeLamp> ModeLamps() {
    return Lamps;
}

std::span<const std::string_view> EquipmentCaptions() {
    return Equipment;
}

std::optional<std::string> EquipmentText(std::uint8_t flags, int row) {
    // Rows outside 0 to 5, such as 6 or -1, give nullopt before the table is indexed.
    if (row < 0 || static_cast<std::size_t>(row) >= std::size(EquipmentRows)) return std::nullopt;
    // The flags byte becomes a one-byte record, which is why every equipment row reads position 0.
    const std::uint8_t record[] = {flags};
    // A row that yields no value, such as the motor type for pattern 2, gives nullopt.
    if (auto value = DecodeField(EquipmentRows[row], record, {})) return std::move(value->Text);
    return std::nullopt;
}

std::span<const std::string_view> EmurPassportCaptions() {
    return Passport;
}

std::span<const Field> EmurIdentificationFields() {
    return EmurFields;
}

std::span<const std::string_view> MandoIdentificationCaptions() {
    return MandoLabels;
}

std::span<const MandoIdentification> MandoIdentifications() {
    return MandoIds;
}

} // namespace velmotra
