#pragma once

#include "Event.h"
#include "ExchangeFlags.h"
#include "Frame.h"
#include "LinkTransport.h"
#include "PortStatus.h"
#include "SerialPort.h"
#include "Settings.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <span>
#include <string>

namespace velmotra {

class Notifier;
class LinkThread;

// A client clears this much of RequestData before filling in the next request.
inline constexpr std::size_t RequestClearSize = 25;

// The K-line link: the port, the buffers shared by the client thread, the exchange worker and the decoder,
// the handshake events that pass those buffers between them, and the start of communication.
//
// The buffers have no lock: the handshake events hand them from one thread to the next, and only the thread
// that holds them touches them.
class TCOMPortFunc {
public:
    TCOMPortFunc(SettingsInEffect& settings, Notifier& notifier);
    ~TCOMPortFunc();
    TCOMPortFunc(const TCOMPortFunc&) = delete;
    TCOMPortFunc& operator=(const TCOMPortFunc&) = delete;

    std::array<std::uint8_t, LinkBufferSize> ResponseBuffer{};
    std::array<std::uint8_t, LinkBufferSize> FrameBuffer{};
    std::array<std::uint8_t, RequestDataSize> RequestData{};
    // How many bytes of ResponseBuffer came from the line (the whole buffer when the one who filled it
    // could not tell); owned as the buffer is. The trace shows no more than these, so that a frame cut short
    // is not padded with bytes that never arrived.
    std::size_t ResponseLength = LinkBufferSize;
    int FrameLength = 0;
    std::atomic<std::uint8_t> CommEstablished{0};
    std::atomic<std::int64_t> ExchangeMs{0};

    Handshake Events;

    // Opens the port named by the settings in effect, configures it and starts a worker: Opened, or the
    // step that failed.
    PortStatus OpenPort();
    // Asks the worker to end, closes the port and forgets the worker; does not wait for it.
    PortStatus ClosePort();
    bool PortOpen() const { return port_ != nullptr; }
    bool PurgePort();
    PortStatus Status() const { return status_.load(); }
    // Why the last OpenPort failed, in the user's words ("" after a success): the device is missing, the
    // user may not use it, another program holds it, or it is no serial port.
    std::string OpenFailureReason() const;
    // What the adapter last said that the user should know (an ELM327 that refused a command, a unit
    // that gave no data), in the user's words; "" when it had nothing to say. Kept until the next open.
    std::string AdapterNote() const;
    void SetAdapterNote(std::string note);
    AdapterKind Adapter() const;
    // The adapter a port is used with: the chosen kind, except that a virtual ELM327 is always one.
    AdapterKind AdapterFor(const std::string& name) const;
    // The device to open for a port name and adapter kind.
    static std::string OpenName(const std::string& name, AdapterKind kind);
    // The device went away under the worker (an adapter pulled out): the user has been told once, and no
    // further request is sent until the port is opened again.
    bool LinkLost() const { return linkLost_.load(); }
    void MarkLinkLost() { linkLost_ = true; }

    static void DelayMs(int ms);
    int StartStopwatch();
    std::uint32_t ReadStopwatch();

    void ClearRequestData();
    // Frames the first n bytes of RequestData for target and releases the worker; a StartCommunication
    // request is preceded by the wake-up. False when the port is closed or lost (the worker was not
    // released).
    bool SendRequest(std::uint8_t target, int pulseWidth, int n);
    // A client thread's request as it always starts: RequestData cleared and filled (28 bytes at most), both
    // queues purged, SendRequest. False when the port is closed.
    bool Request(std::uint8_t target, std::span<const std::uint8_t> data, int pulseWidth = 0);
    bool Request(std::uint8_t target, std::initializer_list<std::uint8_t> data, int pulseWidth = 0) {
        return Request(target, std::span(data.begin(), data.size()), pulseWidth);
    }
    // The end of the road for a client that decodes its own answers: waits for the worker's result and
    // tells whether ResponseBuffer holds an answer. EndExchange must follow, answered or not.
    bool AwaitAnswer();
    // Marks the answer processed and waits until the worker is done with the exchange (its P3 pause
    // included), so that no signal of this exchange is left for the next one.
    void EndExchange();
    void WakeUp(int pulseWidth);
    // The frame at the front of ResponseBuffer came whole: only such a frame is decoded.
    bool AnswerWhole() const;
    // 1 when the unit at target answered StartCommunication positively.
    int StartCommunication(std::uint8_t target);

    // The last worker started; it stays readable after ClosePort until the next OpenPort.
    const LinkThread* Worker() const { return worker_.get(); }
    bool WriteOk() const;
    bool EchoOk() const;
    bool ResponseOk() const;

    SettingsInEffect& Settings() { return settings_; }
    Notifier& Messages() { return notifier_; }
    void SetPortFactory(PortFactory factory);
    // An explicit port (a device path, or the virtual car) that overrides PortIndex.
    void SetPortOverride(const std::string& name);
    std::string PortName() const;

private:
    PortStatus FailOpen(PortStatus status);
    bool Attempt(std::uint8_t target, int pulseWidth);
    bool AwaitExchange();
    int EndStartCommunication(bool success);

    SettingsInEffect& settings_;
    Notifier& notifier_;
    PortFactory factory_;
    std::shared_ptr<SerialPort> port_;
    std::shared_ptr<LinkTransport> transport_;
    std::unique_ptr<LinkThread> worker_;
    std::shared_ptr<ExchangeFlags> flags_;
    std::atomic<bool> linkLost_{false};
    std::atomic<OpenFailure> openFailure_{OpenFailure::None};
    std::atomic<PortStatus> status_{PortStatus::NotOpened};
    std::chrono::steady_clock::time_point stopwatchStart_{};

    mutable std::mutex textMutex_;
    std::string portOverride_;
    std::string adapterNote_;
};

} // namespace velmotra
