#pragma once

#include "sim/VirtualPort.h"

#include <atomic>

namespace velmotra::test {

// The virtual car's adapter that can be pulled out: then writes fail and the device reports an error at once.
class PullablePort : public VirtualPort {
public:
    using VirtualPort::VirtualPort;
    std::atomic<bool> Pulled{false};
    WriteResult Write(const std::uint8_t* data, std::size_t count, int timeoutMs) override {
        return Pulled ? WriteResult::Failed : VirtualPort::Write(data, count, timeoutMs);
    }
    WaitResult WaitReadable(int timeoutMs) override {
        return Pulled ? WaitResult::Failed : VirtualPort::WaitReadable(timeoutMs);
    }
};

} // namespace velmotra::test
