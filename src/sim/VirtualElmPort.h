#pragma once

#include "QueuedPort.h"
#include "VirtualElm.h"

#include <atomic>
#include <memory>

namespace velmotra {

// The virtual car behind a virtual ELM327, as a serial port: the tester talks text to the adapter at the
// adapter's speed and the adapter talks to the units.
class VirtualElmPort : public QueuedPort {
public:
    explicit VirtualElmPort(std::shared_ptr<VirtualCar> car, int baud = VirtualElm::DefaultBaud);

    bool Open(const std::string& name) override;
    bool ReadLineSettings(LineSettings& settings) override;
    bool ApplyLineSettings(const LineSettings& settings) override;
    WriteResult Write(const std::uint8_t* data, std::size_t count, int timeoutMs) override;
    // An ELM327 takes no break from its serial side.
    bool SetBreak(bool) override { return !Closed(); }

private:
    VirtualElm elm_;
    std::atomic<int> baud_{VirtualElm::DefaultBaud};
};

} // namespace velmotra
