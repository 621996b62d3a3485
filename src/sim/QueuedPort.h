#pragma once

#include "LineQueue.h"

#include <atomic>

namespace velmotra {

// A simulated serial port whose input is a LineQueue: reading, waiting, counting, purging and closing are
// the queue's; what is written, the breaks and the line settings are the subclass's.
class QueuedPort : public SerialPort {
public:
    void Close() override { line_.Close(); }
    bool SetReadInterval(int ms) override;
    WaitResult WaitReadable(int timeoutMs) override { return line_.WaitReadable(timeoutMs); }
    int QueuedCount() override { return line_.Closed() ? -1 : line_.Available(); }
    ReadResult Read(std::uint8_t* data, std::size_t count, int timeoutMs) override {
        return line_.Read(data, count, timeoutMs, readIntervalMs_);
    }
    bool Purge() override;

protected:
    LineQueue& Line() { return line_; }
    bool Closed() const { return line_.Closed(); }

private:
    LineQueue line_;
    std::atomic<int> readIntervalMs_{20};
};

} // namespace velmotra
