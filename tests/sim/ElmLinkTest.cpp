/*
 * Exercises the virtual ELM327 in three ways. First, as a serial port driven with text commands
 * and checked reply by reply. Second, as a VirtualElm on a clock the test advances, so that
 * keeping a session alive is tested without waiting. Third, behind TCOMPortFunc, whose answers are
 * compared across the K-line and ELM327 adapters. TextPort and AdapterAnswering give scripted
 * clone replies, so the link's handling of refused setup commands, broken replies and adapter
 * restarts is checked through AdapterNote and the response buffer. One test runs the CLI's
 * simulator as a background process and connects an outside client to it.
 */
#include "OutsideElmClient.h"
#include "SimFixture.h"

#include "sim/QueuedPort.h"
#include "sim/VirtualElm.h"
#include "sim/VirtualElmPort.h"
#include "sim/VirtualPort.h"

#include "core/PortStatusText.h"
#include "link/TCOMPortFunc.h"
#include "support/Process.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

namespace velmotra::test {
namespace {

// Writes the bytes and reads the adapter's reply up to its prompt.
std::string SayRaw(SerialPort& port, const std::string& bytes) {
    // Nothing is checked here; if the prompt never comes, a read that does not complete within
    // 2000 ends the loop and the partial reply is returned. For example, AnotherSpeedIsNoise gets
    // an empty string this way.
    port.Write(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), 1000);
    std::string reply;
    while (reply.find('>') == std::string::npos) {
        std::uint8_t byte = 0;
        if (!port.Read(&byte, 1, 2000).Completed) break;
        reply += static_cast<char>(byte);
    }
    return reply;
}

// Writes one command and reads the adapter's reply up to its prompt.
std::string Say(SerialPort& port, const std::string& command) {
    return SayRaw(port, command + "\r");
}

std::shared_ptr<VirtualCar> CarWith(std::vector<std::string> directives = {}) {
    FaultPlan plan;
    // A directive the plan rejects returns a message and fails the test, but the car is still
    // built with the remaining directives.
    for (const auto& directive : directives)
        EXPECT_EQ(ApplyFaultDirective(plan, directive), std::nullopt);
    auto car = std::make_shared<VirtualCar>(plan);
    car->Add(LiveDataUnit());
    return car;
}

struct Step {
    const char* Command;
    const char* Reply; // not checked when null
};

void SayAll(SerialPort& port, std::span<const Step> steps) {
    for (const auto& step : steps) {
        const std::string reply = Say(port, step.Command);
        if (step.Reply) {
            EXPECT_EQ(reply, step.Reply) << step.Command;
        }
    }
}

// The first "81" fails because its header targets 0x33, while the unit the car holds answers at
// 0x10. After ATS0 the 2101 reply is not checked, because its spacing changes.
TEST(VirtualElm, AnswersAsAnElm327Does) {
    VirtualElmPort port(CarWith());
    LineSettings line;
    line.Baud = 38400;
    port.ApplyLineSettings(line);
    // One session, in order: echo until ATE0, headers once ATH1, the bus woken by the first request.
    const Step steps[] = {
        {"ATZ", "ATZ\r\rELM327 v1.5\r\r>"},
        {"ATE0", "ATE0\rOK\r\r>"},
        {"ATI", "ELM327 v1.5\r\r>"},
        {"AT XYZ", "?\r\r>"},
        {"ATH1", "OK\r\r>"},
        {"ATSP5", "OK\r\r>"},
        {"ATSH 80 33 F1", "OK\r\r>"},
        {"81", "BUS INIT: ERROR\r\r>"},
        {"ATSH8010F1", "OK\r\r>"},
        {"81", "BUS INIT: OK\r83 F1 10 C1 EF 8F C3\r\r>"},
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
    SayAll(port, steps);
}

TEST(VirtualElm, KnowsTheCommandsOfAGenuineV15) {
    VirtualElmPort port(CarWith());
    const Step steps[] = {
        {"ATE0", "ATE0\rOK\r\r>"},
        {"ATM0", "OK\r\r>"},
        {"ATM1", "OK\r\r>"},
        // The protocol "ATSP" sets outlives a reset; one "ATTP" tries does not.
        {"ATSP A5", "OK\r\r>"},
        {"ATDPN", "A5\r\r>"},
        {"ATDP", "AUTO, ISO 14230-4 (KWP FAST)\r\r>"},
        {"ATSP3", "OK\r\r>"},
        {"ATDP", "ISO 9141-2\r\r>"},
        {"ATDPN", "3\r\r>"},
        {"ATTP5", "OK\r\r>"},
        {"ATDPN", "5\r\r>"},
        {"ATZ", "\rELM327 v1.5\r\r>"},
        {"ATE0", "ATE0\rOK\r\r>"},
        {"ATDPN", "3\r\r>"},
        {"ATSP5", "OK\r\r>"},
        {"ATD", "OK\r\r>"},
        {"ATDPN", "5\r\r>"},
        {"ATSP0", "OK\r\r>"},
        {"ATDP", "AUTO\r\r>"},
        {"ATDPN", "A0\r\r>"},
        {"ATAL", "OK\r\r>"},
        {"ATNL", "OK\r\r>"},
        {"ATAR", "OK\r\r>"},
        {"ATCS", "T:00 R:00\r\r>"},
        {"ATKW", "1:00 2:00\r\r>"},
        {"ATWM 81 10 F1 3E", "OK\r\r>"},
        {"ATWM 01 02 03 04 05 06 07", "?\r\r>"},
        {"ATSW 00", "OK\r\r>"},
        {"ATSW 0", "?\r\r>"},
        {"ATTP D", "?\r\r>"},
        // A fast initialisation prints no dots, and what it woke the unit with stays to be seen.
        {"ATTP5", "OK\r\r>"},
        {"ATH1", "OK\r\r>"},
        {"ATSH 81 10 F1", "OK\r\r>"},
        {"3E", "BUS INIT: OK\r81 F1 10 7E 00\r\r>"},
        {"ATKW", "1:EF 2:8F\r\r>"},
        {"ATBD", "05 81 10 F1 3E C0 00 00 00 00 00 00 00\r\r>"},
        {"ATPC", "OK\r\r>"},
        {"ATBI", "OK\r\r>"},
        {"3E", "81 F1 10 7E 00\r\r>"},
    };
    // Order matters throughout: ATDPN and ATDP show the protocol that the preceding ATSP, ATTP,
    // ATZ or ATD left in effect.
    SayAll(port, steps);
}

TEST(VirtualElm, TakesLongMessagesOnlyOnceAllowed) {
    VirtualElmPort port(CarWith());
    const Step steps[] = {
        {"ATE0", "ATE0\rOK\r\r>"},
        {"ATH1", "OK\r\r>"},
        {"ATSP5", "OK\r\r>"},
        {"ATSH8010F1", "OK\r\r>"},
        {"81", "BUS INIT: OK\r83 F1 10 C1 EF 8F C3\r\r>"},
        // Seven data bytes at most, and a byte in the checksum's place: the rest of the frame goes unheard.
        {"2101", "A4 F1 10 61 01 00 01 02 03 04 05 <DATA ERROR\r\r>"},
        {"0102030405060708", "?\r\r>"},
        {"ATAL", "OK\r\r>"},
        {"0102030405060708", "83 F1 10 7F 01 11 15\r\r>"},
    };
    SayAll(port, steps);
    // After ATAL, the printed line must be the unit's whole answer frame as spaced upper-case hex.
    // For example, 0x61 becomes "61", preceded by a blank for every byte but the first. The hex
    // buffer holds the blank, two digits and the terminating zero.
    const Bytes whole = LiveDataUnit()->Answer(Bytes{0x21, 0x01}, {});
    std::string line;
    for (const std::uint8_t b : whole) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%s%02X", line.empty() ? "" : " ", b);
        line += hex;
    }
    EXPECT_EQ(Say(port, "2101"), line + "\r\r>");
}

TEST(VirtualElm, ACharacterDuringAReplyStopsIt) {
    VirtualElmPort port(CarWith());
    EXPECT_EQ(Say(port, "ATE0"), "ATE0\rOK\r\r>");
    // The X follows the command's carriage return in the same write, so it arrives while the
    // bus-init reply is going out.
    const std::string request = "81\rX";
    port.Write(reinterpret_cast<const std::uint8_t*>(request.data()), request.size(), 1000);
    // What had gone out before the interruption stays out.
    const Bytes drained = Drain(port);
    const std::string reply(reinterpret_cast<const char*>(drained.data()), drained.size());
    EXPECT_TRUE(reply.ends_with("STOPPED\r\r>")) << reply;
    // The answer frame must not appear, so the stop came before it was sent.
    EXPECT_EQ(reply.find("83 F1"), std::string::npos);
}

TEST(VirtualElm, IgnoresControlCharactersOtherThanTheCarriageReturn) {
    VirtualElmPort port(CarWith());
    // Terminals and scripts end lines with CR LF; the LF comes while the reply goes out, and must not stop
    // it.
    using namespace std::string_literals;
    const std::string steps[][2] = {
        {"ATE0\r\n"s, "ATE0\rOK\r\r>"s},
        {"ATI\r\n"s, "ELM327 v1.5\r\r>"s},
        {"\nAT\0\tI\x1b\r"s, "ELM327 v1.5\r\r>"s},
        {"ATH1\r\n"s, "OK\r\r>"s},
        {"ATSP5\r\n"s, "OK\r\r>"s},
        {"ATSH8010F1\r\n"s, "OK\r\r>"s},
        {"81\r\n"s, "BUS INIT: OK\r83 F1 10 C1 EF 8F C3\r\r>"s},
    };
    for (const auto& [command, reply] : steps)
        EXPECT_EQ(SayRaw(port, command), reply) << command.substr(0, 4);
    // Nothing was left to stop the last reply, nor to come after it.
    EXPECT_TRUE(Drain(port).empty());
}

TEST(VirtualElm, AnotherSpeedIsNoise) {
    VirtualElmPort port(CarWith());
    LineSettings line;
    line.Baud = 9600;
    port.ApplyLineSettings(line);
    // At 9600 the virtual adapter answers nothing, so SayRaw returns empty once its read times
    // out.
    EXPECT_EQ(Say(port, "ATZ"), "");
}

// The virtual ELM327 on a clock of the test's own: every command is written at a time long past, so its reply
// is there at once, and an idle pause costs nothing.
class ElmOnAClock {
public:
    // line_ is declared before elm_, so it is built first and is already alive when elm_ is given
    // a reference to it.
    explicit ElmOnAClock(std::shared_ptr<VirtualCar> car) : elm_(std::move(car), line_) {}

