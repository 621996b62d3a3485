// The E2 family: Bosch M1.5.4, January 5.1 and Itelma VS5.1 units of the EURO2 standard (types 2, 8, 12),
// and January 7.2, whose record carries two values more (type 9).

#include "ProfileSource.h"

#include "engine/LayoutsR83E2.h"

namespace velmotra::catalogue {

namespace {

constexpr ParamRow AirFuelRatio[] = {
    {"Соотношение воздух/топливо", "Соотношение воздух/топливо", Scale(7, 22, 2, 1)},
};

constexpr ParamRow OxygenSensor[] = {
    {"Напряжение датчика кислорода (В)", "Напряжение ДК", Scale(0, 1.25, 0.25, 2)},
    {"Готовность датчика кислорода", "Готовность ДК", Flag},
    {"Разрешение нагрева датчика кислорода", "Разрешение нагрева ДК", Flag},
};

// January 7.2 only, before the checksum.
constexpr ParamRow Extension[] = {
    {"Температура воздуха на впуске", "Темп. воздуха на впуске", Scale(-40, 160, 40, 0)},
    {"Число ошибок", "Число ошибок", Scale(0, 20, 5, 0)},
};

constexpr std::string_view AdcRows[] = {
    "Канала детонации (В)",    "Датчик темп. охл. жидкости (В)", "Датчик массового расх. возд. (В)",
    "Напряжение бортсети (В)", "Канал датчика кислорода (В)",    "Датчик положения дросселя (В)",
};

constexpr std::string_view ExtensionAdcRows[] = {
    " Датчик темп. воздуха на впуске (В)",
};

constexpr ActuatorRow Actuators[] = {
    {"Форсунка 1", 0x01},
    {"Форсунка 2", 0x02},
    {"Форсунка 3", 0x03},
    {"Форсунка 4", 0x04},
    {"Зажигание 1 и 4 цилиндров", 0x05},
    {"Зажигание 2 и 3 цилиндров", 0x06},
    {"Реле бензонасоса", 0x09},
    {"Реле вентилятора", 0x0A},
    {"Реле кондиционера", 0x0B},
    {"Лампа индикации неисправностей", 0x0C},
    {"Клапан продувки адсорбера", 0x0D},
    {"Желаемое положение регулятора ХХ", 0x41, true},
    {"Желаемые обороты ХХ", 0x42, true},
};

const ParamSetList Sets = {{
    {21, 2, 3, 4, 17, 5, 0},
    {21, 16, 5, 8, 15, 6, 3},
    {17, 15, 16, 3, 7, 8, 9},
    {17, 3, 33, 34, 16, 8},
    {22, 2, 3, 17, 33, 34, 8},
    {25, 32, 8, 17, 9, 10},
    {21, 2, 3, 11, 17, 5, 0},
    {21, 16, 5, 8, 15, 6, 3, 18},
    {17, 15, 16, 3, 7, 8},
}};

// Parameters 0 to 34 of every E2 type are R83's with the air/fuel ratio in place of the CO correction, a
// wider ignition advance range, the oxygen sensor before the injection values, and no flag for bit 0 of
// the second flag byte (R83's parameter 25).
std::vector<ParamRow> SharedParams() {
    const std::span<const ParamRow> r83 = R83Params();
    ParamRow advance = r83[8];
    advance.Scale = Scale(-60, 60, 20, 0);
    return Join({r83.subspan(0, 1), AirFuelRatio, r83.subspan(2, 6), std::span(&advance, 1),
                 r83.subspan(9, 3), OxygenSensor, r83.subspan(12, 5), r83.subspan(17, 8),
                 r83.subspan(26, 7)});
}

std::span<const ParamRow> Checksum() {
    return R83Params().last(1);
}

} // namespace

std::vector<ProfileSource> E2Family() {
    const std::vector<ParamRow> shared = SharedParams();
    ProfileSource e2{
        .UnitTypes = {2, 8, 12},
        .Params = Join({shared, Checksum()}),
        .CheckListCount = 36,
        .GraphListCount = 35,
        .AdcRows = {std::begin(AdcRows), std::end(AdcRows)},
        .ParamSets = Sets,
        .Actuators = Actuators,
        .ActuatorDropDownRows = 13,
        .Passport = PassportGrids::WithEquipment16,
        .Records = {{0x01, RecordTarget::Params, E2LiveLayout(false)},
                    {0x03, RecordTarget::Adc, R83E2AdcLayout(false)}},
    };
    ProfileSource extended = e2;
    extended.UnitTypes = {9};
    extended.Params = Join({shared, Extension, Checksum()});
    extended.CheckListCount = 38;
    extended.GraphListCount = 36;
    extended.AdcRows = Join({AdcRows, ExtensionAdcRows});
    extended.Records = {{0x01, RecordTarget::Params, E2LiveLayout(true)},
                        {0x03, RecordTarget::Adc, R83E2AdcLayout(true)}};
    return {e2, extended};
}

} // namespace velmotra::catalogue
