#pragma once

#include "core/FaultRows.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmotra {

inline constexpr std::uint8_t BodyFaultAnswerId = 0x53;
inline constexpr std::string_view UnknownLinText = "Неизвестная ошибка LIN";

// A known fault code of the body controller or the door module: the two bytes as one number and its text.
struct BodyFaultText {
    std::uint16_t Code;
    std::string_view Text;
};

// Sorted by code.
std::span<const BodyFaultText> ControllerFaultTexts();
std::span<const BodyFaultText> DoorModuleFaultTexts();

// The name of a diagnostic code by its two bytes, as the letter and four digits of the usual rule for
// codes: 0x9100 is "B1100".
std::string DiagnosticCodeName(std::uint16_t code);

// The row of one code: its name and text when the list knows it, otherwise the four hex digits and
// "Неизвестная ошибка".
FaultRow BodyFaultRowOf(std::uint16_t code, std::span<const BodyFaultText> known);

// The rows of a fault answer (the answer's data, service id first): the codes the count announces, as
// many whole ones as the answer holds. An empty vector for a count of zero; one blank row when none of the
// announced codes is there. nullopt when it is no fault answer with its count byte.
std::optional<std::vector<FaultRow>> DecodeBodyFaults(std::span<const std::uint8_t> answer,
                                                      std::span<const BodyFaultText> known);

// The LIN list's first row for the error byte: the code, and the text (nullopt: the text column stays).
struct LinError {
    std::string Code;
    std::optional<std::string> Text;
};
LinError LinErrorOf(std::uint8_t error);

} // namespace velmotra
