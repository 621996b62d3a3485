#pragma once

#include "SerialPort.h"

#include <windows.h>

#include <atomic>

namespace velmotra {

// The Win32 error of a failed open, in the terms the user is told.
OpenFailure OpenFailureOfWin32(DWORD error);

// A COM port through the Win32 serial API, every operation overlapped so that each wait has its own
// time-out. The handle lives as long as the object, so a thread still inside a wait when Close() is called
// never sees it reused; Close() wakes such a thread through an event waited on beside the operation's own.
class WinSerialPort : public SerialPort {
public:
    enum class SpeedCheck { ReadBack, Skip };

    // Skip: the speed the driver reports is not compared with the one asked for. Only for serial layers
    // that cannot report the speeds a K-line uses (a pty behind Wine 8 reads back 38400 for 10400).
    explicit WinSerialPort(SpeedCheck check = SpeedCheck::ReadBack);
    ~WinSerialPort() override;
    WinSerialPort(const WinSerialPort&) = delete;
    WinSerialPort& operator=(const WinSerialPort&) = delete;

    // "COM3" opens \\.\COM3 (the only spelling that reaches COM10 and above); a name that already starts
    // with \\ is used as it stands.
    bool Open(const std::string& name) override;
    OpenFailure LastOpenFailure() const override { return lastFailure_; }
    DWORD LastOpenError() const { return lastError_; }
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
    enum class Outcome { Done, TimedOut, Failed };
    struct Transfer {
        Outcome Result = Outcome::Failed;
        DWORD Count = 0;
    };

    bool Usable() const { return handle_ != INVALID_HANDLE_VALUE && !closed_; }
    bool SetTimeouts(DWORD interval, DWORD multiplier, DWORD total);
    // One overlapped read or write, waited for at most waitMs; cancelled when it does not end in time or
    // the port closes, and always complete when this returns, so its buffer is free again.
    Transfer Await(bool write, void* data, DWORD count, DWORD waitMs);
    Transfer ReadArrived(std::uint8_t* data, std::size_t count, DWORD waitMs);

    SpeedCheck check_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    HANDLE readDone_;
    HANDLE writeDone_;
    HANDLE closing_;
    std::atomic<bool> closed_{false};
    OpenFailure lastFailure_ = OpenFailure::None;
    DWORD lastError_ = ERROR_SUCCESS;
    std::atomic<int> readIntervalMs_{20};
    // The byte that a wait for input took off the line, handed out first by the next read; -1 when none.
    std::atomic<int> held_{-1};
};

} // namespace velmotra
