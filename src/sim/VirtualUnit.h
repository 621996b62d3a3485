#pragma once

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

namespace velmotra {

using Bytes = std::vector<std::uint8_t>;

// An answer frame from source to the tester: [0x80 + L][F1][source][data][sum], with a separate length byte
// after a 0x80 format byte when the data is longer than 63 bytes.
Bytes AnswerFrame(std::uint8_t source, std::span<const std::uint8_t> data);
inline Bytes AnswerFrame(std::uint8_t source, std::initializer_list<std::uint8_t> data) {
    return AnswerFrame(source, std::span(data.begin(), data.size()));
}

// The data bytes of a request frame: the service id and its parameters.
std::span<const std::uint8_t> RequestData(std::span<const std::uint8_t> frame);

// A control unit of the virtual car. Units answer from their own data; what every unit does alike (the
// default answers to StartCommunication, StopCommunication and TesterPresent, serviceNotSupported for the
// rest) is here.
class VirtualUnit {
public:
    using Clock = std::chrono::steady_clock;

    explicit VirtualUnit(std::uint8_t address) : address_(address) {}
    virtual ~VirtualUnit() = default;

    std::uint8_t Address() const { return address_; }

    // The bytes the unit puts on the line for one request (several frames, or a deliberately broken one,
    // are possible); empty for silence.
    Bytes Answer(std::span<const std::uint8_t> request, Clock::time_point now);

protected:
    // The unit's own answer to a request, or nothing when it has none and the defaults apply.
    virtual std::optional<Bytes> Lookup(std::span<const std::uint8_t> request, Clock::time_point now) = 0;
    Bytes Frame(std::span<const std::uint8_t> data) const { return AnswerFrame(address_, data); }

private:
    std::uint8_t address_;
};

} // namespace velmotra
