#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace velmotra {

struct LineSettings {
    int Baud = 10400;
    bool Dtr = false;
    bool Rts = false;
};

// Why a device could not be opened, as far as the user can act on it.
enum class OpenFailure { None, NoDevice, NoPermission, Busy, NotSerial, Other };

enum class WriteResult { Done, Failed, TimedOut };
enum class WaitResult { Readable, TimedOut, Failed };

struct ReadResult {
    // Completed: the requested count arrived, or the line stayed silent for the read interval after a byte.
    bool Completed = false;
    std::size_t Count = 0;
};

// The operations the exchange needs from a serial port, and nothing more. Every wait has a time-out, and
// Close() wakes any thread waiting on the port so that a closed link never leaves a worker blocked.
class SerialPort {
public:
    virtual ~SerialPort() = default;

    virtual bool Open(const std::string& name) = 0;
    // Why the last Open failed.
    virtual OpenFailure LastOpenFailure() const { return OpenFailure::Other; }
    virtual void Close() = 0;
    virtual bool ReadLineSettings(LineSettings& settings) = 0;
    virtual bool ApplyLineSettings(const LineSettings& settings) = 0;
    // The longest silence between two received bytes that still belongs to one read.
    virtual bool SetReadInterval(int ms) = 0;
    virtual WriteResult Write(const std::uint8_t* data, std::size_t count, int timeoutMs) = 0;
    virtual WaitResult WaitReadable(int timeoutMs) = 0;
    // Bytes waiting in the input queue; negative when the port cannot tell.
    virtual int QueuedCount() = 0;
    virtual ReadResult Read(std::uint8_t* data, std::size_t count, int timeoutMs) = 0;
    virtual bool Purge() = 0;
    virtual bool SetBreak(bool on) = 0;
};

using PortFactory = std::function<std::shared_ptr<SerialPort>(const std::string& name)>;

} // namespace velmotra
