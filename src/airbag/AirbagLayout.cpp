/*
 * Maps the bytes of the airbag unit's live records to rows of the window's texts. The field table
 * gives, for each record, the target grid, the row and how the bytes read. ApplyAirbagRecord walks
 * that table for the record an answer names and, through Slot, writes each value the answer
 * reaches into AirbagTexts. The page lists name the records a pass asks for, and the caption
 * arrays fill column 0. AirbagTexts reads its flag rows back as booleans.
 */
#include "AirbagLayout.h"

#include <utility>

namespace velmotra {

namespace {

using T = AirbagTarget;

// Scale factor the resistance rows hand to FixedRow, each of them reading one unsigned byte as its
// raw value.
constexpr double OhmsPerStep = 0.0696;

// Short forms of the core field builders. Flag rows show FlagYes and FlagNo unless other texts are
// given.
constexpr Field Bit(int slot, int pos, int bit, const char* setText = FlagYes,
                    const char* clearText = FlagNo) {
    return FlagRow(slot, pos, bit, setText, clearText);
}
constexpr Field Number(int slot, int pos) {
    return IntRow(slot, Read::U8, pos);
}
constexpr Field Ohms(int slot, int pos) {
    return FixedRow(slot, Read::U8, pos, 5, 1, OhmsPerStep);
}
constexpr Field Hex(int slot, int pos, int count) {
    return BytesRow(slot, pos, count, Show::Hex);
}
constexpr Field Date(int slot, int pos) {
    return BytesRow(slot, pos, 3, Show::Date);
}

// Record 0x8A feeds most parameter rows plus the locked, passenger-off and fitted flags, several
// of them from one position. Position 23's bits 0 to 3 are the four fitted flags. At position 25,
// bit 1 gives parameter row 15 (a set bit shows "выключена", switched off) and bit 0 gives the
// passenger-off flag. Parameter row 16 comes from record 0x89 instead.
constexpr AirbagField Fields[] = {
    // The parameters page.
    {0x8A, T::Param, Number(0, 2)},
    {0x8A, T::Param, Number(1, 3)},
    {0x8A, T::Param, Bit(2, 4, 4)},
    {0x8A, T::Param, Bit(3, 6, 4)},
    {0x8A, T::Param, Bit(4, 7, 4)},
    {0x8A, T::Param, Number(5, 9)},
    {0x8A, T::Param, Bit(6, 10, 4)},
    {0x8A, T::Param, Bit(7, 15, 0)},
    {0x8A, T::Param, Bit(8, 15, 1)},
    {0x8A, T::Param, Bit(9, 15, 2)},
    {0x8A, T::Param, Bit(10, 15, 3)},
    {0x8A, T::Param, Bit(11, 16, 4)},
    {0x8A, T::Param, Bit(12, 18, 4)},
    {0x8A, T::Param, Bit(13, 20, 4)},
    {0x8A, T::Param, Number(14, 21)},
    {0x8A, T::Param, Bit(15, 25, 1, "выключена", "включена")},
    {0x8A, T::Locked, Bit(0, 5, 4)},
    {0x8A, T::PassengerOff, Bit(0, 25, 0)},
    {0x8A, T::Fitted, Bit(0, 23, 0)},
    {0x8A, T::Fitted, Bit(1, 23, 1)},
    {0x8A, T::Fitted, Bit(2, 23, 2)},
    {0x8A, T::Fitted, Bit(3, 23, 3)},
    {0x89, T::Param, MatchRow(16, 4, 0x00)},
    {0x85, T::Resistance, Ohms(0, 2)},
    {0x85, T::Resistance, Ohms(1, 3)},
    {0x85, T::Resistance, Ohms(2, 4)},
    {0x85, T::Resistance, Ohms(3, 5)},
    // The passport page.
    {0x80, T::Passport, Hex(0, 2, 5)},
    {0x80, T::Passport, Hex(1, 7, 1)},
    {0x80, T::Passport, CodePageTextRow(2, 8, 3)},
    {0x80, T::Passport, Hex(3, 11, 3)},
    {0x80, T::Passport, Hex(4, 14, 2)},
    {0x80, T::Passport, Hex(5, 16, 2)},
    {0x80, T::Passport, Number(6, 18)},
    {0x80, T::Passport, Number(7, 19)},
    {0x80, T::Passport, Hex(8, 20, 2)},
    {0x80, T::Passport, Number(9, 22)},
    {0x80, T::Passport, Hex(10, 23, 1)},
    {0x80, T::Passport, Hex(11, 24, 1)},
    {0x80, T::Passport, MatchRow(12, 25, 0xFF)},
    {0xC1, T::Passport, CodePageTextRow(13, 2, 4)},
    {0xC1, T::Passport, CodePageTextRow(14, 6, 5)},
    {0xC1, T::Passport, Hex(15, 11, 4)},
    {0xC1, T::Passport, Hex(16, 15, 2)},
    {0xC1, T::Passport, Hex(17, 17, 2)},
    {0xC1, T::Passport, CodePageTextRow(18, 19, 2)},
    {0xB0, T::Vehicle, Date(0, 2)},
    {0xC0, T::Vehicle, Date(1, 2)},
    {0x81, T::Vehicle, CodePageTextRow(2, 2, 19)},
};

// Every record listed in these pages has fields in the table above, so ApplyAirbagRecord
// recognises each of their answers.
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

// Indexed by Passport slot, as ParamTexts is by Param slot. Rows 13 to 18 come from record 0xC1.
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

// Locked and PassengerOff are single texts, so their slot is ignored. The Vehicle case breaks out
// to the final return, which therefore also catches any value outside the enum. The grid cases
// index through at(), so a slot beyond a grid's rows is checked rather than written past.
std::string& Slot(const AirbagField& field, AirbagTexts& texts) {
    const auto i = static_cast<std::size_t>(field.Value.Slot);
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

// Example: {0x61, 0x85} alone names a record with fields, so the result is true. Its four
// resistance values lie beyond the answer, so the texts keep what they showed.
bool ApplyAirbagRecord(std::span<const std::uint8_t> work, AirbagTexts& texts, std::string_view separator) {
    if (work.size() < 2) return false;
    bool known = false;
    for (const auto& field : Fields) {
        // known turns true on the record alone, even when no field decodes.
        if (field.Record != work[1]) continue;
        known = true;
        // A value the answer does not reach leaves what was shown before.
        if (auto value = DecodeField(field.Value, work, separator))
            Slot(field, texts) = std::move(value->Text);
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

// True only when the flag text is exactly "да". Any other text, including one never written, gives
// false.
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
