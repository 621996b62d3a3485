#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmotra {

// "81 10 f1 ": two lower-case digits and one blank per byte.
std::string BytesToHexSpaced(std::span<const std::uint8_t> bytes);
// "8110F1": two upper-case digits per byte.
std::string BytesToHexCompact(std::span<const std::uint8_t> bytes);
// Pairs of adjacent hex digits become bytes; separators and a digit without a partner are skipped.
std::vector<std::uint8_t> HexToBytes(std::string_view text);
// 0..15 for a hex digit of either case, otherwise -1.
int HexDigitValue(char c);

} // namespace velmotra
