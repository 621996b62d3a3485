/*
 * Splits a car file line into its whitespace-separated words, and reads a byte written as exactly
 * two hex digits.
 */
#include "CarFileTokens.h"

#include "link/Hex.h"

#include <sstream>

namespace velmotra {

std::vector<std::string> Tokens(std::string_view text) {
    std::istringstream words{std::string(text)};
    std::vector<std::string> tokens;
    for (std::string token; words >> token;)
        tokens.push_back(token);
    return tokens;
}

std::optional<std::uint8_t> HexByte(std::string_view token) {
    if (token.size() != 2) return std::nullopt;
    const int high = HexDigitValue(token[0]);
    const int low = HexDigitValue(token[1]);
    if (high < 0 || low < 0) return std::nullopt;
    // The token "aF" gives 10 << 4 | 15, which is 0xAF.
    return static_cast<std::uint8_t>(high << 4 | low);
}

} // namespace velmotra
