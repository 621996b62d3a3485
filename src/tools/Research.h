#pragma once

#include "ToolThread.h"

#include <atomic>
#include <cstdint>
#include <span>
#include <string>

namespace velmotra {

// What the research window's controls hold when the process starts.
struct ResearchInput {
    std::string Address;
    bool Init = false;
    std::string Request;
    bool Loop = false;
    std::string StepByte;
    int MaxExchanges = -1; // a repeated request ends after this many exchanges; -1 runs until stopped
};

// The protocol research thread: sends a hand-written request to any address once, repeatedly, or stepping
// one of its bytes through all values, and lists every request and answer.
class Research : public ToolThread {
public:
    Research(TCOMPortFunc& link, ResearchView& view, ResearchInput input);
    ~Research() override;

    // How the run went, for the console's exit status.
    std::atomic<bool> StartFailed{false};
    std::atomic<int> Answered{0};
    std::atomic<int> Exchanges{0};

protected:
    void Execute() override;

private:
    // False when the request could not be sent (the port is gone): the run ends.
    bool Exchange(std::uint8_t address, std::span<const std::uint8_t> request, bool reportSilence);

    const ResearchInput input_;
};

} // namespace velmotra
