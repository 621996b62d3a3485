#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace velmotra {

// The values of the window's FaultCommand request field.
enum class FaultCommandCode : std::int32_t {
    None = 0,
    ClearUnit = 1,
    ClearAll = 2,
    ControllerReset = 3,
    ResetWithInit = 4,
};

// The request that carries out one fault command, sent after the pass's fault read.
struct FaultCommandRequest {
    FaultCommandCode Command;
    std::string_view Caption; // the fault page's button that asks for it
    bool EmptiesGrid;         // the grid is emptied before the request goes out
    std::array<std::uint8_t, 3> Data;
    std::size_t Count;

    std::span<const std::uint8_t> Bytes() const { return std::span(Data).first(Count); }
};

// The fault read every pass of the fault page sends.
inline constexpr std::array<std::uint8_t, 4> ReadFaultsRequest{0x18, 0x00, 0xFF, 0x00};

std::span<const FaultCommandRequest> FaultCommandRequests();
// nullptr for FaultCommandCode::None and for values that name no command.
const FaultCommandRequest* FaultCommandRequestOf(std::int32_t faultCommand);

} // namespace velmotra
