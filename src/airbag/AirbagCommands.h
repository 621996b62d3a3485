#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace velmotra {

// A command the window's buttons post to the polling thread and the request that carries it out.
struct AirbagCommandRequest {
    std::int32_t Value;    // the request field's value
    std::string_view Name; // the console's name for it
    bool EmptiesGrid;      // the fault grid is emptied before the request goes out
    std::array<std::uint8_t, 3> Data;
    std::size_t Count;

    std::span<const std::uint8_t> Bytes() const { return std::span(Data).first(Count); }
};

// AirbagCommand: 1 lock the system, 2 unlock, 3 passenger airbag on, 4 passenger airbag off; sent on the
// parameters page.
std::span<const AirbagCommandRequest> AirbagCommands();
// AirbagFaultCommand: 1 clear faults, 2 controller reset; sent on the faults page.
std::span<const AirbagCommandRequest> AirbagFaultCommands();

// nullptr for 0 and for values that name no command.
const AirbagCommandRequest* FindCommand(std::span<const AirbagCommandRequest> table, std::int32_t value);

inline constexpr std::array<std::uint8_t, 3> AirbagFaultRead{0x17, 0xFF, 0x00};

} // namespace velmotra
