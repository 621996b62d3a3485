#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace velmotra {

// The data of the answer at the front of a buffer (service id first) in a zero-filled work area as large as
// the link's buffers: positions the answer does not reach read as zero, and none lies outside the area.
struct AnswerWork {
    std::array<std::uint8_t, 500> Area{};
    std::size_t Length = 0; // the data bytes the answer really holds

    std::span<const std::uint8_t> Work() const { return Area; }
    std::span<const std::uint8_t> Data() const { return std::span(Area).first(Length); }
};

AnswerWork AnswerWorkOf(std::span<const std::uint8_t> buffer);

} // namespace velmotra
