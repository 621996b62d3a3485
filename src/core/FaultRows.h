#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmotra {

// The positive answer to ReadDiagnosticTroubleCodesByStatus.
inline constexpr std::uint8_t FaultAnswerId = 0x58;
inline constexpr std::string_view NoFaultsText = "Ошибок нет";
inline constexpr std::string_view UnknownFaultText = "Неизвестная ошибка";

// One entry of a fault answer: the two code bytes as one number (0x0102 for P0102) and the status byte,
// which the fault page does not show.
struct FaultEntry {
    std::uint16_t Code;
    std::uint8_t Status;
};

// One row of the fault grid: column 0 and column 1.
struct FaultRow {
    std::string Code;
    std::string Description;

    bool operator==(const FaultRow&) const = default;
};

// The whole entries of a fault answer (service id first), at most as many as its count byte announces.
// The answer is untrusted: an entry cut short by the end of the answer is not read, and nothing past the
// answer is either, whatever the count says. Empty when the answer is not a fault answer: answerId is the
// service id of the unit's fault list (the airbag's differs).
std::vector<FaultEntry> FaultEntriesOf(std::span<const std::uint8_t> answer,
                                       std::uint8_t answerId = FaultAnswerId);

// "0102": the two code bytes as four upper-case hexadecimal digits.
std::string FaultCodeDigits(std::uint16_t code);
// "P0102".
std::string FaultCodeText(std::uint16_t code);

// What the grid holds after it was emptied for a clear command: one blank row.
std::vector<FaultRow> EmptyFaultGrid();

} // namespace velmotra