    std::string Say(const std::string& command) {
        const std::string text = command + "\r";
        elm_.Written(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                     VirtualElm::DefaultBaud, at_);
        std::string reply;
        while (reply.find('>') == std::string::npos) {
            std::uint8_t byte = 0;
            // The reply was written at a time long past, so it is already due and this read does
            // not wait for the adapter's timing.
            if (!line_.Read(&byte, 1, 1000, 20).Completed) break;
            reply += static_cast<char>(byte);
        }
        // Past the reply's own time, the longest a unit may keep it waiting.
        at_ += std::chrono::seconds(6);
        return reply;
    }
    // A negative pause moves the clock back, as the four-second case in ElmIdleTest does.
    void Idle(std::chrono::milliseconds pause) { at_ += pause; }

private:
    LineQueue line_;
    VirtualElm elm_;
    // Starting an hour back keeps every write time in the past even after many six-second steps.
    LineQueue::Clock::time_point at_ = LineQueue::Clock::now() - std::chrono::hours(1);
};

struct IdleCase {
    const char* Name;
    std::vector<std::string> Settings;
    std::chrono::milliseconds Pause;
    bool Kept;
};

void PrintTo(const IdleCase& c, std::ostream* os) {
    *os << c.Name;
}

class ElmIdleTest : public testing::TestWithParam<IdleCase> {};

// The adapter's wake-up messages keep the unit's session while no request comes; the time until one is due
// is taken from the pause before the request that ends it.
TEST_P(ElmIdleTest, KeepsTheSessionWhileItSendsWakeups) {
    using namespace std::chrono_literals;
    ElmOnAClock elm(CarWith());
    // ATSH8110F1 addresses unit 0x10, so the first 3E below has to wake the bus.
    for (const char* command : {"ATE0", "ATH1", "ATSP5", "ATSH8110F1"})
        ASSERT_TRUE(elm.Say(command).ends_with("OK\r\r>")) << command;
    for (const auto& setting : GetParam().Settings)
        ASSERT_EQ(elm.Say(setting), "OK\r\r>") << setting;
    ASSERT_EQ(elm.Say("3E"), "BUS INIT: OK\r81 F1 10 7E 00\r\r>");
    // The reply's own time is part of the pause.
    elm.Idle(GetParam().Pause - 6s);
    // A kept session answers without BUS INIT. A lost one gives NO DATA, since nothing wakes the
    // unit again here.
    EXPECT_EQ(elm.Say("3E"), GetParam().Kept ? "81 F1 10 7E 00\r\r>" : "NO DATA\r\r>");
}

INSTANTIATE_TEST_SUITE_P(
    Pauses, ElmIdleTest,
    testing::Values(IdleCase{"DefaultWakeups", {}, std::chrono::seconds(6), true},
                    IdleCase{"DefaultWakeupsForAMinute", {}, std::chrono::minutes(1), true},
                    IdleCase{"NoWakeups", {"ATSW00"}, std::chrono::seconds(6), false},
                    IdleCase{"NoWakeupsButAShortPause", {"ATSW00"}, std::chrono::seconds(4), true},
                    IdleCase{"WakeupsFarApart", {"ATSWFF"}, std::chrono::seconds(6), false},
                    IdleCase{"WakeupsToTheUnit", {"ATWM8110F13E"}, std::chrono::seconds(6), true},
                    IdleCase{"WakeupsToAnotherAddress", {"ATWM8111F13E"}, std::chrono::seconds(6), false}),
    [](const auto& info) { return std::string(info.param.Name); });

// A client that no one here wrote, against `velmotra-cli sim --pty --elm`: what such a client's ELM327
// driver sends when it opens, a request, a pause longer than the unit's session time, another request.
TEST(OutsideElmClient, ConnectsAndKeepsItsSessionThroughAPause) {
    BackgroundProcess server({VELMOTRA_CLI, "sim", "--pty", "--elm"});
    // The server's first output line is what the client opens, so an empty one ends the test
    // before connecting.
    ASSERT_FALSE(server.FirstLine().empty());
    OutsideElmClient client(server.FirstLine());
    ASSERT_TRUE(client.Opened());
    EXPECT_NE(client.Command("ATZ").find("ELM327 v1.5"), std::string::npos);
    for (const char* command : {"ATE0", "ATL0", "ATM0", "ATH1", "ATTP5", "ATSH8110F1"})
        EXPECT_TRUE(client.Command(command).ends_with("OK\r\r>")) << command;
    const std::string answer = "86 F1 10 61 A0 01 00 00 00 89\r\r>";
    EXPECT_EQ(client.Command("21A0"), "BUS INIT: OK\r" + answer);
    // The wait is in real time: it is longer than the session timeout, so only the simulator's
    // wake-ups can keep the session, and the second request comes back without BUS INIT.
    std::this_thread::sleep_for(VirtualCar::SessionTimeout + std::chrono::seconds(1));
    EXPECT_EQ(client.Command("21A0"), answer);
}

// The link over either adapter, against the same car.
class ElmLinkTest : public testing::Test {
protected:
    PortStatus Open(AdapterKind kind, std::shared_ptr<VirtualCar> car) {
        settings_.Adapter = static_cast<int>(kind);
        // The port name is ignored, and both kinds are built around the same car, so any
        // difference in answers comes from the adapter alone.
        link_.SetPortFactory([kind, car](const std::string&) -> std::shared_ptr<SerialPort> {
            if (kind == AdapterKind::Elm327) return std::make_shared<VirtualElmPort>(car);
            return std::make_shared<VirtualPort>(car);
        });
        link_.SetPortOverride("test");
        return link_.OpenPort();
    }
    bool Exchange(std::initializer_list<std::uint8_t> data, std::uint8_t target = 0x10) {
        // EndExchange runs only after a successful Request, whether an answer came or not.
        if (!link_.Request(target, data)) return false;
        const bool answered = link_.AwaitAnswer();
        link_.EndExchange();
        return answered;
    }

