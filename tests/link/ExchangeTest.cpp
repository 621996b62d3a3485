/*
 * Runs TCOMPortFunc against a scripted FakePort from LinkFixture to check a whole exchange. The
 * request is written with header and checksum, the echo is read back, pending frames are skipped,
 * the answer is gathered into ResponseBuffer at offset 0, and the P3 pause follows. Further tests
 * cover opening and closing the port, the message boxes for an absent adapter or failing writes,
 * the lost-link state after an adapter is pulled, and the reasons reported when opening fails.
 * Results are read through WriteOk, EchoOk and ResponseOk once the exchange is done.
 */
#include "LinkFixture.h"

#include "core/PortStatusText.h"
#include "link/PortList.h"

#include <thread>

namespace velmotra::test {
namespace {

const Bytes LiveRequest{0x21, 0x01};
// For 6 data bytes AnswerFrame begins with 0x86, as the OnlyTheFormatByte case shows.
const Bytes LiveAnswer = AnswerFrame(0x10, {0x61, 0x01, 0x10, 0x20, 0x30, 0x40});
// The pending frame a unit may send ahead of its real answer to service 0x21. The link must skip
// it.
const Bytes Pending = AnswerFrame(0x10, {0x7F, 0x21, 0x78});
// Compared exactly, including the spaces at line ends.
const char* const NoAdapterText =
    " Нет ответа адаптера\n \n Возможные причины: \n - неисправность адаптера  \n - "
    "отсутствует адаптер \n - адаптер не подключен к диагностической линии   ";

using ExchangeTest = LinkFixture;

TEST_F(ExchangeTest, ReadsTheAnswerBehindTheEchoAndPausesP3) {
    settings.Set(SettingId::P3Interval, 120);
    port->Answer = ReplyTo([](const Bytes& f) { return IsService(f, 0x21); }, 25, LiveAnswer);
    Open();
    link.ClearRequestData();
    link.RequestData[0] = 0x21;
    link.RequestData[1] = 0x01;
    link.PurgePort();
    // Hands the worker a 2-byte request for unit 0x10. The test then follows its progress through
    // the events.
    ASSERT_TRUE(link.SendRequest(0x10, 0, 2));
    link.Events.ResponseReady.Wait();
    const auto ready = Clock::now();
    link.Events.ExchangeDone.Wait();
    // The 120 ms P3 setting must separate ResponseReady from ExchangeDone. The check allows 10 ms
    // less.
    EXPECT_GE(Clock::now() - ready, std::chrono::milliseconds(110)) << "the P3 pause follows the answer";

    EXPECT_TRUE(link.WriteOk());
    EXPECT_TRUE(link.EchoOk());
    EXPECT_TRUE(link.ResponseOk());
    // The byte after the answer is zero, so the answer sits at offset 0 with no echo ahead of it.
    EXPECT_EQ(Answer(LiveAnswer.size() + 1), Concat(LiveAnswer, {0}));
    ASSERT_EQ(port->Writes().size(), 1u);
    // 0x82 is 0x80 plus two data bytes, followed by unit 0x10 and tester 0xF1. The sum
    // 0x82+0x10+0xF1+0x21+0x01 = 0x1A5 gives the checksum 0xA5.
    EXPECT_EQ(port->Writes()[0].Bytes, (Bytes{0x82, 0x10, 0xF1, 0x21, 0x01, 0xA5}));
    EXPECT_TRUE(notifier.Messages().empty());
}

TEST_F(ExchangeTest, OpeningConfiguresTheLineFromTheSettings) {
    settings.Set(SettingId::Dtr, 1);
    Open();
    EXPECT_EQ(port->OpenedName(), "fake");
    EXPECT_EQ(port->Configured().Baud, 10400);
    EXPECT_TRUE(port->Configured().Dtr);
    EXPECT_FALSE(port->Configured().Rts);
    EXPECT_TRUE(link.PortOpen());
    EXPECT_EQ(link.ClosePort(), PortStatus::Closed);
    EXPECT_EQ(link.Status(), PortStatus::Closed);
}

TEST_F(ExchangeTest, PortNameComesFromThePortList) {
    // With an empty override, PortName comes from the PortIndex setting.
    link.SetPortOverride("");
    settings.Set(SettingId::PortIndex, 2);
    EXPECT_EQ(link.PortName(), "/dev/ttyUSB2");
    settings.Set(SettingId::PortIndex, VirtualCarIndex);
    EXPECT_EQ(link.PortName(), "sim");
}

// A RefusedBaud of 10400, the speed the link configures, lets opening succeed but makes applying
// the line settings fail.
struct OpenFailure {
    const char* Name;
    bool OpenFails;
    int RefusedBaud;
    PortStatus Status;
};

void PrintTo(const OpenFailure& c, std::ostream* os) {
    *os << c.Name;
}

class OpenFailureTest : public LinkFixture, public testing::WithParamInterface<OpenFailure> {};

TEST_P(OpenFailureTest, LeavesThePortClosedWithoutAWorker) {
    port->OpenFails = GetParam().OpenFails;
    port->RefusedBaud = GetParam().RefusedBaud;
    EXPECT_EQ(link.OpenPort(), GetParam().Status);
    EXPECT_EQ(link.Status(), GetParam().Status);
    EXPECT_FALSE(link.PortOpen());
    // No worker thread may remain after a failed open.
    EXPECT_EQ(link.Worker(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Failures, OpenFailureTest,
                         testing::Values(OpenFailure{"Open", true, -1, PortStatus::OpenFailed},
                                         OpenFailure{"LineSettings", false, 10400,
                                                     PortStatus::ApplySettingsFailed}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(OpenPort, ADeviceThatDoesNotExist) {
    SettingsInEffect settings;
    RecordingNotifier notifier;
    // Built outside the fixture so the link opens a real device path.
    TCOMPortFunc link(settings, notifier);
    link.SetPortOverride("/dev/velmotra-no-such-port");
    EXPECT_EQ(link.OpenPort(), PortStatus::OpenFailed);
    EXPECT_FALSE(link.PortOpen());
    EXPECT_EQ(link.Worker(), nullptr);
}

struct EchoCase {
    const char* Name;
    std::uint8_t Sid;
};

void PrintTo(const EchoCase& c, std::ostream* os) {
    *os << c.Name;
}

class EchoTest : public LinkFixture, public testing::WithParamInterface<EchoCase> {};

// A StartCommunication request leaves one more byte to read as its echo (the byte of the wake-up); any
// other request of the same length leaves none. Either way the answer lands at offset 0.
TEST_P(EchoTest, EchoLengthFollowsTheService) {
    // A positive answer carries the service plus 0x40, so 0x81 gives 0xC1 and 0x3E gives 0x7E.
    const Bytes answer = AnswerFrame(0x10, {static_cast<std::uint8_t>(GetParam().Sid + 0x40), 0xEF, 0x8F});
    port->Answer = ReplyTo([](const Bytes&) { return true; }, 25, answer);
    Open();
    Exchange({GetParam().Sid});
    EXPECT_TRUE(link.EchoOk());
    ASSERT_TRUE(link.ResponseOk());
    EXPECT_EQ(Answer(answer.size() + 1), Concat(answer, {0}));
}

INSTANTIATE_TEST_SUITE_P(Services, EchoTest,
                         testing::Values(EchoCase{"StartCommunication", 0x81},
                                         EchoCase{"TesterPresent", 0x3E}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ExchangeTest, APendingFrameAheadOfTheAnswerInTheSameReadIsRemoved) {
    // Both frames arrive in one read, so the pending frame must be cut from the front of the
    // buffer.
    port->Answer = ReplyTo([](const Bytes&) { return true; }, 25, Concat(Pending, LiveAnswer));
    Open();
    Exchange(LiveRequest);
    ASSERT_TRUE(link.ResponseOk());
    EXPECT_EQ(Answer(LiveAnswer.size() + 1), Concat(LiveAnswer, {0}));
}

struct PendingCase {
    const char* Name;
    std::vector<int> GapsMs; // from the request to the first pending frame, then between the frames
};

void PrintTo(const PendingCase& c, std::ostream* os) {
    *os << c.Name;
}

class PendingTest : public LinkFixture, public testing::WithParamInterface<PendingCase> {};

TEST_P(PendingTest, PendingFramesAreFollowedToTheAnswer) {
    port->Answer = [](const Bytes&) {
        std::vector<FakePort::Reply> replies;
        const auto& gaps = GetParam().GapsMs;
        for (std::size_t i = 0; i < gaps.size(); ++i)
            replies.push_back({gaps[i], i + 1 < gaps.size() ? Pending : LiveAnswer});
        return replies;
    };
    Open();
    Exchange(LiveRequest);
    ASSERT_TRUE(link.ResponseOk());
    EXPECT_EQ(Answer(LiveAnswer.size() + 1), Concat(LiveAnswer, {0}));
}

INSTANTIATE_TEST_SUITE_P(Timings, PendingTest,
                         testing::Values(PendingCase{"SpreadInTime", {25, 100, 100}},
                                         // far beyond ten polls: a busy unit may take up to 5 s
                                         PendingCase{"AnswerHalfASecondLater", {25, 500}}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Drops the last lost bytes. lost must not exceed the frame size.
Bytes Cut(const Bytes& frame, std::size_t lost) {
    return Bytes(frame.begin(), frame.end() - static_cast<long>(lost));
}

struct ArrivalCase {
    const char* Name;
    Bytes Sent;  // what the unit put on the line
    Bytes Kept;  // what ResponseBuffer holds of it afterwards
    bool Answer; // ResponseOk
};

void PrintTo(const ArrivalCase& c, std::ostream* os) {
    *os << c.Name;
}

class ArrivalTest : public LinkFixture, public testing::WithParamInterface<ArrivalCase> {};

// Only a frame that came whole is an answer; the buffer keeps exactly the bytes that came.
TEST_P(ArrivalTest, AFrameCutShortIsNoAnswerAndKeepsOnlyWhatCame) {
    const auto& c = GetParam();
    port->Answer = ReplyTo([](const Bytes&) { return true; }, 25, c.Sent);
    Open();
    Exchange(LiveRequest);
    EXPECT_EQ(link.ResponseOk(), c.Answer);
    EXPECT_EQ(link.AnswerWhole(), c.Answer);
    EXPECT_EQ(link.ResponseLength, c.Kept.size());
    EXPECT_EQ(Answer(c.Kept.size() + 1), Concat(c.Kept, {0}));
    EXPECT_TRUE(notifier.Messages().empty());
}

// With format byte 0x80 the length sits in byte 3: 0x42 = 66 data bytes. Resizing to 70 fills 0x33
// after 61 01, and the checksum makes 71 bytes.
const Bytes LongAnswer = [] {
    Bytes frame{0x80, 0xF1, 0x10, 0x42, 0x61, 0x01};
    frame.resize(4 + 0x42, 0x33);
    frame.push_back(Checksum(frame));
    return frame;
}();

// LengthByteFormCut keeps 61 of the 71 bytes. A pending frame ahead is dropped even when the
// answer behind it is cut. Bytes after a whole frame are kept and do not spoil it.
INSTANTIATE_TEST_SUITE_P(
    Arrivals, ArrivalTest,
    testing::Values(ArrivalCase{"Whole", LiveAnswer, LiveAnswer, true},
                    ArrivalCase{"LastThreeBytesLost", Cut(LiveAnswer, 3), Cut(LiveAnswer, 3), false},
                    ArrivalCase{"OnlyTheChecksumLost", Cut(LiveAnswer, 1), Cut(LiveAnswer, 1), false},
                    ArrivalCase{"OnlyTheFormatByte", Cut(LiveAnswer, LiveAnswer.size() - 1), {0x86}, false},
                    ArrivalCase{"LengthByteFormCut", Cut(LongAnswer, 10), Cut(LongAnswer, 10), false},
                    ArrivalCase{"LengthByteFormWhole", LongAnswer, LongAnswer, true},
                    ArrivalCase{"CutBehindAPendingFrame", Concat(Pending, Cut(LiveAnswer, 2)),
                                Cut(LiveAnswer, 2), false},
                    ArrivalCase{"WholeWithNoiseBehind", Concat(LiveAnswer, {0x5A, 0x00}),
                                Concat(LiveAnswer, {0x5A, 0x00}), true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ExchangeTest, TwoBurstsUnder21MsApartAreOneAnswer) {
    const Bytes head(LiveAnswer.begin(), LiveAnswer.begin() + 4);
    const Bytes tail(LiveAnswer.begin() + 4, LiveAnswer.end());
    // The two parts arrive 12 ms apart, under the 21 ms poll gap.
    port->Answer = [&](const Bytes&) { return std::vector<FakePort::Reply>{{25, head}, {12, tail}}; };
    Open();
    Exchange(LiveRequest);
    ASSERT_TRUE(link.ResponseOk());
    EXPECT_EQ(Answer(LiveAnswer.size()), LiveAnswer);
}

TEST_F(ExchangeTest, AnAnswerStillGrowingAfterTenPollsFails) {
    port->ByteMs = 3; // 300 bytes take 900 ms, far longer than ten polls 21 ms apart
    port->Answer = ReplyTo([](const Bytes&) { return true; }, 25, Bytes(300, 0x55));
    Open();
    const double ms = Exchange(LiveRequest);
    EXPECT_FALSE(link.ResponseOk());
    EXPECT_TRUE(link.EchoOk());
    EXPECT_LT(ms, 900) << "the worker gives up before the answer ends";
    EXPECT_TRUE(notifier.Messages().empty());
}

TEST_F(ExchangeTest, AnAnswerLongerThanTheBufferKeepsWhatFitsAndDrainsTheRest) {
    // Values count up from 1 and wrap at 256, so bytes taken from a wrong offset would not match.
    Bytes longAnswer(620);
    for (std::size_t i = 0; i < longAnswer.size(); ++i)
        longAnswer[i] = static_cast<std::uint8_t>(i + 1);
    // 620 bytes at 0.05 ms each take 31 ms.
    port->ByteMs = 0.05;
    port->Answer = ReplyTo([](const Bytes&) { return true; }, 25, longAnswer);
    Open();
    Exchange(LiveRequest);
    EXPECT_TRUE(link.ResponseOk());
    EXPECT_EQ(Answer(LinkBufferSize), Bytes(longAnswer.begin(), longAnswer.begin() + LinkBufferSize));
    EXPECT_EQ(port->QueuedCount(), 0) << "the rest of the answer must not be taken for the next one";
}

TEST_F(ExchangeTest, NoAdapterShowsBox021AndFailsBothFlags) {
    // With no echo the link waits at least a second, then shows box 021 and fails both flags.
    port->Echo = false;
    Open();
    const double ms = Exchange(LiveRequest);
    EXPECT_GE(ms, 1000);
    EXPECT_FALSE(link.EchoOk());
    EXPECT_FALSE(link.ResponseOk());
    ASSERT_EQ(notifier.Messages().size(), 1u);
    EXPECT_EQ(notifier.Messages()[0].Title, "ОШИБКА (021)");
    EXPECT_EQ(notifier.Messages()[0].Text, NoAdapterText);
}

TEST_F(ExchangeTest, AnAdapterWithoutAUnitEndsAfterAboutASecondWithoutABox) {
    // The default fake echoes but has no Answer script, so only the answer never comes.
    Open();
    const double ms = Exchange(LiveRequest);
    EXPECT_GE(ms, 1000);
    EXPECT_LT(ms, 1500);
    EXPECT_TRUE(link.EchoOk());
    EXPECT_FALSE(link.ResponseOk());
    EXPECT_TRUE(notifier.Messages().empty());
}

struct WriteFailure {
    const char* Name;
    WriteResult Outcome;
    const char* Title;
};

void PrintTo(const WriteFailure& c, std::ostream* os) {
    *os << c.Name;
}

class WriteFailureTest : public LinkFixture, public testing::WithParamInterface<WriteFailure> {};

TEST_P(WriteFailureTest, AnUnpluggedPortShowsTwoBoxes) {
    port->WriteOutcome = GetParam().Outcome;
    Open();
    Exchange(LiveRequest);
    EXPECT_FALSE(link.WriteOk());
    EXPECT_FALSE(link.ResponseOk());
    // Each write failure raises its own box, 011 or 012, followed by box 021.
    EXPECT_EQ(notifier.Titles(), (std::vector<std::string>{GetParam().Title, "ОШИБКА (021)"}));
}

INSTANTIATE_TEST_SUITE_P(Failures, WriteFailureTest,
                         testing::Values(WriteFailure{"Failed", WriteResult::Failed, "ОШИБКА (011)"},
                                         WriteFailure{"TimedOut", WriteResult::TimedOut, "ОШИБКА (012)"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A USB adapter pulled out: writes fail and the device reports an error at once instead of timing out.
class PulledPort : public FakePort {
public:
    // Atomic because the test thread sets it while the link's worker reads it.
    std::atomic<bool> Pulled{false};
    WriteResult Write(const std::uint8_t* data, std::size_t count, int timeoutMs) override {
        return Pulled ? WriteResult::Failed : FakePort::Write(data, count, timeoutMs);
    }
    WaitResult WaitReadable(int timeoutMs) override {
        return Pulled ? WaitResult::Failed : FakePort::WaitReadable(timeoutMs);
    }
};

TEST_F(ExchangeTest, APulledAdapterIsReportedOnceAndTheLinkRefusesFurtherRequests) {
    auto pulled = std::make_shared<PulledPort>();
    pulled->Answer = ReplyTo([](const Bytes&) { return true; }, 25, LiveAnswer);
    // Set before Open so the link takes this port.
    port = pulled;
    Open();
    Exchange(LiveRequest);
    ASSERT_TRUE(link.ResponseOk());
    EXPECT_FALSE(link.LinkLost());

    pulled->Pulled = true;
    const double ms = Exchange(LiveRequest);
    // Failing device calls must end the exchange well before the second spent waiting on a silent
    // adapter.
    EXPECT_LT(ms, 900) << "a failing device is not waited on";
    EXPECT_FALSE(link.EchoOk());
    EXPECT_TRUE(link.LinkLost());
    EXPECT_EQ(notifier.Titles(), (std::vector<std::string>{"ОШИБКА (011)", "ОШИБКА (021)"}));

    // Once the link is lost, requests are refused with no further box, and StartCommunication
    // returns 0.
    EXPECT_FALSE(link.Request(0x10, LiveRequest));
    EXPECT_EQ(link.StartCommunication(0x10), 0);
    EXPECT_EQ(notifier.Messages().size(), 2u) << "no box for every further request";
    link.ClosePort();
    port = std::make_shared<FakePort>();
    Open();
    EXPECT_FALSE(link.LinkLost()) << "a new connection starts afresh";
}

struct RefusedOpen {
    // The velmotra:: prefix is needed because the OpenFailure struct in this test namespace hides
    // the library's type.
    velmotra::OpenFailure Failure;
    const char* Reason;
};

class RefusingPort : public FakePort {
public:
    explicit RefusingPort(velmotra::OpenFailure failure) : failure_(failure) {}
    bool Open(const std::string&) override { return false; }
    velmotra::OpenFailure LastOpenFailure() const override { return failure_; }

private:
    velmotra::OpenFailure failure_;
};

TEST_F(ExchangeTest, AFailedOpenTellsWhy) {
    const RefusedOpen cases[] = {
        {velmotra::OpenFailure::NoDevice, "нет такого устройства"},
        {velmotra::OpenFailure::NoPermission,
         "нет прав на доступ к порту (пользователь должен входить в группу dialout: "
         "sudo usermod -aG dialout $USER, затем войти в систему заново)"},
        {velmotra::OpenFailure::Busy, "порт занят другой программой"},
        {velmotra::OpenFailure::NotSerial, "устройство не является последовательным портом"},
        {velmotra::OpenFailure::Other, ""},
    };
    for (const auto& c : cases) {
        // c is captured by reference and is used only within this iteration's OpenPort.
        link.SetPortFactory([&](const std::string&) { return std::make_shared<RefusingPort>(c.Failure); });
        EXPECT_EQ(link.OpenPort(), PortStatus::OpenFailed) << "the status text itself stays as it is";
        EXPECT_EQ(link.OpenFailureReason(), c.Reason);
        // For example, Busy gives StatusOpenFailed followed by "(порт занят другой программой)",
        // while Other's empty reason adds nothing.
        EXPECT_EQ(PortStatusWithReason(link),
                  std::string(StatusOpenFailed) + (*c.Reason ? "(" + std::string(c.Reason) + ")" : ""));
    }
    // Restores a factory that returns the fixture's port. The successful open then clears the
    // previous reason.
    link.SetPortFactory([this](const std::string&) { return port; });
    Open();
    EXPECT_EQ(link.OpenFailureReason(), "");
}

TEST_F(ExchangeTest, ClosePortWhileTheWorkerWaitsEndsItWithoutAWrite) {
    Open();
    EXPECT_EQ(link.ClosePort(), PortStatus::Closed);
    EXPECT_FALSE(link.PortOpen());
    // Opening again joins the previous worker: this hangs if it did not end.
    const auto first = port;
    port = std::make_shared<FakePort>();
    Open();
    link.ClosePort();
    // Closing with no request pending must not write anything to either port.
    EXPECT_TRUE(first->Writes().empty());
    EXPECT_TRUE(port->Writes().empty());
}

TEST_F(ExchangeTest, ClosePortDuringAnExchangeEndsItQuietly) {
    Open();
    link.ClearRequestData();
    link.RequestData[0] = 0x3E;
    // The default fake sends no answer, so this exchange would wait about a second unless the
    // close ends it.
    ASSERT_TRUE(link.SendRequest(0x10, 0, 1));
    std::thread closer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        link.ClosePort();
    });
    const auto start = Clock::now();
    link.Events.ExchangeDone.Wait();
    closer.join();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(900)) << "the worker is not left waiting";
    EXPECT_FALSE(link.ResponseOk());
    // A close in the middle of an exchange raises no box.
    EXPECT_TRUE(notifier.Messages().empty());
}

} // namespace
} // namespace velmotra::test
