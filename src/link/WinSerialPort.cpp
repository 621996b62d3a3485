#include "WinSerialPort.h"

#include "LineSpeed.h"

#include <algorithm>
#include <chrono>
#include <iterator>

namespace velmotra {

namespace {

using Clock = std::chrono::steady_clock;

struct Win32Failure {
    DWORD Error;
    OpenFailure Failure;
};

// A COM port is never shared: another program holding it makes the open fail with "access denied", which
// is therefore "in use" here, not a question of rights.
constexpr Win32Failure Win32Failures[] = {
    {ERROR_FILE_NOT_FOUND, OpenFailure::NoDevice},
    {ERROR_PATH_NOT_FOUND, OpenFailure::NoDevice},
    {ERROR_INVALID_NAME, OpenFailure::NoDevice},
    {ERROR_BAD_UNIT, OpenFailure::NoDevice},
    {ERROR_DEV_NOT_EXIST, OpenFailure::NoDevice},
    {ERROR_DEVICE_NOT_CONNECTED, OpenFailure::NoDevice},
    {ERROR_GEN_FAILURE, OpenFailure::NoDevice}, // a USB adapter pulled out while listed
    {ERROR_ACCESS_DENIED, OpenFailure::Busy},
    {ERROR_SHARING_VIOLATION, OpenFailure::Busy},
    {ERROR_BUSY, OpenFailure::Busy},
    {ERROR_PRIVILEGE_NOT_HELD, OpenFailure::NoPermission},
    {ERROR_INVALID_FUNCTION, OpenFailure::NotSerial},
    {ERROR_NOT_SUPPORTED, OpenFailure::NotSerial},
};

// Milliseconds a wait may take beyond the driver's own time-out before the operation is cancelled.
constexpr DWORD DriverSlackMs = 200;

std::wstring DevicePath(const std::string& name) {
    std::string path = name.starts_with("\\\\") ? name : "\\\\.\\" + name;
    const int size =
        ::MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(size, 0)), L'\0');
    if (size > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(), size);
    return wide;
}

DWORD Ms(int ms) {
    return static_cast<DWORD>(std::max(ms, 0));
}

DWORD MsLeft(Clock::time_point deadline) {
    // Rounded up: a wait must never end before its deadline.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<DWORD>(std::clamp<long long>(left, 0, MAXDWORD - DriverSlackMs));
}

} // namespace

OpenFailure OpenFailureOfWin32(DWORD error) {
    const auto found = std::find_if(std::begin(Win32Failures), std::end(Win32Failures),
                                    [error](const Win32Failure& entry) { return entry.Error == error; });
    return found == std::end(Win32Failures) ? OpenFailure::Other : found->Failure;
}

WinSerialPort::WinSerialPort(SpeedCheck check)
    : check_(check), readDone_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      writeDone_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      closing_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

WinSerialPort::~WinSerialPort() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    for (HANDLE event : {readDone_, writeDone_, closing_})
        if (event) ::CloseHandle(event);
}

bool WinSerialPort::Open(const std::string& name) {
    if (handle_ != INVALID_HANDLE_VALUE || !readDone_ || !writeDone_ || !closing_) return false;
    handle_ = ::CreateFileW(DevicePath(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OVERLAPPED, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) {
        lastError_ = ::GetLastError();
        lastFailure_ = OpenFailureOfWin32(lastError_);
        return false;
    }
    // Queues big enough for any frame and its answer; a driver with fixed queues may refuse, which is fine.
    ::SetupComm(handle_, 2000, 2000);
    return true;
}

void WinSerialPort::Close() {
    closed_ = true;
    if (closing_) ::SetEvent(closing_);
    if (handle_ != INVALID_HANDLE_VALUE) ::CancelIoEx(handle_, nullptr);
}

bool WinSerialPort::ReadLineSettings(LineSettings& settings) {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!Usable() || !::GetCommState(handle_, &dcb)) return false;
    settings.Baud = static_cast<int>(dcb.BaudRate);
    settings.Dtr = dcb.fDtrControl == DTR_CONTROL_ENABLE;
    settings.Rts = dcb.fRtsControl == RTS_CONTROL_ENABLE;
    return true;
}

bool WinSerialPort::ApplyLineSettings(const LineSettings& settings) {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!Usable() || !::GetCommState(handle_, &dcb)) return false;
    dcb.BaudRate = static_cast<DWORD>(settings.Baud);
    dcb.fBinary = TRUE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    // The lines are set through the DCB rather than EscapeCommFunction, which serial layers without modem
    // lines refuse.
    dcb.fDtrControl = settings.Dtr ? DTR_CONTROL_ENABLE : DTR_CONTROL_DISABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fNull = FALSE;
    dcb.fRtsControl = settings.Rts ? RTS_CONTROL_ENABLE : RTS_CONTROL_DISABLE;
    dcb.fAbortOnError = FALSE;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    if (!::SetCommState(handle_, &dcb)) return false;
    if (check_ == SpeedCheck::Skip) return true;
    DCB check{};
    check.DCBlength = sizeof check;
    return ::GetCommState(handle_, &check) && SpeedAccepted(settings.Baud, static_cast<int>(check.BaudRate));
}

bool WinSerialPort::SetTimeouts(DWORD interval, DWORD multiplier, DWORD total) {
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = interval;
    timeouts.ReadTotalTimeoutMultiplier = multiplier;
    timeouts.ReadTotalTimeoutConstant = total;
    return ::SetCommTimeouts(handle_, &timeouts);
}

