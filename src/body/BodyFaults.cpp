/*
 * Turns the body electronics' fault answers into display rows. DecodeBodyFaults checks the
 * answer's id and count byte, then reads each two-byte code high byte first and passes it to
 * BodyFaultRowOf. BodyFaultRowOf binary-searches one of the two sorted text tables and names a
 * known code through DiagnosticCodeName. The caller picks the controller or door-module table
 * through its span accessor. LinErrorOf separately maps a LIN error byte to a code string and an
 * optional text from a small indexed table.
 */
#include "BodyFaults.h"

#include <algorithm>
#include <array>

namespace velmotra {

namespace {

// Must stay in ascending code order: BodyFaultRowOf finds entries with std::lower_bound, so an
// entry out of order could be missed and reported as unknown.
constexpr BodyFaultText ControllerTexts[] = {
    {0x9100, "Короткое замыкание цепи общего вывода управления левого борта"},
    {0x9101, "Обрыв цепи общего вывода управления левого борта"},
    {0x9102, "Короткое замыкание управления ЭСП передней левой двери"},
    {0x9103, "Обрыв цепи управления ЭСП передней левой двери"},
    {0x9104, "Короткое замыкание управления ЭСП задней левой двери"},
    {0x9105, "Обрыв цепи управления ЭСП задней левой двери"},
    {0x9106, "Короткое замыкание цепи блокировки багажника"},
    {0x9107, "Обрыв цепи блокировки багажника"},
    {0x9110, "Короткое замыкание цепи указателей поворотов левого борта"},
    {0x9111, "Обрыв цепи указателей поворотов левого борта"},
    {0x9112, "Короткое замыкание цепи общего вывода управления правого борта"},
    {0x9113, "Обрыв цепи общего вывода управления правого борта"},
    {0x9114, "Короткое замыкание цепи управления ЭСП передней правой двери"},
    {0x9115, "Обрыв цепи управления ЭСП передней правой двери"},
    {0x9116, "Короткое замыкание цепи управления ЭСП задней правой двери"},
    {0x9117, "Обрыв цепи управления ЭСП задней правой двери"},
    {0x9120, "Короткое замыкание цепи блокировки пассажирских дверей"},
    {0x9121, "Обрыв цепи блокировки пассажирских дверей"},
    {0x9122, "Короткое замыкание цепи блокировки водительской двери"},
    {0x9123, "Обрыв цепи блокировки водительской двери"},
    {0x9140, "Короткое замыкание цепи указателей поворотов правого борта"},
    {0x9141, "Обрыв цепи указателей поворотов правого борта"},
    {0x9142, "Повышенное напряжение бортсети"},
    {0x9154, "Залипание кнопки ЭСП на задней левой двери"},
    {0x9160, "Неисправность цепи управления ЭСП передней левой двери"},
    {0x9165, "Неисправность цепи управления ЭСП передней правой двери"},
    {0x9170, "Неисправность цепи управления ЭСП задней левой двери"},
    {0x9175, "Неисправность цепи управления ЭСП задней правой двери"},
    {0x9180, "Неисправность цепи управления указателем поворота левого борта"},
    {0x9185, "Неисправность цепи управления указателем поворота правого борта"},
    {0x9190, "Неисправность цепи управления моторедукторами дверей"},
    {0x9300, "Неисправность управления пассажирским зеркалом по вертикали"},
    {0x9305, "Неисправность управления пассажирским зеркалом по горизонтали"},
    {0x9310, "Замыкание на «+12В» цепи управления пассажирским зеркалом"},
    {0x9400, "Внутренние ошибуи контроллера электропакета"},
    {0x9420, "Напряжение питания вне рабочего диапазона"},
    {0x9440, "Залипание кнопок ЭСП правого борта расположенных в дверях"},
};

// Also kept sorted by code for the same binary search; all of the door module's codes lie in the
// 0x92xx range.
constexpr BodyFaultText DoorModuleTexts[] = {
    {0x9230, "Ошибка EEPROM"},
    {0x9244, "Замыкание на «массу» цепи упр. пассажирским зеркалом по вертикали"},
    {0x9245, "Обрыв цепи управления пассажирским зеркалом по вертикали"},
    {0x9246, "Замыкание на «массу» цепи упр. пассажирским зеркалом по горизонтали"},
    {0x9247, "Обрыв цепи управления пассажирским зеркалом по горизонтали"},
    {0x9250, "Замыкание на «+12В» цепи упр. пассажирским зеркалом по горизонтали"},
    {0x9251, "Замыкание на «+12В» цепи упр. пассажирским зеркалом по вертикали"},
    {0x9252, "Залипание клавиш МДВ"},
    {0x9257, "Ошибка связи по LIN"},
};

// Indexed by the LIN error byte itself, so slot 0 only keeps the indices aligned; LinErrorOf
// returns before reading it for a zero byte.
constexpr std::array<std::string_view, 7> LinTexts = {
    "",
    "Ошибка кадра LIN",
    "Ошибка контрольной суммы",
    "Перегрузка сети LIN",
    "Ошибка идентификатора",
    "Ошибка бита",
    "Превышение таймаута",
};

// Each code takes two bytes, and the codes start after the service id and the count byte, at
// offset 2.
constexpr std::size_t CodeSize = 2;
constexpr std::size_t FirstCode = 2;

} // namespace

std::span<const BodyFaultText> ControllerFaultTexts() {
    return ControllerTexts;
}

std::span<const BodyFaultText> DoorModuleFaultTexts() {
    return DoorModuleTexts;
}

std::string DiagnosticCodeName(std::uint16_t code) {
    static constexpr char Letters[] = {'P', 'C', 'B', 'U'};
    static constexpr char Digits[] = "0123456789ABCDEF";
    // The top two bits pick the letter, the next two bits the first digit, and the remaining three
    // nibbles the last three digits: 0x9257 gives bits 10 for 'B' and 01 for '1', then 2, 5 and 7,
    // so "B1257".
    std::string name(1, Letters[code >> 14]);
    name += Digits[(code >> 12) & 0x3];
    for (int shift : {8, 4, 0})
        name += Digits[(code >> shift) & 0xF];
    return name;
}

FaultRow BodyFaultRowOf(std::uint16_t code, std::span<const BodyFaultText> known) {
    // Binary search on Code; the entry is used only on an exact match, because lower_bound
    // otherwise lands on the next larger code or on the end.
    const auto found = std::lower_bound(known.begin(), known.end(), code,
                                        [](const BodyFaultText& t, std::uint16_t c) { return t.Code < c; });
    if (found != known.end() && found->Code == code)
        return {DiagnosticCodeName(code), std::string(found->Text)};
    // An unknown code keeps its raw digits from FaultCodeDigits instead of the lettered name, and
    // gets the shared unknown-fault text.
    return {FaultCodeDigits(code), std::string(UnknownFaultText)};
}

std::optional<std::vector<FaultRow>> DecodeBodyFaults(std::span<const std::uint8_t> answer,
                                                      std::span<const BodyFaultText> known) {
    // Shorter than two bytes or another service id means no fault answer at all, which the caller
    // can tell apart from an empty list.
    if (answer.size() < FirstCode || answer[0] != BodyFaultAnswerId) return std::nullopt;
    std::vector<FaultRow> rows;
    const std::size_t count = answer[1];
    if (count == 0) return rows;
    // A count past the answer: only the codes that are there.
    const std::size_t whole = std::min(count, (answer.size() - FirstCode) / CodeSize);
    for (std::size_t k = 0; k < whole; ++k) {
        const auto at = FirstCode + k * CodeSize;
        // High byte first: the bytes 91 00 make 0x9100.
        rows.push_back(BodyFaultRowOf(static_cast<std::uint16_t>(answer[at] << 8 | answer[at + 1]), known));
    }
    // A nonzero count with no complete code, such as 53 03 alone, still yields one default row, so
    // the list shows a row rather than none.
    if (rows.empty()) rows.push_back({});
    return rows;
}

LinError LinErrorOf(std::uint8_t error) {
    // Zero means no error: NoFaultsText goes in the code column, and nullopt leaves the text
    // column as it is.
    if (error == 0) return {std::string(NoFaultsText), std::nullopt};
    // A known byte is padded to four characters: 3 gives "0003", with its text from LinTexts.
    if (error < LinTexts.size()) return {"000" + std::to_string(error), std::string(LinTexts[error])};
    // Any other byte gets a "00" prefix and the unknown-LIN text: 12 gives "0012".
    return {"00" + std::to_string(error), std::string(UnknownLinText)};
}

} // namespace velmotra
