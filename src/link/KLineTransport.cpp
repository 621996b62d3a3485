#include "KLineTransport.h"

#include "PortList.h"
#include "TCOMPortFunc.h"
#include "WriteRead_Thread.h"

#include <algorithm>
#include <array>

namespace velmotra {

namespace {

constexpr int LineTimeoutMs = 1000;
constexpr int EchoPauseMs = 10;
constexpr int PollIntervalMs = 21;
constexpr int PollBudget = 10;
constexpr int PendingPasses = 3;
// The longest a unit may take to answer after saying "response pending" (ISO 14230 P2* max).
constexpr int PendingAnswerMs = 5000;
constexpr int AltInitBaud = 200;
constexpr std::chrono::milliseconds AltInitPause{50};

std::size_t FrameLengthOf(const TCOMPortFunc& link) {
    return static_cast<std::size_t>(std::clamp(link.FrameLength, 0, int(LinkBufferSize)));
}

} // namespace

int KLineTransport::LineBaud(TCOMPortFunc& link) const {
    return SpeedOf(link.Settings().Get(SettingId::BaudIndex));
}

void KLineTransport::WakeUp(TCOMPortFunc& link, int pulseWidth) {
    const auto port = port_;
    if (link.Settings().Get(SettingId::AltInit) == 0) {
        port->SetBreak(true);
        TCOMPortFunc::DelayMs(pulseWidth);
        port->SetBreak(false);
        TCOMPortFunc::DelayMs(pulseWidth);
        return;
    }
    // 0xF0 at 200 baud: the start bit and the four low zero bits hold the line low for 25 ms, the four
    // one bits and the stop bit hold it high for 25 ms.
    LineSettings line;
    if (!port->ReadLineSettings(line)) {
        link.ClosePort();
        return;
    }
    line.Baud = AltInitBaud;
    if (!port->ApplyLineSettings(line)) {
        link.ClosePort();
        return;
    }
    const std::uint8_t pattern = 0xF0;
    port->Write(&pattern, 1, 1000);
    link.Events.PulseTimer.Reset();
    link.Events.PulseTimer.WaitFor(AltInitPause);
    if (!port->ReadLineSettings(line)) {
        link.ClosePort();
        return;
    }
    line.Baud = LineBaud(link);
    if (!port->ApplyLineSettings(line)) link.ClosePort();
}

void KLineTransport::WriteFrame(WriteRead_Thread& worker) {
    auto& link = worker.Link();
    worker.WriteOk = 0;
    worker.WriteDone(port_->Write(link.FrameBuffer.data(), FrameLengthOf(link), LineTimeoutMs));
}

void KLineTransport::Exchange(WriteRead_Thread& worker) {
    auto& link = worker.Link();
    auto& answer = link.ResponseBuffer;
    WriteFrame(worker);

    worker.ResponseOk = 0;
    worker.EchoOk = 0;
    answer.fill(0);

    const WaitResult echo = port_->WaitReadable(LineTimeoutMs);
    if (echo != WaitResult::Readable) {
        worker.AdapterSilent(echo);
        worker.EndUnanswered();
        return;
    }
    // The wake-up may leave one byte on the line ahead of a StartCommunication echo: a released break reads
    // as a zero byte, the slow wake-up byte as itself. A line that carries no break (a pseudo-terminal behind
    // a COM port) leaves none, and then a read of one byte more would take the answer's first byte whenever
    // the answer follows the echo within the read interval. The echo starts with the frame's first byte, so
    // any other first byte is the wake-up's, and the echo is one byte further on.
    const std::size_t length = std::min(FrameLengthOf(link), answer.size());
    ReadResult read = port_->Read(answer.data(), length, LineTimeoutMs);
    if (read.Completed && length > 0 && link.FrameBuffer[3] == SidStartCommunication &&
        answer[0] != link.FrameBuffer[0])
        read = port_->Read(answer.data(), 1, LineTimeoutMs);
    worker.EchoOk = read.Completed ? 1 : 0;
    answer.fill(0);

    if (!worker.Wait(EchoPauseMs) || port_->WaitReadable(LineTimeoutMs) != WaitResult::Readable) {
        worker.EndUnanswered();
        return;
    }
    int budget = PollBudget;
    const int count = Settle(worker, budget);
    if (count <= 0) {
        worker.EndUnanswered();
        return;
    }
    if (ReadAnswer(worker, count)) RemovePending(worker);
    worker.EndAnswered(received_);
}

int KLineTransport::Settle(WriteRead_Thread& worker, int& budget) {
    int previous = 0;
    while (budget > 0) {
        const int count = port_->QueuedCount();
        --budget;
        if (count > 0 && count <= previous) return count;
        previous = std::max(count, 0);
        if (budget > 0 && !worker.Wait(PollIntervalMs)) return 0;
    }
    return 0;
}

bool KLineTransport::ReadAnswer(WriteRead_Thread& worker, int count) {
    auto& answer = worker.Link().ResponseBuffer;
    answer.fill(0);
    received_ = 0;
    // An answer longer than the buffer keeps what fits; the rest is taken off the line so that it cannot
    // be mistaken for the next answer.
    const std::size_t wanted = static_cast<std::size_t>(count);
    const std::size_t kept = std::min(wanted, answer.size());
    const ReadResult read = port_->Read(answer.data(), kept, LineTimeoutMs);
    received_ = std::min(read.Count, kept);
    if (wanted > kept) Drain(wanted - kept);
    worker.ResponseOk = read.Completed ? 1 : 0;
    return read.Completed;
}

void KLineTransport::Drain(std::size_t count) {
    std::array<std::uint8_t, 256> scratch{};
    while (count > 0) {
        const ReadResult read = port_->Read(scratch.data(), std::min(count, scratch.size()), LineTimeoutMs);
        if (!read.Completed || read.Count == 0) return;
        count -= std::min(count, read.Count);
    }
}

void KLineTransport::RemovePending(WriteRead_Thread& worker) {
    auto& answer = worker.Link().ResponseBuffer;
    int budget = PollBudget;
    // The frames the last read brought are taken off too: a unit still busy then leaves no answer, and
    // nothing of its pending frames for the decoders.
    for (int pass = 0;; ++pass) {
        const auto dropped = static_cast<std::size_t>(RemovePendingFrames(answer)) * PendingFrameSize;
        received_ -= std::min(received_, dropped);
        if (dropped == 0 || answer[3] != 0 || budget == 0 || pass == PendingPasses) return;
        // A unit that has said it is busy may take far longer than the poll budget before its answer
        // begins; once it begins, the answer is collected as any other.
        if (port_->QueuedCount() <= 0 && port_->WaitReadable(PendingAnswerMs) != WaitResult::Readable) return;
        const int count = Settle(worker, budget);
        if (count > 0 && ReadAnswer(worker, count)) budget = PollBudget;
    }
}

} // namespace velmotra
