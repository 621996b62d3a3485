#pragma once

#include "LinkThread.h"

#include <array>
#include <cstdint>
#include <span>

namespace velmotra {

class TCOMPortFunc;

// The decoder thread of a unit's connection: it waits for StartCommDone and then for ResponseReady,
// examines the answer in the link's ResponseBuffer and ends every cycle with ResponseProcessed. Ended by
// Terminate() and then StartCommDone and ResponseReady set, so that it wakes wherever it waits.
class AnswerCheck : public LinkThread {
public:
    explicit AnswerCheck(TCOMPortFunc& link) : link_(link) {}
    ~AnswerCheck() override;

    // One cycle's examination of the link's ResponseBuffer.
    virtual void Examine() = 0;

protected:
    TCOMPortFunc& Link() { return link_; }

private:
    void Execute() final;

    TCOMPortFunc& link_;
};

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
