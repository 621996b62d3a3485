/*
 * Converts between bytes and hex text. Both printers share one loop that differs only in the digit
 * table and the trailing blank. The parser pairs adjacent digits through HexDigitValue.
 */
#include "Hex.h"

namespace velmotra {

namespace {
std::string ToHex(std::span<const std::uint8_t> bytes, const char* digits, bool spaced) {
    std::string text;
    // Three characters per byte fits the spaced form; the compact form needs only two.
    text.reserve(bytes.size() * 3);
    for (std::uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 0x0F];
        if (spaced) text += ' ';
    }
    return text;
}
} // namespace

std::string BytesToHexSpaced(std::span<const std::uint8_t> bytes) {
    return ToHex(bytes, "0123456789abcdef", true);
}

std::string BytesToHexCompact(std::span<const std::uint8_t> bytes) {
    return ToHex(bytes, "0123456789ABCDEF", false);
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::vector<std::uint8_t> HexToBytes(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < text.size();) {
        const int high = HexDigitValue(text[i]);
        // A lone last digit gets -1 as its partner, so it is skipped instead of read past the end.
        const int low = i + 1 < text.size() ? HexDigitValue(text[i + 1]) : -1;
        if (high >= 0 && low >= 0) {
            bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
            i += 2;
        } else {
            // Only one character is skipped, so "a 1b" gives one byte, 0x1b: the 'a' has no
            // partner and the blank is dropped.
            ++i;
        }
    }
    return bytes;
}

} // namespace velmotra
