/*
 * Serves the virtual ELM327 as a serial port: each write reaches the adapter with the current time
 * and the speed last applied, and a closed port makes each call fail.
 */
#include "VirtualElmPort.h"

namespace velmotra {

VirtualElmPort::VirtualElmPort(std::shared_ptr<VirtualCar> car, int baud)
    : elm_(std::move(car), Line(), baud) {}

bool VirtualElmPort::Open(const std::string&) {
    return !Closed();
}

bool VirtualElmPort::ReadLineSettings(LineSettings& settings) {
    settings.Baud = baud_;
    return !Closed();
}

bool VirtualElmPort::ApplyLineSettings(const LineSettings& settings) {
    // Stored only, and passed to the adapter with each later write.
    baud_ = settings.Baud;
    return !Closed();
}

WriteResult VirtualElmPort::Write(const std::uint8_t* data, std::size_t count, int) {
    if (Closed()) return WriteResult::Failed;
    elm_.Written({data, count}, baud_, LineQueue::Clock::now());
    return WriteResult::Done;
}

} // namespace velmotra
