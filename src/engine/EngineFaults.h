#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace velmotra {

// The fault grid's rows (code, description) for a 0x58 answer in the work area.
std::vector<std::pair<std::string, std::string>> FaultRows(int unitType, std::span<const std::uint8_t> work);

} // namespace velmotra
