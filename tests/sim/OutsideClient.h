#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmotra::test {

// A serial device opened as a program written elsewhere opens it: non-blocking, raw, 8 data bits at baud,
// every other flag from scratch or, as cfmakeraw does, clearing only those that get in a line's way. The
// descriptor, or -1.
int OpenRawDevice(const std::string& device, int baud, bool keepOtherFlags);

// A K-line client as a program written elsewhere does it, with nothing of ours in between: plain termios2
// calls on the device, the wake-up as one byte at a low speed, its input emptied after the wake-up, the
// request written a byte at a time and every echo byte checked as it comes back.
class OutsideClient {
public:
    using Bytes = std::vector<std::uint8_t>;

    // How the client sets its line up: every flag from scratch, or, as a program that calls cfmakeraw does,
    // clearing only those that get in a K-line's way and keeping the rest.
    enum class Setup { FromScratch, KeepOtherFlags };

    explicit OutsideClient(const std::string& device, Setup setup = Setup::FromScratch);
    ~OutsideClient();
    OutsideClient(const OutsideClient&) = delete;
    OutsideClient& operator=(const OutsideClient&) = delete;

    bool Opened() const { return fd_ >= 0; }

    // The fast initialisation: pattern written at baud holds the line low for about 25 ms; then the data
    // speed again, and the input emptied of whatever the wake-up left.
    bool WakeUp(std::uint8_t pattern, int baud);
    // The fast initialisation as a client does it that trusts its drain: pattern written at baud, drained
    // (at once, on a pseudo-terminal), the data speed set again right after it, and highMs of idle line; the
    // wake-up's echo is read and checked.
    std::string WakeUpSwitchingAtOnce(std::uint8_t pattern, int baud, int highMs);
    // Writes count bytes at baud and reads nothing back; the number written.
    std::size_t Flood(std::size_t count, int baud);
    // Whether at least count bytes wait unread within timeoutMs (nothing tells when they come but looking).
    bool Holds(std::size_t count, int timeoutMs);
    // Writes frame a byte at a time, the writes gapsMs apart in turn, reading each echo before the next
    // write. An empty text when every echo byte was exactly the byte written, else what was wrong.
    std::string Send(const Bytes& frame, std::span<const int> gapsMs);
    // One answer frame, its length taken from its header; empty when no byte came within timeoutMs.
    Bytes ReceiveFrame(int timeoutMs);

private:
    bool SetBaud(int baud);
    std::optional<std::uint8_t> ReadByte(int timeoutMs);

    int fd_ = -1;
};

} // namespace velmotra::test
