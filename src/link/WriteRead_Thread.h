#pragma once

#include "SerialPort.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace velmotra {

class TCOMPortFunc;

// The exchange worker: writes each framed request, reads the adapter's echo, collects the unit's answer until
// the line settles and drops response-pending frames. One per open connection; it starts at construction and
// is joined at destruction, after Terminate() and a wake-up by RequestReady.
class WriteRead_Thread {
public:
    WriteRead_Thread(TCOMPortFunc& link, std::shared_ptr<SerialPort> port);
    ~WriteRead_Thread();
    WriteRead_Thread(const WriteRead_Thread&) = delete;
    WriteRead_Thread& operator=(const WriteRead_Thread&) = delete;

    void Terminate();

    std::atomic<std::uint8_t> WriteOk{0};
    std::atomic<std::uint8_t> ResponseOk{0};
    std::atomic<std::uint8_t> EchoOk{0};

private:
    void Run();
    void Exchange();
    void WriteFrame();
    // Polls the input queue until two polls agree on a non-zero count; spends polls from budget.
    int Settle(int& budget);
    bool ReadAnswer(int count);
    void Drain(std::size_t count);
    void RemovePending();
    // Sleeps, but wakes at once when the worker is told to end. False then.
    bool Pause(int ms);
    void EndExchange();

    TCOMPortFunc& link_;
    std::shared_ptr<SerialPort> port_;
    std::atomic<bool> terminate_{false};
    std::mutex pauseMutex_;
    std::condition_variable pauseWake_;
    std::thread thread_;
};

} // namespace velmotra
