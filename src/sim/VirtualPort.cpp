/*
 * Serves the virtual car's adapter as a serial port: writes and break changes reach it stamped
 * with the current time, writes also carry the speed last applied, and a closed port makes each
 * call fail.
 */
#include "VirtualPort.h"

namespace velmotra {

VirtualPort::VirtualPort(std::shared_ptr<VirtualCar> car)
    : adapter_(std::move(car), Line(), VirtualAdapter::Wire::Serial) {}

bool VirtualPort::Open(const std::string&) {
    return !Closed();
}

bool VirtualPort::ReadLineSettings(LineSettings& settings) {
    settings.Baud = baud_;
    return !Closed();
}

// Stored only, and passed to the adapter with each later write.
bool VirtualPort::ApplyLineSettings(const LineSettings& settings) {
    baud_ = settings.Baud;
    return !Closed();
}

WriteResult VirtualPort::Write(const std::uint8_t* data, std::size_t count, int) {
    if (Closed()) return WriteResult::Failed;
    adapter_.Written({data, count}, baud_, LineQueue::Clock::now());
    return WriteResult::Done;
}

bool VirtualPort::SetBreak(bool on) {
    if (Closed()) return false;
    adapter_.Break(on, LineQueue::Clock::now());
    return true;
}

} // namespace velmotra
