#include "SimFixture.h"

#include "sim/QueuedPort.h"
#include "sim/VirtualElmPort.h"
#include "sim/VirtualPort.h"

#include "link/TCOMPortFunc.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmotra::test {
namespace {

// Writes one command and reads the adapter's reply up to its prompt.
std::string Say(SerialPort& port, const std::string& command) {
    const std::string line = command + "\r";
    port.Write(reinterpret_cast<const std::uint8_t*>(line.data()), line.size(), 1000);
    std::string reply;
    while (reply.find('>') == std::string::npos) {
        std::uint8_t byte = 0;
        if (!port.Read(&byte, 1, 2000).Completed) break;
        reply += static_cast<char>(byte);
    }
    return reply;
}

std::shared_ptr<VirtualCar> CarWith(std::vector<std::string> directives = {}) {
    FaultPlan plan;
    for (const auto& directive : directives)
        EXPECT_EQ(ApplyFaultDirective(plan, directive), std::nullopt);
    auto car = std::make_shared<VirtualCar>(plan);
    car->Add(LiveDataUnit());
    return car;
}

TEST(VirtualElm, AnswersAsAnElm327Does) {
    VirtualElmPort port(CarWith());
    LineSettings line;
    line.Baud = 38400;
    port.ApplyLineSettings(line);
    struct Step {
        const char* Command;
        const char* Reply;
    };
    // One session, in order: echo until ATE0, headers once ATH1, the bus woken by the first request.
    const Step steps[] = {
        {"ATZ", "ATZ\r\rELM327 v1.5\r\r>"},
        {"ATE0", "ATE0\rOK\r\r>"},
        {"ATI", "ELM327 v1.5\r\r>"},
        {"AT XYZ", "?\r\r>"},
        {"ATH1", "OK\r\r>"},
        {"ATSP5", "OK\r\r>"},
        {"ATSH 80 33 F1", "OK\r\r>"},
        {"81", "BUS INIT: ...ERROR\r\r>"},
        {"ATSH8010F1", "OK\r\r>"},
        {"81", "BUS INIT: ...OK\r83 F1 10 C1 EF 8F C3\r\r>"},
        {"2199", "83 F1 10 7F 21 11 35\r\r>"},
        {"ATSH8033F1", "OK\r\r>"},
        {"2101", "NO DATA\r\r>"},
        {"ATSH8010F1", "OK\r\r>"},
        {"ATS0", "OK\r\r>"},
        {"2101", nullptr},
        {"ATH0", "OK\r\r>"},
        {"82", "C2\r\r>"},
        {"0102030405060708", "?\r\r>"},
    };
    for (const auto& step : steps) {
        const std::string reply = Say(port, step.Command);
        if (step.Reply) {
            EXPECT_EQ(reply, step.Reply) << step.Command;
        }
    }
}

TEST(VirtualElm, ACharacterDuringAReplyStopsIt) {
    VirtualElmPort port(CarWith());
    EXPECT_EQ(Say(port, "ATE0"), "ATE0\rOK\r\r>");
    const std::string request = "81\rX";
    port.Write(reinterpret_cast<const std::uint8_t*>(request.data()), request.size(), 1000);
    // What had gone out before the interruption stays out.
    const Bytes drained = Drain(port);
    const std::string reply(reinterpret_cast<const char*>(drained.data()), drained.size());
    EXPECT_TRUE(reply.ends_with("STOPPED\r\r>")) << reply;
    EXPECT_EQ(reply.find("83 F1"), std::string::npos);
}

TEST(VirtualElm, AnotherSpeedIsNoise) {
    VirtualElmPort port(CarWith());
    LineSettings line;
    line.Baud = 9600;
    port.ApplyLineSettings(line);
    EXPECT_EQ(Say(port, "ATZ"), "");
}

// The link over either adapter, against the same car.
class ElmLinkTest : public testing::Test {
protected:
    std::string Open(AdapterKind kind, std::shared_ptr<VirtualCar> car) {
        settings_.Adapter = static_cast<int>(kind);
        link_.SetPortFactory([kind, car](const std::string&) -> std::shared_ptr<SerialPort> {
            if (kind == AdapterKind::Elm327) return std::make_shared<VirtualElmPort>(car);
            return std::make_shared<VirtualPort>(car);
        });
        link_.SetPortOverride("test");
        return link_.OpenPort();
    }
    bool Exchange(std::initializer_list<std::uint8_t> data, std::uint8_t target = 0x10) {
        if (!link_.Request(target, data)) return false;
        const bool answered = link_.AwaitAnswer();
        link_.EndExchange();
        return answered;
    }

