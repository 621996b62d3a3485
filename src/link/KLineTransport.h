#pragma once

#include "LinkTransport.h"

#include <memory>

namespace velmotra {

// The plain K-line adapter: every byte of the request goes on the line and comes back as an echo; the answer
// is collected until the input queue stops growing, and response-pending frames are dropped.
class KLineTransport : public LinkTransport {
public:
    explicit KLineTransport(std::shared_ptr<SerialPort> port) : port_(std::move(port)) {}

    int LineBaud(TCOMPortFunc& link) const override;
    void WakeUp(TCOMPortFunc& link, int pulseWidth) override;
    void Exchange(WriteRead_Thread& worker) override;

private:
    void WriteFrame(WriteRead_Thread& worker);
    // Polls the input queue until two polls agree on a non-zero count; spends polls from budget.
    int Settle(WriteRead_Thread& worker, int& budget);
    bool ReadAnswer(WriteRead_Thread& worker, int count);
    void Drain(std::size_t count);
    void RemovePending(WriteRead_Thread& worker);

    std::shared_ptr<SerialPort> port_;
    // The bytes of the answer in ResponseBuffer that came from the line.
    std::size_t received_ = 0;
};

} // namespace velmotra
