#pragma once

#include "ElmReply.h"
#include "LinkTransport.h"

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace velmotra {

// An ELM327 on the serial port: it wakes the unit and frames the request itself, so the link speaks to it
// in text (AT commands, requests as hex) and takes the answer frames from its reply lines. ResponseBuffer is
// filled with the frames exactly as the K-line carried them, so nothing above the link can tell.
class ElmTransport : public LinkTransport {
public:
    explicit ElmTransport(std::shared_ptr<SerialPort> port) : port_(std::move(port)) {}

    int LineBaud(TCOMPortFunc& link) const override;
    bool Prepare(TCOMPortFunc& link, std::string& reason) override;
    void WakeUp(TCOMPortFunc&, int) override {}
    void Exchange(WriteRead_Thread& worker) override;

    // One command and its reply up to the prompt; nothing when the adapter said nothing at all within
    // firstMs, or stopped talking for longer than the reply's own time-out before its prompt.
    std::optional<ElmReply> Command(const std::string& command, int firstMs);

private:
    enum class HeaderSet { Ok, Refused, Reset, Silent };
    // The reset and the settings of the opening; false with a reason for the user.
    bool SetUp(TCOMPortFunc& link, std::string& reason);
    // Whether the reply shows that the adapter restarted; then it is set up again before the next request.
    bool WasReset(TCOMPortFunc& link, const ElmReply& reply);
    bool Send(const std::string& command, WriteResult& result);
    bool ReadReply(std::string& text, int firstMs, WaitResult& first);
    HeaderSet SetHeader(WriteRead_Thread& worker, std::uint8_t target);
    void Note(TCOMPortFunc& link, const ElmReply& reply, const std::string& command);

    std::shared_ptr<SerialPort> port_;
    std::optional<std::uint8_t> header_;
    // After a reply that ended without its prompt, the adapter may still be talking: it is brought back to
    // the prompt before the next command.
    bool resync_ = false;
    bool setUpAgain_ = false;
};

} // namespace velmotra
