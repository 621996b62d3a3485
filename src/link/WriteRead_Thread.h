#pragma once

#include "LinkThread.h"
#include "SerialPort.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace velmotra {

class TCOMPortFunc;

// The exchange worker: writes each framed request, reads the adapter's echo, collects the unit's answer until
// the line settles and drops response-pending frames. One per open connection; it starts at construction and
// is joined at destruction, after Terminate() and a wake-up by RequestReady. Its pauses end at once when it
// is told to end.
class WriteRead_Thread : public LinkThread {
public:
    WriteRead_Thread(TCOMPortFunc& link, std::shared_ptr<SerialPort> port);
    ~WriteRead_Thread() override;

    std::atomic<std::uint8_t> WriteOk{0};
    std::atomic<std::uint8_t> ResponseOk{0};
    std::atomic<std::uint8_t> EchoOk{0};

protected:
    void Execute() override;

private:
    void Exchange();
    void WriteFrame();
    // Polls the input queue until two polls agree on a non-zero count; spends polls from budget.
    int Settle(int& budget);
    bool ReadAnswer(int count);
    void Drain(std::size_t count);
    void RemovePending();
    void EndExchange();

    TCOMPortFunc& link_;
    std::shared_ptr<SerialPort> port_;
};

} // namespace velmotra
