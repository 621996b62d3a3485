#pragma once

#include "link/AcceptStep.h"
#include "link/LinkThread.h"
#include "link/Session.h"
#include "link/TErrorECU.h"
#include "link/TraceLog.h"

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
    // Whether the unit answered StartCommunication; false when nothing could be sent.
    bool Send(std::uint8_t sid, int pulseWidth, bool& started);

    TCOMPortFunc& link_;
    TuningView& view_;
    // The tuning keeps no trace and shows no unit's remarks: its step traces into a log never opened.
    TErrorECU errors_;
    TraceLog untraced_;
    AcceptStep accept_;
    Session session_;
};

} // namespace velmotra