bool WinSerialPort::SetReadInterval(int ms) {
    readIntervalMs_ = ms;
    return Usable() && SetTimeouts(Ms(ms), 0, 0);
}

WinSerialPort::Transfer WinSerialPort::Await(bool write, void* data, DWORD count, DWORD waitMs) {
    Transfer transfer;
    if (!Usable()) return transfer;
    OVERLAPPED ov{};
    ov.hEvent = write ? writeDone_ : readDone_;
    ::ResetEvent(ov.hEvent);
    const BOOL started = write ? ::WriteFile(handle_, data, count, nullptr, &ov)
                               : ::ReadFile(handle_, data, count, nullptr, &ov);
    if (!started && ::GetLastError() != ERROR_IO_PENDING) return transfer;

    const HANDLE waits[2] = {ov.hEvent, closing_};
    const DWORD woke = ::WaitForMultipleObjects(2, waits, FALSE, waitMs);
    if (woke != WAIT_OBJECT_0) ::CancelIoEx(handle_, &ov);
    DWORD done = 0;
    const BOOL ok = ::GetOverlappedResult(handle_, &ov, &done, TRUE);
    const DWORD error = ok ? ERROR_SUCCESS : ::GetLastError();
    // A read that ends on its total time-out may report ERROR_TIMEOUT; it still delivered what it got.
    transfer.Count = static_cast<DWORD>(ov.InternalHigh);
    if (woke == WAIT_OBJECT_0 + 1 || closed_) return transfer;
    if (woke == WAIT_TIMEOUT || error == ERROR_OPERATION_ABORTED) {
        transfer.Result = Outcome::TimedOut;
        return transfer;
    }
    transfer.Result =
        woke == WAIT_OBJECT_0 && (ok || error == ERROR_TIMEOUT) ? Outcome::Done : Outcome::Failed;
    return transfer;
}

WriteResult WinSerialPort::Write(const std::uint8_t* data, std::size_t count, int timeoutMs) {
    std::size_t done = 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (done < count) {
        const DWORD left = MsLeft(deadline);
        if (left == 0) return WriteResult::TimedOut;
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(count - done, MAXDWORD));
        const Transfer transfer = Await(true, const_cast<std::uint8_t*>(data + done), piece, left);
        done += transfer.Count;
        if (transfer.Result == Outcome::Failed) return WriteResult::Failed;
        if (transfer.Result == Outcome::TimedOut && done < count) return WriteResult::TimedOut;
    }
    return WriteResult::Done;
}

WinSerialPort::Transfer WinSerialPort::ReadArrived(std::uint8_t* data, std::size_t count, DWORD waitMs) {
    // What is queued comes back at once; on an empty queue the read ends with the first byte to arrive, or
    // empty after waitMs. This is also the wait for input: WaitCommEvent is not there on every serial
    // layer (Wine ends it at once on an empty queue).
    const bool set = waitMs == 0 ? SetTimeouts(MAXDWORD, 0, 0) : SetTimeouts(MAXDWORD, MAXDWORD, waitMs);
    if (!set) return {};
    const auto wanted = static_cast<DWORD>(std::min<std::size_t>(count, MAXDWORD));
    return Await(false, data, wanted, waitMs + DriverSlackMs);
}

WaitResult WinSerialPort::WaitReadable(int timeoutMs) {
    if (!Usable()) return WaitResult::Failed;
    if (QueuedCount() > 0) return WaitResult::Readable;
    std::uint8_t byte = 0;
    const Transfer transfer = ReadArrived(&byte, 1, Ms(timeoutMs));
    if (transfer.Count == 1) {
        held_ = byte; // the next read hands it out first
        return WaitResult::Readable;
    }
    return transfer.Result == Outcome::Failed ? WaitResult::Failed : WaitResult::TimedOut;
}

int WinSerialPort::QueuedCount() {
    COMSTAT status{};
    DWORD errors = 0;
    if (!Usable() || !::ClearCommError(handle_, &errors, &status)) return -1;
    return static_cast<int>(status.cbInQue) + (held_ >= 0 ? 1 : 0);
}

ReadResult WinSerialPort::Read(std::uint8_t* data, std::size_t count, int timeoutMs) {
    ReadResult result;
    if (!Usable()) return result;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    auto lastByte = Clock::now();
    if (count > 0) {
        if (const int held = held_.exchange(-1); held >= 0)
            data[result.Count++] = static_cast<std::uint8_t>(held);
    }
    while (result.Count < count) {
        // Once a byte has come, a silence of the read interval ends the read, as on Posix ports.
        auto until = deadline;
        if (result.Count > 0) until = std::min(until, lastByte + std::chrono::milliseconds(readIntervalMs_));
        const Transfer transfer = ReadArrived(data + result.Count, count - result.Count, MsLeft(until));
        if (transfer.Result == Outcome::Failed) return result;
        if (transfer.Count > 0) {
            result.Count += transfer.Count;
            lastByte = Clock::now();
            continue;
        }
        result.Completed = result.Count > 0 && Clock::now() < deadline;
        return result;
    }
    result.Completed = true;
    return result;
}

bool WinSerialPort::Purge() {
    held_ = -1;
    return Usable() && ::PurgeComm(handle_, PURGE_RXCLEAR | PURGE_TXCLEAR);
}

bool WinSerialPort::SetBreak(bool on) {
    return Usable() && (on ? ::SetCommBreak(handle_) : ::ClearCommBreak(handle_));
}

} // namespace velmotra
