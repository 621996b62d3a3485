#pragma once

#include "ToolThread.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace velmotra {

class ResearchView;
class TCOMPortFunc;

// The address scan: tries StartCommunication at every address from the typed one up to FF and lists each
// address where a unit answered.
class ScanAddr : public ToolThread {
public:
    ScanAddr(TCOMPortFunc& link, ResearchView& view, std::string address);
    ~ScanAddr() override;

    std::vector<std::string> Found() const;

protected:
    void Execute() override;

private:
    const std::string address_;
    mutable std::mutex foundMutex_;
    std::vector<std::string> found_;
};

} // namespace velmotra
