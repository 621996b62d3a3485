#include "link/PosixSerialPort.h"
#include "link/TCOMPortFunc.h"
#include "support/Process.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

namespace velmotra::test {
namespace {

TEST(PtyServer, TheRealPortTalksToTheVirtualCarThroughTheKernelsTty) {
    // velmotra-cli serving the built-in car on a pseudo-terminal, for as long as the test runs.
    BackgroundProcess server({VELMOTRA_CLI, "sim", "--pty"});
    ASSERT_FALSE(server.FirstLine().empty());
    SettingsInEffect settings;
    RecordingNotifier notifier;
    TCOMPortFunc link(settings, notifier);
    link.SetPortOverride(server.FirstLine());
    ASSERT_EQ(link.OpenPort(), StatusPortOpened);

    ASSERT_EQ(link.StartCommunication(0x10), 1);
    link.RequestData[0] = 0x1A;
    link.RequestData[1] = 0x9A;
    link.PurgePort();
    ASSERT_TRUE(link.SendRequest(0x10, 0, 2));
    link.Events.ExchangeDone.Wait();
    ASSERT_TRUE(link.ResponseOk());
    EXPECT_EQ(link.ResponseBuffer[1], 0xF1);
    EXPECT_EQ(link.ResponseBuffer[3], 0x5A);
    EXPECT_EQ(link.ResponseBuffer[5], 'B');
    link.ClosePort();
    EXPECT_TRUE(notifier.Messages().empty());
}

} // namespace
} // namespace velmotra::test