    SettingsInEffect settings_;
    RecordingNotifier notifier_;
    // Declared after settings_ and notifier_, so both exist before the link is given references to
    // them.
    TCOMPortFunc link_{settings_, notifier_};
};

TEST_F(ElmLinkTest, BothAdaptersLeaveTheSameAnswerInTheBuffer) {
    settings_.Set(SettingId::ConnectAttempts, 1);
    // The run is repeated without faults and with a "pending 10 2 10" directive, and each adapter
    // gets a fresh car for each run.
    for (const auto& faults : {std::vector<std::string>{}, std::vector<std::string>{"pending 10 2 10"}}) {
        std::array<std::array<std::uint8_t, LinkBufferSize>, 2> answers{};
        for (const AdapterKind kind : {AdapterKind::KLine, AdapterKind::Elm327}) {
            const auto car = CarWith(faults);
            ASSERT_EQ(Open(kind, car), PortStatus::Opened) << link_.AdapterNote();
            // Unit 0x10 starts, 0x33 does not, and 0x10 is started again after the failure, so the
            // failed attempt must not spoil the session.
            ASSERT_EQ(link_.StartCommunication(0x10), 1);
            EXPECT_EQ(link_.StartCommunication(0x33), 0);
            ASSERT_EQ(link_.StartCommunication(0x10), 1);
            ASSERT_TRUE(Exchange({0x21, 0x01}));
            // answers is indexed by the kind's value, so these two kinds must map to 0 and 1
            // within the two-entry array.
            answers[static_cast<std::size_t>(kind)] = link_.ResponseBuffer;
            link_.ClosePort();
        }
        EXPECT_EQ(answers[0], answers[1]);
        EXPECT_EQ(answers[1][3], 0x61);
    }
    // No message reached the user in either run, not even for the failed start at 0x33.
    EXPECT_TRUE(notifier_.Messages().empty());
}

TEST_F(ElmLinkTest, TheUserIsToldWhatTheAdapterSaid) {
    settings_.Set(SettingId::ConnectAttempts, 1);
    ASSERT_EQ(Open(AdapterKind::Elm327, CarWith()), PortStatus::Opened);
    EXPECT_EQ(link_.StartCommunication(0x33), 0);
    EXPECT_TRUE(link_.EchoOk());
    EXPECT_NE(link_.AdapterNote().find("BUS INIT: ERROR"), std::string::npos);
    ASSERT_EQ(link_.StartCommunication(0x10), 1);
    // A successful start clears the note the failed one left.
    EXPECT_EQ(link_.AdapterNote(), "");
    EXPECT_TRUE(Exchange({0x21, 0x99}));
    // The unit's reply to 21 99 is a negative response, and the exchange still counts as answered.
    EXPECT_EQ(link_.ResponseBuffer[3], SidNegative);
    EXPECT_FALSE(Exchange({0x21, 0x01}, 0x33));
    EXPECT_NE(link_.AdapterNote().find("NO DATA"), std::string::npos);
    // The status text shown to the user carries the adapter's words too.
    EXPECT_NE(PortStatusWithReason(link_).find("NO DATA"), std::string::npos);
}

TEST_F(ElmLinkTest, AnAdapterThatIsNoElm327IsRefusedAtOpening) {
    ASSERT_EQ(Open(AdapterKind::Elm327, CarWith({"no-adapter"})), PortStatus::AdapterFailed);
    EXPECT_NE(link_.AdapterNote().find("ATZ"), std::string::npos);
    EXPECT_FALSE(link_.PortOpen());

    // The virtual ELM327 answers only at its own speed, so opening at 9600 fails and the note
    // names that speed.
    settings_.ElmBaud = 9600;
    ASSERT_EQ(Open(AdapterKind::Elm327, CarWith()), PortStatus::AdapterFailed);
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
    // Bytes up to each carriage return are collected, and each completed line is answered at once.
    // Bytes after the last CR stay in typed_ for the next write. There is no echo, and the write
    // always reports Done.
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
        PortStatus Status;
        const char* NoteHas;
    };
    // A case whose refusal still opens has an empty NoteHas, and find("") matches at position 0,
    // so only the status is really checked there.
    const Case cases[] = {
        {"ATSP5", PortStatus::AdapterFailed, "ATSP5"},
        {"ATH1", PortStatus::AdapterFailed, "ATH1"},
        {"ATKW0", PortStatus::Opened, ""}, // only less robust without it
        {"ATAL", PortStatus::Opened, ""},  // long answers are lost, short ones still come
        {"ATZ", PortStatus::AdapterFailed, "не как ELM327"},
    };
    for (const auto& c : cases) {
        settings_.Adapter = static_cast<int>(AdapterKind::Elm327);
        // The factory captures the current case by reference, and the port is closed before the
        // loop moves to the next case.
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

// An adapter whose every setting is accepted, that wakes unit 0x10 and answers 21 01 as the test says.
std::function<std::shared_ptr<SerialPort>(const std::string&)>
AdapterAnswering(std::function<std::string()> answer, std::vector<std::string>* commands = nullptr) {
    return [answer, commands](const std::string&) {
        return std::make_shared<TextPort>([answer, commands](const std::string& command) -> std::string {
            if (commands) commands->push_back(command);
            if (command == "ATZ") return "\r\rELM327 v1.5\r\r>";
            // The bus-init frame comes without blanks, as after ATS0, and the link must parse it
            // that way.
            if (command == "81") return "BUS INIT: OK\r83F110C1EF8FC3\r\r>";
            if (command == "2101") return answer();
            return "OK\r\r>";
        });
    };
}

struct BrokenCase {
    const char* Name;
    const char* Reply;
    // In the adapter note; the request is answered when this is empty.
    const char* NoteHas;
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.Name;
}

class ElmBrokenReplyTest : public ElmLinkTest, public testing::WithParamInterface<BrokenCase> {};

// Replies of real adapters, clones among them: only whole frames of the unit asked are an answer, and what
// the adapter said instead is kept for the user.
TEST_P(ElmBrokenReplyTest, IsNoAnswer) {
    const auto& c = GetParam();
    settings_.Adapter = static_cast<int>(AdapterKind::Elm327);
    settings_.Set(SettingId::ConnectAttempts, 1);
    link_.SetPortFactory(AdapterAnswering([&c] { return std::string(c.Reply); }));
    link_.SetPortOverride("test");
    ASSERT_EQ(link_.OpenPort(), PortStatus::Opened) << link_.AdapterNote();
    ASSERT_EQ(link_.StartCommunication(0x10), 1);
    // An empty NoteHas means the reply is a valid answer.
    const bool answered = *c.NoteHas == 0;
    EXPECT_EQ(Exchange({0x21, 0x01}), answered);
    // The echo check must hold even when the reply is broken.
    EXPECT_TRUE(link_.EchoOk());
    if (answered) {
        EXPECT_EQ(link_.AdapterNote(), "");
        EXPECT_EQ(link_.ResponseBuffer[3], 0x61);
    } else {
        EXPECT_NE(link_.AdapterNote().find(c.NoteHas), std::string::npos) << link_.AdapterNote();
    }
    link_.ClosePort();
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ElmBrokenReplyTest,
    testing::Values(BrokenCase{"Whole", "83F110610100E6\r\r>", ""},
                    BrokenCase{"PendingThenAnswer", "83F1107F21789C\r83F110610100E6\r\r>", ""},
                    BrokenCase{"PendingThenNoData", "83F1107F21789C\rNO DATA\r\r>", "NO DATA"},
                    BrokenCase{"PartThenBufferFull", "80F1104A610100000000000000\rBUFFER FULL\r\r>",
                               "BUFFER FULL"},
                    BrokenCase{"PartThenStopped", "83F11061\rSTOPPED\r\r>", "STOPPED"},
                    BrokenCase{"ChecksumWrong", "83F110610100E7\r\r>", "не сходится"},
                    BrokenCase{"ChecksumMarkedWithoutBlank", "83F110610100E7<DATA ERROR\r\r>", "<DATA ERROR"},
                    BrokenCase{"ReceiveError", "83F110610100E6 <RX ERROR\r\r>", "<RX ERROR"},
                    BrokenCase{"AnotherUnit", "83F111610100E7\r\r>", "не сходится"},
                    BrokenCase{"CutShort", "83F1106101\r\r>", "не сходится"},
                    BrokenCase{"LowPower", "LP ALERT\r\r>", "LP ALERT"},
                    BrokenCase{"BusInitReason", "BUS INIT: ...UNABLE TO CONNECT\r\r>", "UNABLE TO CONNECT"},
                    BrokenCase{"ResetHeadersOff", "\r\rELM327 v1.5\r\r61 01 00\r\r>", "перезапустился"},
                    BrokenCase{"LowVoltageReset", "\r\rLV RESET\r\r>", "LV RESET"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ElmLinkTest, AnAdapterThatRestartedIsSetUpAgainBeforeTheNextRequest) {
    settings_.Adapter = static_cast<int>(AdapterKind::Elm327);
    settings_.Set(SettingId::ConnectAttempts, 1);
    std::vector<std::string> commands;
    int requests = 0;
    link_.SetPortFactory(AdapterAnswering(
        [&requests] { return ++requests == 1 ? "\r\rLV RESET\r\r>" : "83F110610100E6\r\r>"; }, &commands));
    link_.SetPortOverride("test");
    ASSERT_EQ(link_.OpenPort(), PortStatus::Opened);
    ASSERT_EQ(link_.StartCommunication(0x10), 1);
    EXPECT_FALSE(Exchange({0x21, 0x01}));
    // Clearing here keeps only what the second exchange sends.
    commands.clear();
    EXPECT_TRUE(Exchange({0x21, 0x01}));
    EXPECT_EQ(link_.AdapterNote(), "");
    // The restart makes the link repeat its full setup, from ATZ through the header for unit 0x10,
    // before resending the request.
    EXPECT_EQ(commands,
              (std::vector<std::string>{"ATZ", "ATE0", "ATL0", "ATS0", "ATH1", "ATAL", "ATAT1", "ATKW0",
                                        "ATSW00", "ATSP5", "ATST32", "ATSH8010F1", "2101"}));
    link_.ClosePort();
}

} // namespace
} // namespace velmotra::test
