#pragma once

#include "SerialPort.h"

#include <string>

namespace velmotra {

class TCOMPortFunc;
class WriteRead_Thread;

// Which kind of adapter stands between the serial port and the car's K-line.
enum class AdapterKind { KLine = 0, Elm327 = 1 };

// How one exchange reaches the car. The K-line adapter passes bytes through, so the tester wakes the unit,
// frames the request and collects the answer itself; a frame-level adapter wakes and collects on its own and
// only hands frames back. Everything above (the handshake, ResponseBuffer, the trace log) stays the same.
class LinkTransport {
public:
    virtual ~LinkTransport() = default;

    // The serial side's speed for this adapter.
    virtual int LineBaud(TCOMPortFunc& link) const = 0;
    // Runs once the port is configured, before the worker starts; false with a reason for the user when
    // the adapter cannot be used.
    virtual bool Prepare(TCOMPortFunc&, std::string& /*reason*/) { return true; }
    // The wake-up before StartCommunication, in the client thread.
    virtual void WakeUp(TCOMPortFunc& link, int pulseWidth) = 0;
    // One exchange in the worker: FrameBuffer out, ResponseBuffer in, the worker's flags set, and the
    // exchange ended through the worker (ResponseReady, the P3 pause when answered, ExchangeDone).
    virtual void Exchange(WriteRead_Thread& worker) = 0;
};

} // namespace velmotra
