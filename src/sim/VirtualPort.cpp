#include "VirtualPort.h"

namespace velmotra {

VirtualPort::VirtualPort(std::shared_ptr<VirtualCar> car)
    : adapter_(std::move(car), line_, VirtualAdapter::Wake::ByPattern) {}

bool VirtualPort::Open(const std::string&) {
    return !line_.Closed();
}

void VirtualPort::Close() {
    line_.Close();
}

bool VirtualPort::ReadLineSettings(LineSettings& settings) {
    settings.Baud = baud_;
    return !line_.Closed();
}

bool VirtualPort::ApplyLineSettings(const LineSettings& settings) {
    baud_ = settings.Baud;
    return !line_.Closed();
}

bool VirtualPort::SetReadInterval(int ms) {
    readIntervalMs_ = ms;
    return !line_.Closed();
}

WriteResult VirtualPort::Write(const std::uint8_t* data, std::size_t count, int) {
    if (line_.Closed()) return WriteResult::Failed;
    adapter_.Written({data, count}, baud_, LineQueue::Clock::now());
    return WriteResult::Done;
}

WaitResult VirtualPort::WaitReadable(int timeoutMs) {
    return line_.WaitReadable(timeoutMs);
}

int VirtualPort::QueuedCount() {
    return line_.Closed() ? -1 : line_.Available();
}

ReadResult VirtualPort::Read(std::uint8_t* data, std::size_t count, int timeoutMs) {
    return line_.Read(data, count, timeoutMs, readIntervalMs_);
}

bool VirtualPort::Purge() {
    line_.Clear();
    return !line_.Closed();
}

bool VirtualPort::SetBreak(bool on) {
    if (line_.Closed()) return false;
    adapter_.Break(on, LineQueue::Clock::now());
    return true;
}

} // namespace velmotra
