#pragma once

#include "ExchangeFlags.h"
#include "LinkThread.h"
#include "LinkTransport.h"
#include "SerialPort.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace velmotra {

class TCOMPortFunc;

// The exchange worker: waits for each request and lets the connection's transport carry it out (write,
// collect the answer), then hands the buffers on through the handshake events. One per open connection; it
// starts at construction and is joined at destruction, after Terminate() and a wake-up by RequestReady. Its
// pauses end at once when it is told to end.
class WriteRead_Thread : public LinkThread {
    // First, so that the flags' names below refer to them.
    std::shared_ptr<ExchangeFlags> flags_;

public:
    WriteRead_Thread(TCOMPortFunc& link, std::shared_ptr<LinkTransport> transport,
                     std::shared_ptr<ExchangeFlags> flags);
    ~WriteRead_Thread() override;

    std::atomic<std::uint8_t>& WriteOk = flags_->WriteOk;
    std::atomic<std::uint8_t>& ResponseOk = flags_->ResponseOk;
    std::atomic<std::uint8_t>& EchoOk = flags_->EchoOk;

    // What a transport uses of the worker while it carries out an exchange.
    TCOMPortFunc& Link() { return link_; }
    // Sleeps ms milliseconds; false when the worker was told to end first.
    bool Wait(int ms) { return Pause(ms); }
    // Sets WriteOk from a write's result and tells the user of a failed one.
    void WriteDone(WriteResult result);
    // Nothing came back from the adapter at all: the user is told, unless the port was closed on purpose.
    void AdapterSilent(WaitResult result);
    // Ends an exchange that brought no answer: ResponseReady and ExchangeDone, no pause.
    void EndUnanswered();
    // Ends an exchange whose answer was read: ResponseReady, the P3 pause, ExchangeDone. A transport that
    // cannot tell how many bytes came leaves the whole buffer to the decoders.
    void EndAnswered();
    // The same for an answer of which received bytes came: one whose front frame was cut short is no
    // answer (ResponseOk 0), though what came of it stays in the buffer for the trace.
    void EndAnswered(std::size_t received);

protected:
    void Execute() override;

private:
    TCOMPortFunc& link_;
    std::shared_ptr<LinkTransport> transport_;
};

} // namespace velmotra
