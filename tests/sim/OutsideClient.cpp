/*
 * Drives a serial device the way an independent K-line client would, using only open, termios2
 * ioctls, read, write and poll on one descriptor. OpenRawDevice sets up raw 8-bit mode at the data
 * speed. SetBaud switches to arbitrary speeds for the wake-up and back again. Every read goes
 * through ReadByte, which polls toward a deadline. Send checks each echo before the next write.
 * ReceiveFrame sizes an answer from its header.
 */
#include "OutsideClient.h"

#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace velmotra::test {

namespace {

// The data speed, set at open and restored after every wake-up.
constexpr int DataBaud = 10400;
// How long WakeUp waits after writing the wake-up byte before switching speed back.
constexpr int WakeLowMs = 25;
// ISO 14230 P1: a unit's answer bytes are at most 20 ms apart.
constexpr int InterByteMs = 20;
// How long a single echo byte may take to come back.
constexpr int EchoTimeoutMs = 100;

// Three chars: two uppercase hex digits plus the terminating NUL.
std::string Hex(std::uint8_t byte) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", byte);
    return text;
}

} // namespace

int OpenRawDevice(const std::string& device, int baud, bool keepOtherFlags) {
    // O_NONBLOCK makes read return at once, so every wait is done by poll in ReadByte.
    int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    termios2 tio{};
    if (fd < 0 || ::ioctl(fd, TCGETS2, &tio) != 0) return fd;
    // From scratch clears all input, output and local flags. The other branch clears the same set
    // cfmakeraw does and keeps the rest.
    if (!keepOtherFlags) {
        tio.c_iflag = 0;
        tio.c_oflag = 0;
        tio.c_lflag = 0;
    } else {
        tio.c_iflag &=
            ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
        tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    }
    // c_cflag is replaced whole in both modes. BOTHER lets c_ispeed and c_ospeed carry any integer
    // speed, such as 10400 or 360, which the fixed speed codes lack.
    tio.c_cflag = CS8 | CREAD | CLOCAL | BOTHER;
    tio.c_ispeed = tio.c_ospeed = static_cast<speed_t>(baud);
    // If the settings do not take, the descriptor is closed, so the caller gets -1.
    if (::ioctl(fd, TCSETS2, &tio) != 0) {
        ::close(fd);
        fd = -1;
    }
    return fd;
}

OutsideClient::OutsideClient(const std::string& device, Setup setup)
    : fd_(OpenRawDevice(device, DataBaud, setup == Setup::KeepOtherFlags)) {}

OutsideClient::~OutsideClient() {
    if (fd_ >= 0) ::close(fd_);
}

bool OutsideClient::SetBaud(int baud) {
    termios2 tio{};
    if (::ioctl(fd_, TCGETS2, &tio) != 0) return false;
    // The old CBAUD code is cleared first so it cannot combine with BOTHER; all other flags stay
    // as they were.
    tio.c_cflag = (tio.c_cflag & ~static_cast<tcflag_t>(CBAUD)) | BOTHER;
    tio.c_ispeed = tio.c_ospeed = static_cast<speed_t>(baud);
    return ::ioctl(fd_, TCSETS2, &tio) == 0;
}

// Tries a read, then polls for the time left, and repeats until a byte comes or the deadline
// passes. The poll result is ignored, because the next read decides.
std::optional<std::uint8_t> OutsideClient::ReadByte(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        std::uint8_t byte = 0;
        if (::read(fd_, &byte, 1) == 1) return byte;
        // duration_cast truncates, so 4.6 ms left becomes 4; the +1 in the poll covers that
        // remainder.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd in{fd_, POLLIN, 0};
        ::poll(&in, 1, static_cast<int>(left.count()) + 1);
    }
}

bool OutsideClient::WakeUp(std::uint8_t pattern, int baud) {
    // Both the write and the sleep happen at the slow speed.
    if (!SetBaud(baud) || ::write(fd_, &pattern, 1) != 1) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(WakeLowMs));
    // Emptying the input after the speed change discards the wake-up byte's echo and anything it
    // produced.
    return SetBaud(DataBaud) && ::ioctl(fd_, TCFLSH, TCIFLUSH) == 0;
}

std::string OutsideClient::WakeUpSwitchingAtOnce(std::uint8_t pattern, int baud, int highMs) {
    if (!SetBaud(baud) || ::write(fd_, &pattern, 1) != 1) return "wake-up byte not written";
    ::ioctl(fd_, TCSBRK, 1);
    if (!SetBaud(DataBaud)) return "data speed not set";
    std::this_thread::sleep_for(std::chrono::milliseconds(highMs));
    // Unlike WakeUp, nothing is flushed here, so the wake-up byte's echo must still be waiting.
    const auto echo = ReadByte(EchoTimeoutMs);
    if (!echo) return "no echo of the wake-up byte";
    if (*echo != pattern) return "echo of the wake-up byte is " + Hex(*echo);
    return {};
}

std::size_t OutsideClient::Flood(std::size_t count, int baud) {
    if (!SetBaud(baud)) return 0;
    const std::vector<std::uint8_t> bytes(count, 0x55);
    std::size_t written = 0;
    // Partial writes continue from where they stopped. On the non-blocking descriptor a full
    // buffer makes write fail, which ends the loop with fewer bytes written.
    while (written < count) {
        const ssize_t n = ::write(fd_, bytes.data() + written, count - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    return written;
}

bool OutsideClient::Holds(std::size_t count, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int unread = 0;
        // FIONREAD is sampled every 10 ms, because no event says when enough has arrived.
        if (::ioctl(fd_, FIONREAD, &unread) == 0 && static_cast<std::size_t>(unread) >= count) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string OutsideClient::Send(const Bytes& frame, std::span<const int> gapsMs) {
    auto nextWrite = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < frame.size(); ++i) {
        // Each gap is counted from the end of the previous write, so the time spent reading its
        // echo falls inside the gap.
        std::this_thread::sleep_until(nextWrite);
        if (::write(fd_, &frame[i], 1) != 1) return "byte " + std::to_string(i) + " not written";
        // Gaps are used in turn. With {15, 2, 9, 15, 5}, byte 5 again waits 15 ms. gapsMs must not
        // be empty.
        nextWrite = std::chrono::steady_clock::now() + std::chrono::milliseconds(gapsMs[i % gapsMs.size()]);
        const auto echo = ReadByte(EchoTimeoutMs);
        if (!echo) return "no echo of byte " + std::to_string(i);
        if (*echo != frame[i])
            return "echo of byte " + std::to_string(i) + " is " + Hex(*echo) + ", written " + Hex(frame[i]);
    }
    return {};
}

OutsideClient::Bytes OutsideClient::ReceiveFrame(int timeoutMs) {
    Bytes frame;
    const auto first = ReadByte(timeoutMs);
    // Only the first byte gets the caller's timeout; each later byte must come within InterByteMs.
    if (!first) return frame;
    frame.push_back(*first);
    // The low six bits of the format byte are the data length; 0 means a length byte follows the header.
    std::size_t size = (*first & 0x3F) ? 4u + (*first & 0x3F) : 0;
    while (size == 0 || frame.size() < size) {
        const auto byte = ReadByte(InterByteMs);
        if (!byte) break;
        frame.push_back(*byte);
        // With length 0, the fourth byte holds the data length. For example, 0x26 gives 5 + 38 =
        // 43 bytes.
        if (size == 0 && frame.size() == 4) size = 5u + frame[3];
    }
    // On a gap the bytes received so far are returned, so a short frame comes back as it is.
    return frame;
}

} // namespace velmotra::test
