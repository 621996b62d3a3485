#pragma once

#include "QueuedPort.h"
#include "VirtualAdapter.h"

#include <atomic>
#include <memory>

namespace velmotra {

// The virtual car as a serial port: everything the link does goes through echo, wake-up and line timing
// exactly as on a real adapter.
class VirtualPort : public QueuedPort {
public:
    explicit VirtualPort(std::shared_ptr<VirtualCar> car);

    bool Open(const std::string& name) override;
    bool ReadLineSettings(LineSettings& settings) override;
    bool ApplyLineSettings(const LineSettings& settings) override;
    WriteResult Write(const std::uint8_t* data, std::size_t count, int timeoutMs) override;
    bool SetBreak(bool on) override;

private:
    VirtualAdapter adapter_;
    std::atomic<int> baud_{VirtualAdapter::LineBaud};
};

} // namespace velmotra
