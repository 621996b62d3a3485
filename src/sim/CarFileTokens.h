#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmotra {

// The blank-separated words of a car file line.
std::vector<std::string> Tokens(std::string_view text);

// A byte written as two hex digits of either case.
std::optional<std::uint8_t> HexByte(std::string_view token);

} // namespace velmotra
