/*
 * Reads the entries of a fault answer into code and status pairs and turns a code into the text of
 * the fault grid.
 */
#include "core/FaultRows.h"

#include "link/Hex.h"

#include <algorithm>

namespace velmotra {
namespace {

// An answer is the service id, a count byte, then three bytes per entry: two code bytes and a
// status byte.
constexpr std::size_t EntrySize = 3;
constexpr std::size_t FirstEntry = 2;

} // namespace

std::vector<FaultEntry> FaultEntriesOf(std::span<const std::uint8_t> answer, std::uint8_t answerId) {
    std::vector<FaultEntry> entries;
    if (answer.size() < FirstEntry || answer[0] != answerId) return entries;
    // Only whole entries count. For a 9-byte answer, (9 - 2) / 3 = 2, so a count byte of 5 still
    // reads 2 entries and the last byte is dropped.
    const std::size_t whole = (answer.size() - FirstEntry) / EntrySize;
    const std::size_t count = std::min<std::size_t>(answer[1], whole);
    entries.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        const auto entry = answer.subspan(FirstEntry + k * EntrySize, EntrySize);
        entries.push_back({static_cast<std::uint16_t>(entry[0] << 8 | entry[1]), entry[2]});
    }
    return entries;
}

std::string FaultCodeDigits(std::uint16_t code) {
    const std::uint8_t bytes[] = {static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code)};
    return BytesToHexCompact(bytes);
}

std::string FaultCodeText(std::uint16_t code) {
    return "P" + FaultCodeDigits(code);
}

std::vector<FaultRow> EmptyFaultGrid() {
    return {FaultRow{}};
}

} // namespace velmotra
