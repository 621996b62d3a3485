/*
 * Drives a tty serial device with non-blocking reads and writes, each bounded by a deadline. Open
 * takes the device for this process alone and asks the driver for low latency. Line settings go
 * through termios2 and are read back to check the speed. Every wait goes through PollDevice, which
 * polls the device beside the wake eventfd, so a Close from another thread ends a pending Write,
 * Read or WaitReadable with failure. After Close every operation reports the port unusable, while
 * both descriptors stay open until the destructor.
 */
#include "PosixSerialPort.h"

#include "RawLine.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace velmotra {

namespace {

using Clock = std::chrono::steady_clock;

// Gives the milliseconds until the deadline, never below 0, so a deadline already passed becomes a
// poll that returns at once; for example 2.3 ms left gives 3.
int MsLeft(Clock::time_point deadline) {
    // Rounded up: a wait must never end before its deadline.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::max<long long>(left, 0));
}

} // namespace

// The wake descriptor is made before any Open; if eventfd fails it stays negative and Open refuses
// every device.
PosixSerialPort::PosixSerialPort() : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

PosixSerialPort::~PosixSerialPort() {
    if (fd_ >= 0) ::close(fd_);
    if (wake_ >= 0) ::close(wake_);
}

// Sorts errno codes into the cases the user can act on, and any code not listed is Other. ENOTTY
// also comes from Open itself, when the name opened but is no terminal.
OpenFailure OpenFailureOf(int error) {
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return OpenFailure::NoDevice;
    case EACCES:
    case EPERM:
        return OpenFailure::NoPermission;
    case EBUSY:
        return OpenFailure::Busy;
    case ENOTTY:
        return OpenFailure::NotSerial;
    default:
        return OpenFailure::Other;
    }
}

// Refused while this object already holds a device, or has no wake descriptor. O_NONBLOCK makes
// read and write return EAGAIN instead of blocking, which the poll loops below rely on, and
// O_NOCTTY keeps the device from becoming the controlling terminal.
bool PosixSerialPort::Open(const std::string& name) {
    if (fd_ >= 0 || wake_ < 0) return false;
    fd_ = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return Refuse(errno);
    if (!::isatty(fd_)) return Refuse(ENOTTY);
    // No sharing while the link runs: a second program opening the adapter would steal its bytes.
    if (::ioctl(fd_, TIOCEXCL) == 0) exclusive_ = true;
    // USB adapters hold received bytes for 16 ms by default, which would stretch every poll of the answer.
    serial_struct serial{};
    // The open still succeeds when the driver refuses either serial ioctl; the port then runs at
    // the driver's own latency.
    if (::ioctl(fd_, TIOCGSERIAL, &serial) == 0) {
        serial.flags |= ASYNC_LOW_LATENCY;
        ::ioctl(fd_, TIOCSSERIAL, &serial);
    }
    return true;
}

// Records why opening failed, closes any descriptor already opened and leaves fd_ at -1 so a later
// Open may try again. It always returns false, so callers can return its result directly.
bool PosixSerialPort::Refuse(int error) {
    lastFailure_ = OpenFailureOf(error);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return false;
}

// exchange(false) gives up exclusive use at most once, even when Close runs twice. fd_ itself
// stays open, and closed_ makes every later call see the port as unusable.
void PosixSerialPort::Close() {
    // The device is left as it was found: the next program, or the next run, may open it again.
    if (fd_ >= 0 && exclusive_.exchange(false)) ::ioctl(fd_, TIOCNXCL);
    closed_ = true;
    if (wake_ >= 0) {
        // Adding to the eventfd counter makes it readable, and since nothing reads it back it
        // stays readable, so every later poll returns at once. A failed write is ignored, because
        // closed_ is already set and is checked before and after each poll.
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t written = ::write(wake_, &one, sizeof one);
    }
}

// Only the output speed is reported as the baud. When the modem lines cannot be read, Dtr and Rts
// keep what the caller passed in, and the call still succeeds.
bool PosixSerialPort::ReadLineSettings(LineSettings& settings) {
    termios2 tio{};
    if (!Usable() || ::ioctl(fd_, TCGETS2, &tio) != 0) return false;
    settings.Baud = static_cast<int>(tio.c_ospeed);
    int lines = 0;
    if (::ioctl(fd_, TIOCMGET, &lines) == 0) {
        settings.Dtr = lines & TIOCM_DTR;
        settings.Rts = lines & TIOCM_RTS;
    }
    return true;
}

