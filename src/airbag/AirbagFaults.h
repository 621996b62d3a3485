#pragma once

#include "core/FaultRows.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmotra {

// The airbag unit's answer to its fault read.
inline constexpr std::uint8_t AirbagFaultAnswerId = 0x57;

// One code the airbag unit reports: its description and the rows that explain it further.
struct AirbagFault {
    std::uint16_t Code;
    std::string_view Description;
    std::span<const std::string_view> Explanations;
};

std::span<const AirbagFault> AirbagFaults();
const AirbagFault* FindAirbagFault(std::uint16_t code);

// The two code bytes in the letter-and-digits form of diagnostic codes: 0x9001 is "B1001".
std::string DiagnosticCodeText(std::uint16_t code);

// The rows the fault grid shows after a fault answer (its data, service id first): a known code with its
// description and then its explanation rows (code column empty), an unknown one as four hex digits with
// UnknownFaultText. A count of zero gives the single row NoFaultsText. Entries the count announces but the
// answer does not hold are left out. nullopt when the answer is not a fault answer with its count byte.
std::optional<std::vector<FaultRow>> DecodeAirbagFaults(std::span<const std::uint8_t> answer);

} // namespace velmotra
