#pragma once

#include "LineQueue.h"
#include "VirtualAdapter.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace velmotra {

// The virtual car as a serial port: everything the link does goes through echo, wake-up and line timing
// exactly as on a real adapter.
class VirtualPort : public SerialPort {
public:
    explicit VirtualPort(std::shared_ptr<VirtualCar> car);

    bool Open(const std::string& name) override;
    void Close() override;
    bool ReadLineSettings(LineSettings& settings) override;
    bool ApplyLineSettings(const LineSettings& settings) override;
    bool SetReadInterval(int ms) override;
    WriteResult Write(const std::uint8_t* data, std::size_t count, int timeoutMs) override;
    WaitResult WaitReadable(int timeoutMs) override;
    int QueuedCount() override;
    ReadResult Read(std::uint8_t* data, std::size_t count, int timeoutMs) override;
    bool Purge() override;
    bool SetBreak(bool on) override;

private:
    LineQueue line_;
    VirtualAdapter adapter_;
    std::atomic<int> baud_{VirtualAdapter::LineBaud};
    std::atomic<int> readIntervalMs_{20};
};

} // namespace velmotra
