/*
 * Runs TCOMPortFunc against a VirtualCar that holds one unit, with faults set by text directives.
 * Connect builds the car and opens the link before any exchange. LiveData sends one request and
 * blocks until the link reports the exchange done. Each test then checks the echo, the response
 * and any notifications.
 */
#include "SimFixture.h"

#include "sim/VirtualPort.h"

#include "link/TCOMPortFunc.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

namespace velmotra::test {
namespace {

class LinkOnVirtualCarTest : public testing::Test {
protected:
    // Every directive must apply without an error. The port factory ignores the port name and
    // always hands back a VirtualPort on this test's car.
    void Connect(std::vector<std::string> directives = {}) {
        FaultPlan plan;
        for (const auto& directive : directives)
            ASSERT_EQ(ApplyFaultDirective(plan, directive), std::nullopt);
        car_ = std::make_shared<VirtualCar>(plan);
        car_->Add(LiveDataUnit());
        link_.SetPortFactory([this](const std::string&) { return std::make_shared<VirtualPort>(car_); });
        link_.SetPortOverride("sim");
        ASSERT_EQ(link_.OpenPort(), PortStatus::Opened);
    }
    // Purging before the send keeps bytes from an earlier exchange out of this response.
    void LiveData() {
        link_.RequestData[0] = 0x21;
        link_.RequestData[1] = 0x01;
        link_.PurgePort();
        ASSERT_TRUE(link_.SendRequest(0x10, 0, 2));
        link_.Events.ExchangeDone.Wait();
    }

    std::shared_ptr<VirtualCar> car_;
    SettingsInEffect settings_;
    RecordingNotifier notifier_;
    // Declared after settings_ and notifier_, so both are built before the link that takes them.
    TCOMPortFunc link_{settings_, notifier_};
};

TEST_F(LinkOnVirtualCarTest, StartsCommunicationWhereAUnitIsAndNotElsewhere) {
    // One attempt only, so the absent unit fails after a single try.
    settings_.Set(SettingId::ConnectAttempts, 1);
    Connect();
    // 1 means the unit answered; the unit at 0x33 does not exist on this car and gives 0.
    EXPECT_EQ(link_.StartCommunication(0x10), 1);
    EXPECT_EQ(link_.StartCommunication(0x33), 0);
    EXPECT_TRUE(link_.EchoOk());
    // CommEstablished is checked after the failed call, so it reflects the unit that did not
    // answer.
    EXPECT_EQ(link_.CommEstablished, 0);
    EXPECT_TRUE(notifier_.Messages().empty());
}

TEST_F(LinkOnVirtualCarTest, PendingFramesAheadOfTheAnswerAreRemoved) {
    // Even with pending frames in front, the response buffer holds the real answer.
    Connect({"pending 10 2 10"});
    ASSERT_EQ(link_.StartCommunication(0x10), 1);
    LiveData();
    ASSERT_TRUE(link_.ResponseOk());
    EXPECT_EQ(link_.ResponseBuffer[3], 0x61);
    // The byte at index 39 equals the checksum of the 39 bytes before it, so the answer was taken
    // whole, with nothing from the pending frames mixed in.
    EXPECT_EQ(link_.ResponseBuffer[39], Checksum(std::span(link_.ResponseBuffer).first(39)));
}

TEST_F(LinkOnVirtualCarTest, ASlowUnitIsStillHeard) {
    Connect({"slow 10 600"});
    ASSERT_EQ(link_.StartCommunication(0x10), 1);
    LiveData();
    EXPECT_TRUE(link_.ResponseOk());
    EXPECT_EQ(link_.ResponseBuffer[3], 0x61);
}

TEST_F(LinkOnVirtualCarTest, ADeadLineGivesNoAnswer) {
    // The request is still echoed, yet no answer follows.
    Connect({"dead-after 1"});
    ASSERT_EQ(link_.StartCommunication(0x10), 1);
    LiveData();
    EXPECT_TRUE(link_.EchoOk());
    EXPECT_FALSE(link_.ResponseOk());
}

TEST_F(LinkOnVirtualCarTest, NoAdapterIsReported) {
    Connect({"no-adapter"});
    EXPECT_EQ(link_.StartCommunication(0x10), 0);
    EXPECT_FALSE(link_.EchoOk());
    // Without an adapter nothing is echoed, and exactly one error notice is raised.
    EXPECT_EQ(notifier_.Titles(), std::vector<std::string>{"ОШИБКА (021)"});
}

} // namespace
} // namespace velmotra::test
