/*
 * Steps shared by the research and scan threads, all acting on the link and view given at
 * construction: checking the address, opening and settling the port, stopping a unit, closing the
 * port and reporting the end.
 */
#include "ToolThread.h"

#include "ResearchView.h"
#include "ToolInput.h"

#include "link/Frame.h"
#include "link/Session.h"
#include "link/TCOMPortFunc.h"

namespace velmotra {

namespace {
constexpr int SettleMs = 200;
} // namespace

std::optional<std::uint8_t> ToolThread::Address(const std::string& typed) {
    auto address = ParseUnitAddress(typed, link_.Messages());
    // The flag lets the owner tell that the run ended because of the input.
    if (!address) InputRefused = true;
    return address;
}

bool ToolThread::OpenLink() {
    if (link_.OpenPort() != PortStatus::Opened) return false;
    if (Pause(SettleMs)) return true;
    link_.ClosePort();
    return false;
}

void ToolThread::StopUnit(std::uint8_t address) {
    // A temporary Session sends the one-byte StopCommunication request, and the pause after it
    // gives that exchange time to finish.
    Session(link_).Send(address, {SidStopCommunication});
    Pause(SettleMs);
}

void ToolThread::CloseLink() {
    if (link_.PortOpen()) link_.ClosePort();
}

void ToolThread::Finish() {
    view_.Ended();
}

} // namespace velmotra
