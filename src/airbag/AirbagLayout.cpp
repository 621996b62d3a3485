#include "AirbagLayout.h"

#include "core/DisplayFormat.h"
#include "link/Cp1251.h"

#include <algorithm>
#include <cstdio>

namespace velmotra {

namespace {

using T = AirbagTarget;
using F = AirbagForm;

constexpr double OhmsPerStep = 0.0696;

constexpr AirbagField Fields[] = {
    // The parameters page.
    {0x8A, T::Param, 0, F::Int, 2},
    {0x8A, T::Param, 1, F::Int, 3},
    {0x8A, T::Param, 2, F::Bit, 4, 4},
    {0x8A, T::Param, 3, F::Bit, 6, 4},
    {0x8A, T::Param, 4, F::Bit, 7, 4},
    {0x8A, T::Param, 5, F::Int, 9},
    {0x8A, T::Param, 6, F::Bit, 10, 4},
    {0x8A, T::Param, 7, F::Bit, 15, 0},
    {0x8A, T::Param, 8, F::Bit, 15, 1},
    {0x8A, T::Param, 9, F::Bit, 15, 2},
    {0x8A, T::Param, 10, F::Bit, 15, 3},
    {0x8A, T::Param, 11, F::Bit, 16, 4},
    {0x8A, T::Param, 12, F::Bit, 18, 4},
    {0x8A, T::Param, 13, F::Bit, 20, 4},
    {0x8A, T::Param, 14, F::Int, 21},
    {0x8A, T::Param, 15, F::Bit, 25, 1, "выключена", "включена"},
    {0x8A, T::Locked, 0, F::Bit, 5, 4},
    {0x8A, T::PassengerOff, 0, F::Bit, 25, 0},
    {0x8A, T::Fitted, 0, F::Bit, 23, 0},
    {0x8A, T::Fitted, 1, F::Bit, 23, 1},
    {0x8A, T::Fitted, 2, F::Bit, 23, 2},
    {0x8A, T::Fitted, 3, F::Bit, 23, 3},
    {0x89, T::Param, 16, F::Zero, 4},
    {0x85, T::Resistance, 0, F::Ohms, 2},
    {0x85, T::Resistance, 1, F::Ohms, 3},
    {0x85, T::Resistance, 2, F::Ohms, 4},
    {0x85, T::Resistance, 3, F::Ohms, 5},
    // The passport page.
    {0x80, T::Passport, 0, F::Hex, 2, 5},
    {0x80, T::Passport, 1, F::Hex, 7, 1},
    {0x80, T::Passport, 2, F::Text, 8, 3},
    {0x80, T::Passport, 3, F::Hex, 11, 3},
    {0x80, T::Passport, 4, F::Hex, 14, 2},
    {0x80, T::Passport, 5, F::Hex, 16, 2},
    {0x80, T::Passport, 6, F::Int, 18},
    {0x80, T::Passport, 7, F::Int, 19},
    {0x80, T::Passport, 8, F::Hex, 20, 2},
    {0x80, T::Passport, 9, F::Int, 22},
    {0x80, T::Passport, 10, F::Hex, 23, 1},
    {0x80, T::Passport, 11, F::Hex, 24, 1},
    {0x80, T::Passport, 12, F::AllOnes, 25},
    {0xC1, T::Passport, 13, F::Text, 2, 4},
    {0xC1, T::Passport, 14, F::Text, 6, 5},
    {0xC1, T::Passport, 15, F::Hex, 11, 4},
    {0xC1, T::Passport, 16, F::Hex, 15, 2},
    {0xC1, T::Passport, 17, F::Hex, 17, 2},
    {0xC1, T::Passport, 18, F::Text, 19, 2},
    {0xB0, T::Vehicle, 0, F::Date, 2},
    {0xC0, T::Vehicle, 1, F::Date, 2},
    {0x81, T::Vehicle, 2, F::Text, 2, 19},
};

constexpr std::uint8_t ParameterPage[] = {0x8A, 0x85, 0x89};
constexpr std::uint8_t PassportPage[] = {0x80, 0xC1, 0xB0, 0xC0, 0x81};

constexpr std::string_view ParamTexts[ParamRows] = {
    " Количество постоянных ошибок",
    " Количество временных ошибок",
    " Включение сигнала диагностики после удара",
    " Конфигурация БУ",
    " Сигнал диагностики",
    " Количество ударов",
    " Запуск всех запалов",
    " Запуск РБ пассажира",
    " Запуск РБ водителя",
    " Запуск ПБ водителя",
    " Запуск ПБ пассажира",
    " Диагностика",
    " Подтверждение удара",
    " Отсутствие страхующей функции",
    " Количество перезагрузок счетчиков неисправностей",
    " Текущее состояние ПБ пассажира",
    " Конфигурация ключа зажигания",
};

constexpr std::string_view PassportTexts[PassportRows] = {
    " Обозначение БУ (VIN)",
    " Номер поставщика",
    " Код поставщика",
    " Номер аппаратного обеспечения",
    " Индекс PCBA",
    " Версия программного обеспечения",
    " Номер индекса",
    " Номер версии",
    " Номер калибровки перед производством",
    " Тип автомобиля",
    " Имеющиеся входы/выходы",
    " Версия аппаратного обеспечения БУ",
    " Интегрированная страхующая функция",
    " Дата изготовления",
    " Индивидуальный номер",
    " Контрольная сумма ROM",
    " Полная КС защищенной зоны EEPROM",
    " КС защ. зоны EEPROM c параметрами столкновения",
    " Номер версии EEPROM",
};

constexpr std::string_view VehicleTexts[VehicleRows] = {
    " Дата изготовления (дд, мм, гг)",
    " Дата техобслуживания (дд, мм, гг)",
    " Идентификационный номер",
};

std::uint8_t At(std::span<const std::uint8_t> work, std::size_t pos) {
    return pos < work.size() ? work[pos] : 0;
}

std::string HexOf(std::span<const std::uint8_t> work, std::size_t pos, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", At(work, pos + i));
        text += digits;
    }
    return text;
}

std::string& Slot(const AirbagField& field, AirbagTexts& texts) {
    const std::size_t i = field.Index;
    switch (field.Target) {
    case T::Param:
        return texts.Params.at(i);
    case T::Resistance:
        return texts.Resistances.at(i);
    case T::Fitted:
        return texts.Fitted.at(i);
    case T::Locked:
        return texts.SystemLocked;
    case T::PassengerOff:
        return texts.PassengerOff;
    case T::Passport:
        return texts.Passport.at(i);
    case T::Vehicle:
        break;
    }
    return texts.Vehicle.at(i);
}

} // namespace

