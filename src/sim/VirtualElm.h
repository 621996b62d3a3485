#pragma once

#include "LineQueue.h"
#include "VirtualCar.h"

#include <array>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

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
    // A protocol number (0 to C) and whether it was chosen automatically ("ATSP A5", or 0: search).
    struct Protocol {
        int Number = 0;
        bool Automatic = true;
    };
    struct State {
        bool Echo = true;
        bool Linefeeds = false;
        bool Spaces = true;
        bool Headers = false;
        // "ATAL": messages of more than seven data bytes, both ways.
        bool LongMessages = false;
        Protocol Current;
        std::array<std::uint8_t, 3> Header{0xC1, 0x33, 0xF1};
        std::chrono::milliseconds Timeout{200};
        // The wake-up message, sent this often while the bus is idle (0: never); its checksum is added.
        std::chrono::milliseconds WakeupPeriod{0x92 * 20};
        std::vector<std::uint8_t> WakeupMessage{0xC1, 0x33, 0xF1, 0x3E};
        bool Connected = false;
        std::array<std::uint8_t, 2> KeyBytes{};
    };

    // The state after a reset: the defaults, with the protocol "ATSP" set.
    State Defaults() const;
    void Execute(const std::string& command, Clock::time_point at);
    // An AT command's reply text, without the prompt; nothing for an unknown command.
    std::optional<std::string> AtCommand(const std::string& command, Clock::time_point& at);
    std::string Request(const std::string& hex, Clock::time_point& at);
    // The fast initialisation of the bus; false when no unit answered it.
    bool BusInit(Clock::time_point& at);
    // Sends the wake-up messages that fell due while the bus was idle, up to until. Nothing but the units
    // sees them, so they are sent when the adapter next acts, each at its own time.
    void KeepAlive(Clock::time_point until);
    std::string HexText(std::span<const std::uint8_t> bytes) const;
    std::string FrameLine(std::span<const std::uint8_t> frame) const;
    std::string LineEnd() const { return state_.Linefeeds ? "\r\n" : "\r"; }
    void Say(const std::string& text, Clock::time_point at);

    std::mutex mutex_;
    std::shared_ptr<VirtualCar> car_;
    LineQueue& line_;
    const int baud_;
    State state_;
    // "ATSP" stores the protocol, so that it outlives a reset; "ATTP" only tries one.
    Protocol stored_;
    // The last message the adapter put on the bus, for "ATBD".
    std::vector<std::uint8_t> lastSent_;
    Clock::time_point busIdleSince_{};
    std::string typed_;
    std::string last_;
    // The prompt of the reply being printed goes out then; a character before it interrupts the reply.
    // Any time the caller gives is later than these, even one before the clock's epoch.
    Clock::time_point busyUntil_ = Clock::time_point::min();
    Clock::time_point lastText_ = Clock::time_point::min();
};

} // namespace velmotra