    SettingsInEffect settings_;
    RecordingNotifier notifier_;
    TCOMPortFunc link_{settings_, notifier_};
};

TEST_F(ElmLinkTest, BothAdaptersLeaveTheSameAnswerInTheBuffer) {
    settings_.Set(SettingId::ConnectAttempts, 1);
    for (const auto& faults : {std::vector<std::string>{}, std::vector<std::string>{"pending 10 2 10"}}) {
        std::array<std::array<std::uint8_t, LinkBufferSize>, 2> answers{};
        for (const AdapterKind kind : {AdapterKind::KLine, AdapterKind::Elm327}) {
            const auto car = CarWith(faults);
            ASSERT_EQ(Open(kind, car), StatusPortOpened) << link_.AdapterNote();
            ASSERT_EQ(link_.StartCommunication(0x10), 1);
            EXPECT_EQ(link_.StartCommunication(0x33), 0);
            ASSERT_EQ(link_.StartCommunication(0x10), 1);
            ASSERT_TRUE(Exchange({0x21, 0x01}));
            answers[static_cast<std::size_t>(kind)] = link_.ResponseBuffer;
            link_.ClosePort();
        }
        EXPECT_EQ(answers[0], answers[1]);
        EXPECT_EQ(answers[1][3], 0x61);
    }
    EXPECT_TRUE(notifier_.Messages().empty());
}

TEST_F(ElmLinkTest, TheUserIsToldWhatTheAdapterSaid) {
    settings_.Set(SettingId::ConnectAttempts, 1);
    ASSERT_EQ(Open(AdapterKind::Elm327, CarWith()), StatusPortOpened);
    EXPECT_EQ(link_.StartCommunication(0x33), 0);
    EXPECT_TRUE(link_.EchoOk());
    EXPECT_NE(link_.AdapterNote().find("BUS INIT: ERROR"), std::string::npos);
    ASSERT_EQ(link_.StartCommunication(0x10), 1);
    EXPECT_EQ(link_.AdapterNote(), "");
    EXPECT_TRUE(Exchange({0x21, 0x99}));
    EXPECT_EQ(link_.ResponseBuffer[3], SidNegative);
    EXPECT_FALSE(Exchange({0x21, 0x01}, 0x33));
    EXPECT_NE(link_.AdapterNote().find("NO DATA"), std::string::npos);
    EXPECT_NE(link_.StatusTextWithReason().find("NO DATA"), std::string::npos);
}

TEST_F(ElmLinkTest, AnAdapterThatIsNoElm327IsRefusedAtOpening) {
    ASSERT_EQ(Open(AdapterKind::Elm327, CarWith({"no-adapter"})), StatusAdapterFailed);
    EXPECT_NE(link_.AdapterNote().find("ATZ"), std::string::npos);
    EXPECT_FALSE(link_.PortOpen());

    settings_.ElmBaud = 9600;
    ASSERT_EQ(Open(AdapterKind::Elm327, CarWith()), StatusAdapterFailed);
    EXPECT_NE(link_.AdapterNote().find("9600"), std::string::npos);
}

// An adapter that answers each command line from a table; for clones that refuse what a real one does.
class TextPort : public QueuedPort {
public:
    using Answer = std::function<std::string(const std::string& command)>;
    explicit TextPort(Answer answer) : answer_(std::move(answer)) {}
    bool Open(const std::string&) override { return true; }
    bool ReadLineSettings(LineSettings&) override { return true; }
    bool ApplyLineSettings(const LineSettings&) override { return true; }
    bool SetBreak(bool) override { return true; }
    WriteResult Write(const std::uint8_t* data, std::size_t count, int) override {
        for (std::size_t i = 0; i < count; ++i) {
            if (data[i] != '\r') {
                typed_ += static_cast<char>(data[i]);
                continue;
            }
            const std::string reply = answer_(typed_);
            typed_.clear();
            Line().Push(std::span(reinterpret_cast<const std::uint8_t*>(reply.data()), reply.size()),
                        LineQueue::Clock::now(), {});
        }
        return WriteResult::Done;
    }

private:
    Answer answer_;
    std::string typed_;
};

TEST_F(ElmLinkTest, ACloneThatRefusesWhatTheLinkNeedsIsNamed) {
    struct Case {
        const char* Refused;
        const char* Status;
        const char* NoteHas;
    };
    const Case cases[] = {
        {"ATSP5", StatusAdapterFailed, "ATSP5"},
        {"ATH1", StatusAdapterFailed, "ATH1"},
        {"ATKW0", StatusPortOpened, ""}, // only less robust without it
        {"ATZ", StatusAdapterFailed, "не как ELM327"},
    };
    for (const auto& c : cases) {
        settings_.Adapter = static_cast<int>(AdapterKind::Elm327);
        link_.SetPortFactory([&c](const std::string&) {
            return std::make_shared<TextPort>([&c](const std::string& command) -> std::string {
                if (command == c.Refused) return "?\r\r>";
                return command == "ATZ" ? "\r\rELM327 v1.5\r\r>" : "OK\r\r>";
            });
        });
        link_.SetPortOverride("test");
        EXPECT_EQ(link_.OpenPort(), c.Status) << c.Refused;
        EXPECT_NE(link_.AdapterNote().find(c.NoteHas), std::string::npos) << link_.AdapterNote();
        link_.ClosePort();
    }
}

} // namespace
} // namespace velmotra::test
