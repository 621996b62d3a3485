#pragma once

#include "LineSpeed.h"
#include "SerialPort.h"

#include <atomic>

namespace velmotra {

// errno of a failed open, in the terms the user is told.
OpenFailure OpenFailureOf(int error);

// A serial device through the kernel's tty layer. The descriptor lives as long as the object, so a thread
// still inside a wait when Close() is called never sees it reused; Close() wakes such a thread through an
// event descriptor polled beside the device.
class PosixSerialPort : public SerialPort {
public:
    PosixSerialPort();
    ~PosixSerialPort() override;

    bool Open(const std::string& name) override;
    OpenFailure LastOpenFailure() const override { return lastFailure_; }
    void Close() override;
    bool ReadLineSettings(LineSettings& settings) override;
    bool ApplyLineSettings(const LineSettings& settings) override;
    bool SetReadInterval(int ms) override;
    WriteResult Write(const std::uint8_t* data, std::size_t count, int timeoutMs) override;
    WaitResult WaitReadable(int timeoutMs) override;
    int QueuedCount() override;
    ReadResult Read(std::uint8_t* data, std::size_t count, int timeoutMs) override;
    bool Purge() override;
    bool SetBreak(bool on) override;

private:
    // Waits for events on the device; 1 ready, 0 time-out, -1 closed or failed.
    int PollDevice(short events, int timeoutMs);
    bool Usable() const { return fd_ >= 0 && !closed_; }
    bool Refuse(int error);

    int fd_ = -1;
    int wake_ = -1;
    std::atomic<bool> closed_{false};
    std::atomic<bool> exclusive_{false};
    OpenFailure lastFailure_ = OpenFailure::None;
    std::atomic<int> readIntervalMs_{20};
};

} // namespace velmotra
