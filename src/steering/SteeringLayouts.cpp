#include "SteeringLayouts.h"

#include "link/Cp1251.h"

namespace velmotra {

namespace {

using F = ValueForm;

constexpr double TorqueFactorB = 322.0 / 65536.0;
constexpr double CurrentFactorA = 100.0 / 256.0;

const EmurLayoutTable LayoutA{{{
                                  {F::Number, 2, 2, 6},                            // speed
                                  {F::Number, 4, 2},                               // engine speed
                                  {F::Number, 6, 1, 0, 1, 0, 1 / 10.5, 0, 2},      // voltage
                                  {F::Number, 7, 2, 0, 100, 0, 1, 0, 2},           // P4
                                  {F::Number, 9, 2, 0, 1, -2048, 1 / 230.0, 0, 1}, // torque
                                  {F::Number, 11, 2},                              // phase A position
                                  {F::Number, 13, 2},                              // phase B position
                                  {F::Number, 15, 2},                              // phase C position
                                  {F::Number, 17, 2, 0, 1, 0, CurrentFactorA},     // current A
                                  {F::Number, 19, 2, 0, 1, 0, CurrentFactorA},     // current B
                                  {F::Number, 21, 2, 0, 1, 0, CurrentFactorA},     // current C
                                  {F::Number, 23, 1, 0, 1, 0, -0.24, 67.02, 2},    // radiator
                                  {F::Decimal, 24, 1},                             // fault count
                                  {F::Hex, 28, 2},                                 // ROM sum
                                  {F::Hex, 30, 2},                                 // EEPROM sum
                              }},
                              26,
                              27};

const EmurLayoutTable LayoutB{{{
                                  {F::Decimal, 2, 1},
                                  {F::Number, 3, 2, 0, 10},
                                  {F::Number, 5, 2, 0, 1, 0, 1 / 40.5, 0, 2},
                                  {F::Number, 7, 2, 0, 100, 0, 1, 0, 2},
                                  {F::Number, 9, 2, 0, 1, 0, TorqueFactorB, 0, 1},
                                  {F::Number, 11, 2, 0, 1, 0, TorqueFactorB, 0, 1},
                                  {F::Number, 13, 2, 0, 1, 0, TorqueFactorB, 0, 1},
                                  {F::Number, 15, 2, 0, 1, 0, TorqueFactorB, 0, 1},
                                  {F::Number, 17, 2, 0, 1, 0, 1 / 10.463, 0, 2},
                                  {F::Dash, 0, 0},
                                  {F::Dash, 0, 0},
                                  {F::Number, 23, 2, 0, 1, 0, 1 / 256.0, 0, 1},
                                  {F::Decimal, 25, 1},
                                  {F::Hex, 29, 2},
                                  {F::Hex, 31, 2},
                              }},
                              27,
                              28};

constexpr ValueRow Mando[] = {
    {F::Number, 2, 1, 0, 1, 0, 0.118, 0, 2},     // voltage
    {F::Number, 3, 1, 0, 1, -128, 0.2795, 0, 1}, // torque
    {F::Number, 4, 1, 0, 1, 0, 0.3, 0, 1},       // desired current
    {F::Decimal, 5, 1},                          // vehicle speed
    {F::Number, 6, 1, 0, 1, 0, 20, 0, 0},        // engine speed
    {F::Number, 7, 1, 0, 1, 0, 0.3, 0, 1},       // measured current
};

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

constexpr std::string_view MotorTypes[] = {"Коллекторный", "Бесколлекторный, индукторный", "",
                                           "Бесколлекторный, синхронный"};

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

constexpr TextField EmurFields[] = {{2, 17}, {19, 16}, {35, 8}, {43, 7}, {50, 1}, {51, 4}};

constexpr std::string_view MandoLabels[] = {"Номер по каталогу производителя", "Код ЭБУ поставщика",
                                            "Код программы ЭБУ поставщика", "Идентификатор ROM"};
constexpr TextField Mando80[] = {{2, 17}, {19, 7}, {26, 8}};
constexpr TextField Mando90[] = {{2, 17}};
const MandoIdentification MandoIds[] = {{0x80, 0, Mando80}, {0x90, 3, Mando90}};

} // namespace

std::optional<EmurLayout> LayoutOfFormat(std::uint8_t formatByte) {
    if (formatByte == FormatLayoutA) return EmurLayout::A;
    if (formatByte == FormatLayoutB) return EmurLayout::B;
    return std::nullopt;
}

const EmurLayoutTable& EmurLayoutOf(EmurLayout layout) {
    return layout == EmurLayout::A ? LayoutA : LayoutB;
}

std::span<const ValueRow> MandoValues() {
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

std::optional<std::string_view> EquipmentText(std::uint8_t flags, int row) {
    if (row == 0) {
        const auto motor = MotorTypes[flags & 0x03];
        if (motor.empty()) return std::nullopt;
        return motor;
    }
    if (row < 1 || row > 5) return std::nullopt;
    return (flags >> (row + 1) & 1) ? std::string_view("Да") : std::string_view("Нет");
}

std::span<const std::string_view> EmurPassportCaptions() {
    return Passport;
}

std::span<const TextField> EmurIdentificationFields() {
    return EmurFields;
}

std::span<const std::string_view> MandoIdentificationCaptions() {
    return MandoLabels;
}

std::span<const MandoIdentification> MandoIdentifications() {
    return MandoIds;
}

std::string FieldText(std::span<const std::uint8_t> data, TextField field) {
    std::string text;
    for (int i = 0; i < field.Length; ++i) {
        const int c = ByteAt(data, field.Pos + i);
        if (c <= 0) break;
        text += static_cast<char>(c);
    }
    return Cp1251ToUtf8(text);
}

} // namespace velmotra
