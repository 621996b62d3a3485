#pragma once

#include "core/FaultRows.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmotra {

// The description of a code for an engine unit type; nullopt when the type's table does not list the code
// (and for types that have no table). A listed code without a description gives UnknownFaultText.
std::optional<std::string_view> FaultDescription(std::uint16_t code, int unitType);

// The grid row of one code: "P0102" and its description when the type's table lists it, otherwise the
// four digits and UnknownFaultText.
FaultRow FaultRowOf(std::uint16_t code, int unitType);

// The rows the fault grid shows after a fault answer (the answer's data bytes, service id first, and only
// those: not the zeroed space after them). A count of zero gives the single row NoFaultsText; a count whose
// entries are all missing gives one blank row. nullopt when the answer is not a fault answer with its count
// byte, which leaves the grid as it is.
std::optional<std::vector<FaultRow>> DecodeFaultAnswer(std::span<const std::uint8_t> answer, int unitType);

} // namespace velmotra
