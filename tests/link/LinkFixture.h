#pragma once

#include "link/Frame.h"
#include "link/TCOMPortFunc.h"
#include "sim/VirtualUnit.h"
#include "support/FakePort.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace velmotra::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline bool IsService(const Bytes& frame, std::uint8_t sid) {
    return frame.size() > 3 && frame[3] == sid;
}

// A link whose port is a scripted fake adapter.
class LinkFixture : public testing::Test {
protected:
    using Clock = std::chrono::steady_clock;

    LinkFixture() {
        link.SetPortFactory([this](const std::string&) { return port; });
        link.SetPortOverride("fake");
    }

    void Open() { ASSERT_EQ(link.OpenPort(), PortStatus::Opened); }

    // One exchange as a client thread that decodes its own answers does it; returns the time it took.
    double Exchange(const Bytes& data, std::uint8_t target = 0x10) {
        const auto start = Clock::now();
        link.Request(target, data);
        link.AwaitAnswer();
        link.EndExchange();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

    Bytes Answer(std::size_t count) const {
        return Bytes(link.ResponseBuffer.begin(), link.ResponseBuffer.begin() + static_cast<long>(count));
    }

    std::shared_ptr<FakePort> port = std::make_shared<FakePort>();
    SettingsInEffect settings;
    RecordingNotifier notifier;
    TCOMPortFunc link{settings, notifier};
};

} // namespace velmotra::test
