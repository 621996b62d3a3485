#include "ElmTransport.h"

#include "Hex.h"
#include "TCOMPortFunc.h"
#include "WriteRead_Thread.h"

#include <algorithm>
#include <cstdio>

namespace velmotra {

namespace {

constexpr int WriteTimeoutMs = 1000;
// A reset takes the adapter about a second; any other command is answered at once.
constexpr int ResetReplyMs = 3000;
constexpr int CommandReplyMs = 1000;
// The adapter says nothing while it waits for the unit (its own time-out, 200 ms by default) or wakes the
// bus; it prints each frame as it comes, a response-pending one included.
constexpr int RequestReplyMs = 2000;
// The longest silence inside a reply: a unit that has said "response pending" may take this long.
constexpr int ReplyGapMs = 5000;
constexpr std::size_t MaxReplyText = 8192;
constexpr const char* ResetCommand = "ATZ";
constexpr std::string_view AdapterName = "ELM327";

struct SetupStep {
    const char* Command;
    // A clone that refuses an optional command still works, only less well.
    bool Required;
};

// Echo off, no line feeds, no spaces between bytes (a third less text to carry), headers on so that the
// answer's addresses reach the decoders, long messages (a live-data answer holds far more than the seven
// data bytes an adapter takes otherwise), adaptive timing, key bytes of any value (Russian units send their
// own), no keep-alive of the adapter's (the polling keeps the session open), ISO 14230 with fast
// initialisation, and the adapter's answer time-out at 200 ms (50 x 4 ms).
constexpr SetupStep Setup[] = {
    {"ATE0", true},   {"ATL0", false},  {"ATS0", false},   {"ATH1", true},  {"ATAL", false},
    {"ATAT1", false}, {"ATKW0", false}, {"ATSW00", false}, {"ATSP5", true}, {"ATST32", false},
};

std::string Quoted(const ElmReply& reply) {
    std::string text;
    for (const auto& line : reply.Lines)
        text += (text.empty() ? "" : " ") + line;
    return "«" + text + "»";
}

std::string FramesText(const ElmReply& reply) {
    std::string text;
    for (const auto& frame : reply.Frames)
        text += (text.empty() ? "" : " ") + BytesToHexCompact(frame);
    return "«" + text + "»";
}

std::string RefusedText(const std::string& command) {
    return "адаптер не выполнил команду " + command +
           " (ответ «?»): возможно, это неполная копия ELM327, которая не поддерживает K-line";
}

} // namespace

int ElmTransport::LineBaud(TCOMPortFunc& link) const {
    return link.Settings().ElmBaud.load();
}

bool ElmTransport::Send(const std::string& command, WriteResult& result) {
    const std::string line = command + "\r";
    result = port_->Write(reinterpret_cast<const std::uint8_t*>(line.data()), line.size(), WriteTimeoutMs);
    return result == WriteResult::Done;
}

bool ElmTransport::ReadReply(std::string& text, int firstMs, WaitResult& first) {
    text.clear();
    first = port_->WaitReadable(firstMs);
    if (first != WaitResult::Readable) return false;
    std::array<std::uint8_t, 256> chunk{};
    // Every wait has its time-out and every read at least one byte, so a chattering adapter that never
    // prompts ends here too, once its text outgrows any reply.
    std::size_t total = 0;
    while (!ElmReplyComplete(text)) {
        if (port_->WaitReadable(ReplyGapMs) != WaitResult::Readable) return false;
        const int queued = port_->QueuedCount();
        const std::size_t wanted =
            std::clamp<std::size_t>(queued > 0 ? std::size_t(queued) : 1, 1, chunk.size());
        const ReadResult read = port_->Read(chunk.data(), wanted, ReplyGapMs);
        if (read.Count == 0) return false;
        total += read.Count;
        const auto* begin = reinterpret_cast<const char*>(chunk.data());
        if (text.size() < MaxReplyText)
            text.append(begin, std::min(read.Count, MaxReplyText - text.size()));
        else if (std::find(begin, begin + read.Count, '>') != begin + read.Count)
            text += '>';
        if (total > 4 * MaxReplyText) return false;
    }
    return true;
}

std::optional<ElmReply> ElmTransport::Command(const std::string& command, int firstMs) {
    WriteResult written;
    if (!Send(command, written)) return std::nullopt;
    std::string text;
    WaitResult first;
    const bool complete = ReadReply(text, firstMs, first);
    if (first != WaitResult::Readable) return std::nullopt;
    if (!complete) resync_ = true;
    return ParseElmReply(text, command, LinkBufferSize);
}

bool ElmTransport::Prepare(TCOMPortFunc& link, std::string& reason) {
    return SetUp(link, reason);
}

bool ElmTransport::SetUp(TCOMPortFunc& link, std::string& reason) {
    port_->Purge();
    const auto reset = Command(ResetCommand, ResetReplyMs);
    if (!reset) {
        reason = "адаптер не ответил на команду ATZ: проверьте, что выбран порт адаптера ELM327 и скорость " +
                 std::to_string(LineBaud(link));
        return false;
    }
    const bool named = std::any_of(reset->Lines.begin(), reset->Lines.end(), [](const std::string& line) {
        return line.find(AdapterName) != std::string::npos;
    });
    if (!named) {
        reason = "адаптер ответил на ATZ не как ELM327: " + Quoted(*reset);
        return false;
    }
    for (const auto& step : Setup) {
        const auto reply = Command(step.Command, CommandReplyMs);
        if (!reply) {
            reason = std::string("адаптер ELM327 не ответил на команду ") + step.Command;
            return false;
        }
        if (reply->Outcome == ElmOutcome::Unknown && step.Required) {
            reason = RefusedText(step.Command);
            return false;
        }
    }
    header_.reset();
    setUpAgain_ = false;
    return true;
}

bool ElmTransport::WasReset(TCOMPortFunc& link, const ElmReply& reply) {
    if (!reply.AdapterReset) return false;
    // Its settings are the defaults again (echo on, headers off, short messages): answers read now would
    // be misread, so it is set up as at the opening before the next request.
    setUpAgain_ = true;
    header_.reset();
    link.SetAdapterNote("ELM327 перезапустился (" + Quoted(reply) + "): он будет настроен заново");
    return true;
}

void ElmTransport::Note(TCOMPortFunc& link, const ElmReply& reply, const std::string& command) {
    switch (reply.Outcome) {
    case ElmOutcome::Frames:
        link.SetAdapterNote({});
        break;
    case ElmOutcome::NoData:
        link.SetAdapterNote("ELM327: блок не ответил на запрос " + command + " (NO DATA)");
        break;
    case ElmOutcome::BusInitError:
        link.SetAdapterNote("ELM327: блок не отозвался на инициализацию линии (BUS INIT: ERROR)");
        break;
    case ElmOutcome::Unknown:
        link.SetAdapterNote(RefusedText(command));
        break;
    case ElmOutcome::Stopped:
        link.SetAdapterNote("ELM327 прервал приём ответа (STOPPED)");
        break;
    case ElmOutcome::Error:
    case ElmOutcome::Text:
        link.SetAdapterNote("ELM327 сообщил об ошибке: " + Quoted(reply));
        break;
    case ElmOutcome::Nothing:
        link.SetAdapterNote("ELM327 не прислал ответа блока");
        break;
    }
}

ElmTransport::HeaderSet ElmTransport::SetHeader(WriteRead_Thread& worker, std::uint8_t target) {
    if (header_ == target) return HeaderSet::Ok;
    char command[16];
    std::snprintf(command, sizeof command, "ATSH80%02XF1", target);
    const auto reply = Command(command, CommandReplyMs);
    if (!reply) return HeaderSet::Silent;
    if (WasReset(worker.Link(), *reply)) return HeaderSet::Reset;
    if (reply->Outcome == ElmOutcome::Unknown) {
        Note(worker.Link(), *reply, command);
        return HeaderSet::Refused;
    }
    header_ = target;
    return HeaderSet::Ok;
}

void ElmTransport::Exchange(WriteRead_Thread& worker) {
    auto& link = worker.Link();
    auto& answer = link.ResponseBuffer;
    worker.ResponseOk = 0;
    worker.EchoOk = 0;
    answer.fill(0);

    if (resync_) {
        // Whatever the adapter still had to say belongs to an exchange that is over.
        std::string rest;
        WaitResult first;
        ReadReply(rest, CommandReplyMs, first);
        port_->Purge();
        resync_ = false;
    }
    const std::size_t length = static_cast<std::size_t>(std::clamp(link.FrameLength, 4, int(LinkBufferSize)));
    const std::uint8_t target = link.FrameBuffer[1];
    const auto data = std::span(link.FrameBuffer).subspan(3, length - 4);
    if (setUpAgain_) {
        std::string reason;
        if (!SetUp(link, reason)) {
            link.SetAdapterNote("ELM327 перезапустился, и настроить его заново не удалось: " + reason);
            worker.EndUnanswered();
            return;
        }
    }
    // A StartCommunication is a new connection: the adapter is to wake the unit afresh, with its address.
    if (!data.empty() && data[0] == SidStartCommunication) {
        const auto closed = Command("ATPC", CommandReplyMs);
        header_.reset();
        if (closed && WasReset(link, *closed)) {
            worker.EchoOk = 1;
            worker.EndUnanswered();
            return;
        }
    }
    if (const HeaderSet header = SetHeader(worker, target); header != HeaderSet::Ok) {
        worker.EchoOk = header == HeaderSet::Silent ? 0 : 1;
        if (header == HeaderSet::Silent) worker.AdapterSilent(WaitResult::TimedOut);
        worker.EndUnanswered();
        return;
    }

    const std::string command = BytesToHexCompact(data);
    WriteResult written;
    Send(command, written);
    worker.WriteDone(written);
    std::string text;
    WaitResult first;
    const bool complete = ReadReply(text, RequestReplyMs, first);
    if (first != WaitResult::Readable) {
        worker.AdapterSilent(first);
        worker.EndUnanswered();
        return;
    }
    worker.EchoOk = 1;
    if (!complete) {
        // Whatever came is a piece of a reply: the adapter may still be printing the rest.
        resync_ = true;
        link.SetAdapterNote("ELM327 не закончил ответ на запрос " + command);
        worker.EndUnanswered();
        return;
    }
    const ElmReply reply = ParseElmReply(text, command, answer.size());
    if (WasReset(link, reply)) {
        worker.EndUnanswered();
        return;
    }
    Note(link, reply, command);
    if (reply.Outcome != ElmOutcome::Frames) {
        worker.EndUnanswered();
        return;
    }
    // A frame cut short, spoilt, or from another unit is no answer, as on the K-line.
    if (!FramesFit(reply, target)) {
        link.SetAdapterNote("ELM327: ответ на запрос " + command + " не сходится с кадром блока " +
                            FramesText(reply));
        worker.EndUnanswered();
        return;
    }
    JoinFrames(reply, answer);
    // The adapter shows a response-pending frame as it comes and the real answer after it.
    RemovePendingFrames(answer);
    worker.ResponseOk = 1;
    worker.EndAnswered();
}

} // namespace velmotra
