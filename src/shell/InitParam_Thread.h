#pragma once

#include "link/LinkThread.h"

#include <atomic>

namespace velmotra {

class TCOMPortFunc;
class TuningView;

// Finds a wake-up pulse width at which the engine unit accepts StartCommunication, trying 40 ms down to
// 10 ms.
class InitParam_Thread : public LinkThread {
public:
    static constexpr int WidestPulse = 40;
    static constexpr int NarrowestPulse = 10;
    static constexpr int Steps = WidestPulse - NarrowestPulse + 1;

    InitParam_Thread(TCOMPortFunc& link, TuningView& view);
    ~InitParam_Thread() override;

    std::atomic<bool> Found{false};
    std::atomic<int> Width{0};

protected:
    void Execute() override;
    void Finish() override;

private:
    bool Send(std::uint8_t sid, int pulseWidth);

    TCOMPortFunc& link_;
    TuningView& view_;
};

} // namespace velmotra
