#include "TCOMPortFunc.h"

#include "AdapterTransport.h"
#include "LinkThread.h"
#include "PortList.h"
#include "WorkerStart.h"

#include <algorithm>

namespace velmotra {

namespace {
constexpr int ReadIntervalMs = 20;
// How often a client waiting on a StartCommunication attempt looks whether it was asked to end.
constexpr std::chrono::milliseconds StopLookInterval{50};

struct FailureText {
    OpenFailure Failure;
    const char* Text;
};

constexpr FailureText OpenFailureTexts[] = {
    {OpenFailure::NoDevice, "нет такого устройства"},
    {OpenFailure::NoPermission, "нет прав на доступ к порту (пользователь должен входить в группу dialout: "
                                "sudo usermod -aG dialout $USER, затем войти в систему заново)"},
    {OpenFailure::Busy, "порт занят другой программой"},
    {OpenFailure::NotSerial, "устройство не является последовательным портом"},
};
} // namespace

TCOMPortFunc::TCOMPortFunc(SettingsInEffect& settings, Notifier& notifier)
    : settings_(settings), notifier_(notifier),
      factory_([](const std::string&) { return MakeSystemPort(); }) {}

TCOMPortFunc::~TCOMPortFunc() {
    if (PortOpen()) ClosePort();
    worker_.reset();
    flags_.reset();
}

void TCOMPortFunc::SetPortFactory(PortFactory factory) {
    factory_ = std::move(factory);
}

void TCOMPortFunc::SetPortOverride(const std::string& name) {
    std::lock_guard lock(textMutex_);
    portOverride_ = name;
}

std::string TCOMPortFunc::PortName() const {
    {
        std::lock_guard lock(textMutex_);
        if (!portOverride_.empty()) return portOverride_;
    }
    const int index = settings_.Get(SettingId::PortIndex);
    const auto& ports = PortList();
    if (index < 0 || index >= static_cast<int>(ports.size())) return {};
    return std::string(ports[static_cast<std::size_t>(index)].Device);
}

std::string TCOMPortFunc::OpenFailureReason() const {
    const OpenFailure failure = openFailure_.load();
    for (const auto& entry : OpenFailureTexts)
        if (entry.Failure == failure) return entry.Text;
    // The port opened but the adapter behind it could not be set up: its own words say why.
    if (Status() == PortStatus::AdapterFailed) return AdapterNote();
    return {};
}

std::string TCOMPortFunc::AdapterNote() const {
    std::lock_guard lock(textMutex_);
    return adapterNote_;
}

void TCOMPortFunc::SetAdapterNote(std::string note) {
    std::lock_guard lock(textMutex_);
    adapterNote_ = std::move(note);
}

AdapterKind TCOMPortFunc::Adapter() const {
    return settings_.Adapter.load() == static_cast<int>(AdapterKind::Elm327) ? AdapterKind::Elm327
                                                                             : AdapterKind::KLine;
}

AdapterKind TCOMPortFunc::AdapterFor(const std::string& name) const {
    return name.starts_with(VirtualElmPortName) ? AdapterKind::Elm327 : Adapter();
}

std::string TCOMPortFunc::OpenName(const std::string& name, AdapterKind kind) {
    // The virtual car chosen with the ELM327 adapter is the same car behind a virtual ELM327.
    if (kind != AdapterKind::Elm327 || name.starts_with(VirtualElmPortName)) return name;
    if (name == VirtualCarPort) return std::string(VirtualElmPortName);
    if (name.starts_with(std::string(VirtualCarPort) + ":"))
        return std::string(VirtualElmPortName) + name.substr(VirtualCarPort.size());
    return name;
}

PortStatus TCOMPortFunc::FailOpen(PortStatus status) {
    ClosePort();
    status_ = status;
    return status;
}

PortStatus TCOMPortFunc::OpenPort() {
    if (PortOpen()) ClosePort();
    // The previous worker was told to end by ClosePort; it must be gone before the buffers and events
    // are handed to a new one.
    worker_.reset();
    flags_.reset();
    linkLost_ = false;
    openFailure_ = OpenFailure::None;
    SetAdapterNote({});

    const AdapterKind kind = AdapterFor(PortName());
    const std::string name = OpenName(PortName(), kind);
    port_ = name.empty() ? nullptr : factory_(name);
    if (!port_ || !port_->Open(name)) {
        openFailure_ = port_ ? port_->LastOpenFailure() : OpenFailure::NoDevice;
        return FailOpen(PortStatus::OpenFailed);
    }

    transport_ = MakeTransport(kind, port_);

    LineSettings line;
    if (!port_->ReadLineSettings(line)) return FailOpen(PortStatus::ReadSettingsFailed);
    line.Baud = transport_->LineBaud(*this);
    line.Dtr = settings_.Get(SettingId::Dtr) == 1;
    line.Rts = settings_.Get(SettingId::Rts) == 1;
    if (!port_->ApplyLineSettings(line)) return FailOpen(PortStatus::ApplySettingsFailed);
    if (!port_->SetReadInterval(ReadIntervalMs)) return FailOpen(PortStatus::TimeoutsFailed);
    if (std::string reason; !transport_->Prepare(*this, reason)) {
        SetAdapterNote(reason);
        return FailOpen(PortStatus::AdapterFailed);
    }

    Events.ResponseReady.Reset();
    Events.RequestReady.Reset();
    Events.ExchangeDone.Reset();
    Events.ResponseProcessed.Set();
    Events.StartCommDone.Reset();

    flags_ = std::make_shared<ExchangeFlags>();
    worker_ = StartWorker(*this, transport_, flags_);
    status_ = PortStatus::Opened;
    return PortStatus::Opened;
}

PortStatus TCOMPortFunc::ClosePort() {
    if (port_ && worker_) {
        worker_->Terminate();
        Events.RequestReady.Set();
    }
    if (port_) port_->Close();
    port_.reset();
    status_ = PortStatus::Closed;
    return PortStatus::Closed;
}

bool TCOMPortFunc::PurgePort() {
    return port_ && port_->Purge();
}

bool TCOMPortFunc::WriteOk() const {
    return flags_ && flags_->WriteOk.load();
}
bool TCOMPortFunc::EchoOk() const {
    return flags_ && flags_->EchoOk.load();
}
bool TCOMPortFunc::ResponseOk() const {
    return flags_ && flags_->ResponseOk.load();
}

void TCOMPortFunc::DelayMs(int ms) {
    // Spins on purpose: the wake-up pulse needs millisecond accuracy that a sleep does not give.
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    while (std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count() < ms) {
    }
}

int TCOMPortFunc::StartStopwatch() {
    stopwatchStart_ = std::chrono::steady_clock::now();
    return 0;
}

std::uint32_t TCOMPortFunc::ReadStopwatch() {
    const auto elapsed = std::chrono::steady_clock::now() - stopwatchStart_;
    const std::int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    ExchangeMs.store(ms);
    return static_cast<std::uint32_t>(ms);
}

void TCOMPortFunc::ClearRequestData() {
    std::fill_n(RequestData.begin(), RequestClearSize, 0);
}

bool TCOMPortFunc::SendRequest(std::uint8_t target, int pulseWidth, int n) {
    if (LinkLost()) return false;
    n = std::clamp(n, 1, static_cast<int>(RequestDataSize));
    FrameLength = n + 4;
    FrameBuffer.fill(0);
    ResponseBuffer.fill(0);
    BuildFrame(FrameBuffer, target, std::span(RequestData).first(static_cast<std::size_t>(n)));
    if (FrameBuffer[3] == SidStartCommunication) WakeUp(pulseWidth);
    // A wake-up that could not change the line speed has closed the port: no worker is left to release.
    if (!PortOpen()) return false;
    Events.RequestReady.Set();
    return true;
}

void TCOMPortFunc::WakeUp(int pulseWidth) {
    if (port_ && transport_) transport_->WakeUp(*this, pulseWidth);
}

bool TCOMPortFunc::AnswerWhole() const {
    return FrameComplete(std::span(ResponseBuffer).first(std::min(ResponseLength, ResponseBuffer.size())));
}

bool TCOMPortFunc::AwaitAnswer() {
    Events.ResponseReady.Wait();
    return ResponseOk();
}

void TCOMPortFunc::EndExchange() {
    Events.ResponseProcessed.Set();
    WaitAll(Events.ExchangeDone, Events.ResponseProcessed);
}

bool TCOMPortFunc::Request(std::uint8_t target, std::span<const std::uint8_t> data, int pulseWidth) {
    ClearRequestData();
    const auto count = std::min(data.size(), RequestData.size());
    std::copy_n(data.begin(), count, RequestData.begin());
    PurgePort();
    return SendRequest(target, pulseWidth, static_cast<int>(count));
}

// A silent unit holds an attempt for the line's time-outs, and the attempts and the pulse-width sweep add
// up to seconds: a client asked to end closes the port instead, which wakes the worker at once, and waits
// for the worker to be gone, so that the buffers and events are the client's alone again.
bool TCOMPortFunc::AwaitExchange() {
    while (!Events.ExchangeDone.WaitFor(StopLookInterval)) {
        if (!LinkThread::CurrentTerminated()) continue;
        ClosePort();
        if (worker_) worker_->Join();
        return false;
    }
    return true;
}

bool TCOMPortFunc::Attempt(std::uint8_t target, int pulseWidth) {
    if (LinkThread::CurrentTerminated() || !Request(target, {SidStartCommunication}, pulseWidth))
        return false;
    return AwaitExchange() && ResponseOk() && ResponseBuffer[3] == 0xC1;
}

int TCOMPortFunc::EndStartCommunication(bool success) {
    if (success) CommEstablished = 1;
    // Every attempt was waited on through ExchangeDone, so the worker's ResponseReady of the last one is
    // still set: a decoder released at the gate must not take it for an answer, nor must a client that
    // goes on after a refused start.
    Events.ResponseReady.Reset();
    Events.ResponseProcessed.Set();
    Events.StartCommDone.Set();
    return success ? 1 : 0;
}

int TCOMPortFunc::StartCommunication(std::uint8_t target) {
    Events.StartCommDone.Reset();
    const int initCycle = settings_.Get(SettingId::InitCycle);
    const int pulseWidth = settings_.Get(SettingId::PulseWidth);
    const int attempts = settings_.Get(SettingId::ConnectAttempts);

    CommEstablished = 0;

    for (int i = 0; i < attempts; ++i) {
        const bool answered = Attempt(target, pulseWidth);
        if (!PortOpen() || LinkLost() || !EchoOk()) return EndStartCommunication(false);
        if (answered) return EndStartCommunication(true);
    }
    for (int width = pulseWidth + initCycle; width >= pulseWidth - initCycle; --width) {
        if (Attempt(target, std::max(width, 0))) return EndStartCommunication(true);
        if (!PortOpen() || LinkLost()) break;
    }
    return EndStartCommunication(false);
}

} // namespace velmotra
