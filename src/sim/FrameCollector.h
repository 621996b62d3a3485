#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace velmotra {

// Gathers the bytes a tester writes into whole request frames. A tester may leave up to 20 ms between the
// bytes of one request (ISO 14230 P4); a longer pause starts a new frame, so a stray byte never throws the
// framing off for good.
class FrameCollector {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds FrameGap{20};

    struct Frame {
        std::vector<std::uint8_t> Bytes;
        bool ChecksumOk;
    };

    explicit FrameCollector(Clock::duration gap = FrameGap) : gap_(gap) {}

    std::optional<Frame> Feed(std::uint8_t byte, Clock::time_point at);
    void Reset() { bytes_.clear(); }
    // Whether a byte at would start a frame: none is under way, or the last one was left too long ago.
    bool Between(Clock::time_point at) const { return bytes_.empty() || at - last_ > gap_; }

private:
    Clock::duration gap_;
    std::vector<std::uint8_t> bytes_;
    Clock::time_point last_{};
};

} // namespace velmotra
