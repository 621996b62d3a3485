#pragma once

#include "LineQueue.h"
#include "VirtualCar.h"

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace velmotra {

// An ELM327 v1.5 in front of the virtual car: it takes text commands from its serial side, answers the AT
// commands a tester uses, wakes the units by fast initialisation itself and prints their answer frames as
// hex lines, with the prompt '>' after every reply. The K-line behind it keeps the car's own timing; the
// serial side carries each character at the adapter's speed.
class VirtualElm {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int DefaultBaud = 38400;
    static constexpr const char* Version = "ELM327 v1.5";

    VirtualElm(std::shared_ptr<VirtualCar> car, LineQueue& line, int baud = DefaultBaud);

    // Characters the tester wrote at its speed; a speed other than the adapter's reaches it as noise.
    void Written(std::span<const std::uint8_t> bytes, int baud, Clock::time_point at);

private:
    struct State {
        bool Echo = true;
        bool Linefeeds = false;
        bool Spaces = true;
        bool Headers = false;
        char Protocol = '0';
        std::array<std::uint8_t, 3> Header{0xC1, 0x33, 0xF1};
        std::chrono::milliseconds Timeout{200};
        bool Connected = false;
    };

    void Execute(const std::string& command, Clock::time_point at);
    // An AT command's reply text, without the prompt; nothing for an unknown command.
    std::optional<std::string> AtCommand(const std::string& command, Clock::time_point& at);
    std::string Request(const std::string& hex, Clock::time_point& at);
    // The fast initialisation of the bus; false when no unit answered it.
    bool BusInit(Clock::time_point& at);
    std::string FrameLine(std::span<const std::uint8_t> frame) const;
    std::string LineEnd() const { return state_.Linefeeds ? "\r\n" : "\r"; }
    void Say(const std::string& text, Clock::time_point at);

    std::mutex mutex_;
    std::shared_ptr<VirtualCar> car_;
    LineQueue& line_;
    const int baud_;
    State state_;
    std::string typed_;
    std::string last_;
    // The prompt of the reply being printed goes out then; a character before it interrupts the reply.
    Clock::time_point busyUntil_{};
    Clock::time_point lastText_{};
};

} // namespace velmotra
