/*
 * Two fixed command tables, one for the airbag window's parameters page and one for its faults
 * page, and a linear lookup of a command by its request value.
 */
#include "AirbagCommands.h"

#include <algorithm>

namespace velmotra {

namespace {

// Count in each entry is the number of bytes listed, and Bytes() sends only that many of the three
// Data bytes.
constexpr AirbagCommandRequest Commands[] = {
    {1, "lock", false, {0x3B, 0xE0}, 2},
    {2, "unlock", false, {0x3B, 0xD0}, 2},
    {3, "passenger-on", false, {0x3B, 0xD7, 0x06}, 3},
    {4, "passenger-off", false, {0x3B, 0xD7, 0x19}, 3},
};

constexpr AirbagCommandRequest FaultCommands[] = {
    {1, "clear", true, {0x14, 0xFF, 0x00}, 3},
    {2, "reset", false, {0x11, 0x01}, 2},
};

} // namespace

std::span<const AirbagCommandRequest> AirbagCommands() {
    return Commands;
}

std::span<const AirbagCommandRequest> AirbagFaultCommands() {
    return FaultCommands;
}

// No entry has Value 0, so 0 (no command posted) gives nullptr. The first match wins.
const AirbagCommandRequest* FindCommand(std::span<const AirbagCommandRequest> table, std::int32_t value) {
    const auto it = std::find_if(table.begin(), table.end(),
                                 [&](const AirbagCommandRequest& c) { return c.Value == value; });
    return it == table.end() ? nullptr : &*it;
}

} // namespace velmotra
