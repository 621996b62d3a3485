#pragma once

#include "Frame.h"

#include <array>
#include <cstdint>
#include <span>

namespace velmotra {

// An answer's data (service id first) in a zero-filled work area as large as the link's buffers: positions
// the answer does not reach read as zero, and none lies outside the area.
struct AnswerWork {
    std::array<std::uint8_t, LinkBufferSize> Area{};
    std::size_t Length = 0; // the data bytes the answer really holds

    // Holds data, as much of it as the area takes, with zeros after it.
    void Hold(std::span<const std::uint8_t> data);
    std::span<const std::uint8_t> Work() const { return Area; }
    std::span<const std::uint8_t> Data() const { return std::span(Area).first(Length); }
};

} // namespace velmotra