std::span<const AirbagField> AirbagFields() {
    return Fields;
}

std::span<const std::uint8_t> ParameterRecords() {
    return ParameterPage;
}

std::span<const std::uint8_t> PassportRecords() {
    return PassportPage;
}

std::string FieldText(const AirbagField& field, std::span<const std::uint8_t> work,
                      std::string_view separator) {
    const std::uint8_t b = At(work, field.Pos);
    switch (field.Form) {
    case F::Int:
        return std::to_string(b);
    case F::Bit:
        return (b >> field.Count & 1) ? field.SetText : field.ClearText;
    case F::Zero:
        return b == 0 ? field.SetText : field.ClearText;
    case F::AllOnes:
        return b == 0xFF ? field.SetText : field.ClearText;
    case F::Hex:
        return HexOf(work, field.Pos, field.Count);
    case F::Text: {
        std::string text;
        for (std::size_t i = 0; i < field.Count; ++i) {
            const std::uint8_t c = At(work, field.Pos + i);
            if (c == 0) break;
            text += static_cast<char>(c);
        }
        return Cp1251ToUtf8(text);
    }
    case F::Date:
        return HexOf(work, field.Pos, 1) + "." + HexOf(work, field.Pos + 1u, 1) + "." +
               HexOf(work, field.Pos + 2u, 1);
    case F::Ohms:
        break;
    }
    return FormatFixed(b * OhmsPerStep, {5, 1}, separator);
}

bool ApplyAirbagRecord(std::span<const std::uint8_t> work, AirbagTexts& texts, std::string_view separator) {
    const std::uint8_t record = At(work, 1);
    bool known = false;
    for (const auto& field : Fields) {
        if (field.Record != record) continue;
        Slot(field, texts) = FieldText(field, work, separator);
        known = true;
    }
    return known;
}

std::span<const std::string_view> AirbagParamCaptions() {
    return ParamTexts;
}

std::span<const std::string_view> PassportCaptions() {
    return PassportTexts;
}

std::span<const std::string_view> VehicleCaptions() {
    return VehicleTexts;
}

bool AirbagTexts::IsFitted(Restraint r) const {
    return Fitted[static_cast<std::size_t>(r)] == "да";
}

bool AirbagTexts::Locked() const {
    return SystemLocked == "да";
}

bool AirbagTexts::PassengerSwitchedOff() const {
    return PassengerOff == "да";
}

} // namespace velmotra
