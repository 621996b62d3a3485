#pragma once

#include "link/LinkThread.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace velmotra {

class ResearchView;
class TCOMPortFunc;

// What the research and scan threads share: the address as typed, opening the link with the pause the
// adapter needs, telling a unit to stop, and the end of the run.
class ToolThread : public LinkThread {
public:
    std::atomic<bool> InputRefused{false};
    std::atomic<bool> AdapterSilent{false};

protected:
    ToolThread(TCOMPortFunc& link, ResearchView& view) : link_(link), view_(view) {}

    // The unit address, or nothing when the user was told it is wrong.
    std::optional<std::uint8_t> Address(const std::string& typed);
    // Opens the port and lets the line settle; false, with the port closed again, when that failed or a
    // stop came meanwhile.
    bool OpenLink();
    // StopCommunication to the unit. The next request reuses the buffers, so its exchange has to be over
    // before this returns.
    void StopUnit(std::uint8_t address);
    void CloseLink();
    void Finish() override;

    TCOMPortFunc& link_;
    ResearchView& view_;
};

} // namespace velmotra
