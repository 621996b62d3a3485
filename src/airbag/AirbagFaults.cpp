/*
 * Turns the airbag unit's fault answer into rows for the fault grid. A table sorted by code gives
 * each known code a description and, for the circuit faults, a list of explanation rows.
 * FindAirbagFault looks a code up in that table by binary search. DecodeAirbagFaults checks the
 * answer's id and count byte. For each entry it writes the code in letter-and-digits form with its
 * description and explanations. When the table lacks the code, it writes the raw hex digits with
 * the unknown-fault text instead.
 */
#include "AirbagFaults.h"

#include <algorithm>

namespace velmotra {

namespace {

// Explanation rows for one fault each, shown below its description with an empty code column. The
// internal faults further down have none.
constexpr std::string_view PassengerBelt[] = {
    "  - Утечка на плюс контакта 30 РБ пассажира",
    "  - Утечка на минус контакта 7 РБ пассажира",
    "  - Высокое сопротивление контактов 7-30 РБ пассажира",
    "  - Низкое сопротивление контактов 7-30 РБ пассажира",
};
constexpr std::string_view DriverBelt[] = {
    "  - Утечка на плюс контакта 8 РБ водителя",
    "  - Утечка на минус контакта 9 РБ водителя",
    "  - Высокое сопротивление контактов 8-9 РБ водителя",
    "  - Низкое сопротивление контактов 8-9 РБ водител",
};
constexpr std::string_view DriverAirbag[] = {
    "  - Утечка на плюс контакта 2 ПБ водителя",
    "  - Утечка на минус контакта 1 ПБ водителя",
    "  - Высокое сопротивление контактов 1-2 ПБ водителя",
    "  - Низкое сопротивление контактов 1-2 ПБ водителя",
};
constexpr std::string_view PassengerAirbag[] = {
    "  - Утечка на плюс контакта 4 ПБ пассажира",
    "  - Утечка на минус контакта 3 ПБ пассажира",
    "  - Высокое сопротивление контактов 3-4 ПБ пассажира",
    "  - Низкое сопротивление контактов 3-4 ПБ пассажира",
};
constexpr std::string_view WarningLamp[] = {
    "  - Утечка на плюс сигнализатора диагностики",
    "  - Утечка на землю сигнализатора диагностики",
};
constexpr std::string_view Supply[] = {
    "  - Низкое напряжение питания из-за дребезга контактов АКБ",
    "  - Напряжение питания вне рабочего диапазона",
};

// Sorted by code.
constexpr AirbagFault Faults[] = {
    {0x9001, "Неисправность в цепи РБ пассажира", PassengerBelt},
    {0x9002, "Неисправность в цепи РБ водителя", DriverBelt},
    {0x9003, "Неисправность в цепи ПБ водителя", DriverAirbag},
    {0x9004, "Неисправность в цепи ПБ пассажира", PassengerAirbag},
    {0x9040, "Неисправность в цепи сигнализатора диагностики", WarningLamp},
    {0x9042, "Неверное напряжение питания", Supply},
    {0x9044, "[внутр.ошибка] Неправильное подключение линий запала", {}},
    {0x9081, "[внутр.ошибка] Отказ нижнего транзистора РБ пассажира", {}},
    {0x9082, "[внутр.ошибка] Отказ нижнего транзистора РБ водителя", {}},
    {0x9083, "[внутр.ошибка] Отказ нижнего транзистора ПБ водителя", {}},
    {0x9084, "[внутр.ошибка] Отказ нижнего транзистора ПБ пассажира", {}},
    {0x9099, "[внутр.ошибка] Отказ верхнего транзистора РБ пассажира", {}},
    {0x909A, "[внутр.ошибка] Отказ верхнего транзистора РБ водителя", {}},
    {0x909B, "[внутр.ошибка] Отказ верхнего транзистора ПБ водителя", {}},
    {0x909C, "[внутр.ошибка] Отказ верхнего транзистора ПБ пассажира", {}},
    {0x90B1, "[внутр.ошибка] Искажение защищенных данных", {}},
    {0x90B2, "[внутр.ошибка] Отказ микропроцессора", {}},
    {0x90B3, "[внутр.ошибка] Сбой доступа к памяти", {}},
    {0x90B4, "[внутр.ошибка] Память не запрограммирована", {}},
    {0x90B5, "[внутр.ошибка] Неверная контрольная сумма памяти", {}},
    {0x90B6, "[внутр.ошибка] Отказ памяти", {}},
    {0x90B7, "[внутр.ошибка] Нарушение параметров калибровки", {}},
    {0x90B8, "[внутр.ошибка] Нарушение параметров калибровки памяти", {}},
    {0x90B9, "[внутр.ошибка] Нет компенсации смещения акселерометра", {}},
    {0x90BA, "[внутр.ошибка] Внешнее сторожевое устройство", {}},
    {0x90BB, "[внутр.ошибка] Внутреннее сторожевое устройство", {}},
    {0x90BD, "[внутр.ошибка] Отказ преобразователя переменного тока", {}},
    {0x90BE, "[внутр.ошибка] Отказ управления цепей запала", {}},
    {0x90C0, "[внутр.ошибка] Длительное время подтверждения неисправности", {}},
    {0x90C1, "[внутр.ошибка] Отказ последовательности зарядки", {}},
    {0x90C2, "[внутр.ошибка] Отказ акселерометра", {}},
    {0x90C4, "[внутр.ошибка] Отказ датчика безопасности", {}},
    {0x90C7, "[внутр.ошибка] Искажение данных обнаруженного удара", {}},
    {0x90CA, "[внутр.ошибка] Искажение характеристик акселерометра", {}},
    {0x90CB, "[внутр.ошибка] Отказ в зарядке накопителя энергии", {}},
    {0x90CC, "[внутр.ошибка] Отказ емкости накопителя энергии", {}},
    {0x90CE, "[внутр.ошибка] Отключены ПБ водителя и пассажира", {}},
};

// Indexed by the code's two top bits, which run 0 to 3, so any 16-bit code lands inside the array.
constexpr char Systems[] = {'P', 'C', 'B', 'U'};

} // namespace

// The whole table, in ascending code order.
std::span<const AirbagFault> AirbagFaults() {
    return Faults;
}

const AirbagFault* FindAirbagFault(std::uint16_t code) {
    // Binary search, so Faults must stay in ascending code order. lower_bound lands on the first
    // code not below the one asked for, and the test after it rejects both the end and a different
    // code.
    const auto it = std::lower_bound(std::begin(Faults), std::end(Faults), code,
                                     [](const AirbagFault& f, std::uint16_t c) { return f.Code < c; });
    return it != std::end(Faults) && it->Code == code ? &*it : nullptr;
}

std::string DiagnosticCodeText(std::uint16_t code) {
    // The two top bits name the system; the rest are the digits, the first of them only two bits wide.
    std::string text(1, Systems[code >> 14]);
    // Example 0x9001: 0x9001 >> 14 is 2, giving 'B'; 0x9001 >> 12 is 9, masked to 1.
    // FaultCodeDigits gives the four hex digits "9001", whose first digit is dropped, so the text
    // is "B1001".
    text += static_cast<char>('0' + (code >> 12 & 0x3));
    return text + FaultCodeDigits(code).substr(1);
}

std::optional<std::vector<FaultRow>> DecodeAirbagFaults(std::span<const std::uint8_t> answer) {
    // With fewer than two bytes or another service id there is no id and count to read, so the
    // caller gets nullopt rather than rows.
    if (answer.size() < 2 || answer[0] != AirbagFaultAnswerId) return std::nullopt;
    // A count of zero ignores anything that follows it.
    if (answer[1] == 0) return std::vector<FaultRow>{{std::string(NoFaultsText), ""}};
    std::vector<FaultRow> rows;
    // Example: a known 0x9040 adds three rows, "B1040" with its description and then its two
    // explanations. An unknown 0x1234 adds one row, "1234" with UnknownFaultText.
    for (const auto& entry : FaultEntriesOf(answer, AirbagFaultAnswerId)) {
        const AirbagFault* fault = FindAirbagFault(entry.Code);
        // An unknown code keeps the plain four hex digits rather than the letter form.
        if (!fault) {
            rows.push_back({FaultCodeDigits(entry.Code), std::string(UnknownFaultText)});
            continue;
        }
        rows.push_back({DiagnosticCodeText(entry.Code), std::string(fault->Description)});
        for (const auto explanation : fault->Explanations)
            rows.push_back({"", std::string(explanation)});
    }
    // A count whose entries are all missing leaves one blank row, as an emptied grid.
    if (rows.empty()) return EmptyFaultGrid();
    return rows;
}

} // namespace velmotra