bool PosixSerialPort::ApplyLineSettings(const LineSettings& settings) {
    termios2 tio{};
    if (!Usable() || ::ioctl(fd_, TCGETS2, &tio) != 0) return false;
    MakeRawLine(tio, settings.Baud);
    // Applied once the output has drained, so the last byte at the old speed is not cut short.
    if (::ioctl(fd_, TCSETSW2, &tio) != 0) return false;
    // The speed is read back because the driver may keep a rate other than the one asked for;
    // SpeedAccepted judges the rate it kept against the request.
    termios2 check{};
    if (::ioctl(fd_, TCGETS2, &check) != 0 || !SpeedAccepted(settings.Baud, static_cast<int>(check.c_ospeed)))
        return false;

    int lines = 0;
    if (::ioctl(fd_, TIOCMGET, &lines) == 0) {
        // Only DTR and RTS change; every other modem bit is written back as it was read.
        lines = settings.Dtr ? lines | TIOCM_DTR : lines & ~TIOCM_DTR;
        lines = settings.Rts ? lines | TIOCM_RTS : lines & ~TIOCM_RTS;
        if (::ioctl(fd_, TIOCMSET, &lines) != 0) return false;
    } else if (errno != ENOTTY && errno != EINVAL) {
        return false; // a device without modem lines (a pseudo-terminal) is fine
    }
    return true;
}

// Stored even on a closed port. Read loads the value anew at each wait, so a change reaches a read
// already running.
bool PosixSerialPort::SetReadInterval(int ms) {
    readIntervalMs_ = ms;
    return Usable();
}

// The deadline is fixed once, so a poll retried after a signal waits only for the time that is
// left.
int PosixSerialPort::PollDevice(short events, int timeoutMs) {
    pollfd fds[2] = {{fd_, events, 0}, {wake_, POLLIN, 0}};
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (closed_) return -1;
        const int ready = ::poll(fds, 2, MsLeft(deadline));
        if (ready < 0 && errno == EINTR) continue;
        // Activity on the wake descriptor, or closed_ set between the check and the poll, counts
        // as closed.
        if (ready < 0 || fds[1].revents || closed_) return -1;
        if (fds[0].revents & (POLLERR | POLLNVAL)) return -1;
        // A hang-up still counts as ready when the requested event came with it, so bytes that
        // arrived before the line dropped can still be read.
        if (fds[0].revents & POLLHUP && !(fds[0].revents & events)) return -1;
        return ready > 0 ? 1 : 0;
    }
}

// One deadline covers the whole buffer, not each chunk. For example, a 10-byte frame taken as 6
// then 4 bytes returns Done; if no room comes before the deadline, the result is TimedOut with
// part of the frame already sent.
WriteResult PosixSerialPort::Write(const std::uint8_t* data, std::size_t count, int timeoutMs) {
    if (!Usable()) return WriteResult::Failed;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd_, data + done, count - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        // A zero return, EAGAIN or EINTR falls through to a wait for room.
        if (n < 0 && errno != EAGAIN && errno != EINTR) return WriteResult::Failed;
        const int ready = PollDevice(POLLOUT, MsLeft(deadline));
        if (ready < 0) return WriteResult::Failed;
        if (ready == 0) return WriteResult::TimedOut;
    }
    return WriteResult::Done;
}

WaitResult PosixSerialPort::WaitReadable(int timeoutMs) {
    if (!Usable()) return WaitResult::Failed;
    // Queued bytes answer at once without a poll; a failed count of -1 goes on to poll.
    if (QueuedCount() > 0) return WaitResult::Readable;
    const int ready = PollDevice(POLLIN, timeoutMs);
    return ready > 0 ? WaitResult::Readable : ready == 0 ? WaitResult::TimedOut : WaitResult::Failed;
}

int PosixSerialPort::QueuedCount() {
    int count = 0;
    if (!Usable() || ::ioctl(fd_, FIONREAD, &count) != 0) return -1;
    return count;
}

// Ends on the full count, on a silence of the read interval after a byte, on the overall deadline,
// or on a failure. In every case Count holds what arrived.
ReadResult PosixSerialPort::Read(std::uint8_t* data, std::size_t count, int timeoutMs) {
    ReadResult result;
    if (!Usable()) return result;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    auto lastByte = Clock::now();
    while (result.Count < count) {
        const ssize_t n = ::read(fd_, data + result.Count, count - result.Count);
        if (n > 0) {
            result.Count += static_cast<std::size_t>(n);
            lastByte = Clock::now();
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return result;
        // Once a byte has come, a silence of the read interval ends the read, as on the adapter's driver.
        auto until = deadline;
        // For example, with a 20 ms interval and 150 ms left, a byte at t=10 makes the wait end at
        // t=30 unless more bytes come.
        if (result.Count > 0) until = std::min(until, lastByte + std::chrono::milliseconds(readIntervalMs_));
        const int ready = PollDevice(POLLIN, MsLeft(until));
        if (ready < 0) return result;
        if (ready == 0) {
            // A silence after some bytes that ends before the deadline counts as Completed;
            // reaching the deadline, or receiving nothing, does not.
            result.Completed = result.Count > 0 && Clock::now() < deadline;
            return result;
        }
    }
    result.Completed = true;
    return result;
}

// Drops both the received bytes not yet read and the written bytes not yet sent.
bool PosixSerialPort::Purge() {
    return Usable() && ::ioctl(fd_, TCFLSH, TCIOFLUSH) == 0;
}

// The line stays in break until this is called again with false.
bool PosixSerialPort::SetBreak(bool on) {
    return Usable() && ::ioctl(fd_, on ? TIOCSBRK : TIOCCBRK) == 0;
}

} // namespace velmotra
