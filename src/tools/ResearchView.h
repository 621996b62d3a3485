#pragma once

#include <cstdint>
#include <string>

namespace velmotra {

// The research window's text pane, as the research and scan threads see it. Calls return once done.
class ResearchView {
public:
    virtual ~ResearchView() = default;
    virtual void AddLine(const std::string& text) = 0;
    virtual void SetLine(int index, const std::string& text) = 0;
    virtual void ClearLines() = 0;
    // How far the address scan has come, for a progress bar.
    virtual void ScanProgress(int /*done*/, int /*total*/) {}
    // A research run that steps a request byte is about to send this value of it.
    virtual void StepValue(std::uint8_t /*value*/) {}
    // The thread has ended.
    virtual void Ended() {}
};

} // namespace velmotra
