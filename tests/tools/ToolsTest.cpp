/*
 * Tests the research and address-scan tools: which typed addresses, requests and step bytes are
 * accepted or refused, and what each tool sends, shows and reports when it runs on a link thread
 * against a virtual car built from car-file text. The fixture serves every port the link opens
 * from one VirtualCar. A CarJournal records what each address received, so the tests compare the
 * pane's lines, the journal and the notifier's messages. Several tests run more than one tool on
 * the same pane, so its lines from the runs follow one another.
 */
#include "tools/ResearchScreen.h"

#include "tools/Research.h"
#include "tools/ScanAddr.h"
#include "tools/ToolInput.h"

#include "link/TCOMPortFunc.h"
#include "sim/CarFile.h"
#include "sim/VirtualPort.h"
#include "support/CarJournal.h"
#include "support/CarText.h"
#include "support/PullablePort.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

namespace velmotra::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The explanation the tests expect for a refused address.
const char* const AddressMessage =
    " Введите адрес устройства:\n - адрес не должен быть нулевым\n - адрес должен иметь вид 'XX'";

struct RequestCase {
    const char* Typed;
    Bytes Sent;
};

// Lets gtest name a failing case by its typed text.
void PrintTo(const RequestCase& c, std::ostream* os) {
    *os << c.Typed;
}

class ResearchRequestTest : public testing::TestWithParam<RequestCase> {};

// As many bytes are sent as the text has pairs of characters, blanks included.
TEST_P(ResearchRequestTest, SendsOneByteForEachTwoCharacters) {
    RecordingNotifier notifier;
    const auto parsed = ParseResearchRequest(GetParam().Typed, "", notifier);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->Data, GetParam().Sent);
}

// The eight characters of "21 01 05" make four bytes. Lower-case hex is accepted, as "3e" shows.
INSTANTIATE_TEST_SUITE_P(Forms, ResearchRequestTest,
                         testing::Values(RequestCase{"2101", {0x21, 0x01}},
                                         RequestCase{"21 01", {0x21, 0x01}},
                                         RequestCase{"21 01 05", {0x21, 0x01, 0x05, 0x00}},
                                         RequestCase{"3e", {0x3E}}));

TEST(ToolInput, RefusedInputIsExplained) {
    RecordingNotifier notifier;
    // Each of the five refused addresses adds one message. The accepted "c0" adds none, so the
    // count is exactly 5.
    for (const char* address : {"1", "00", "G1", "100", ""})
        EXPECT_FALSE(ParseUnitAddress(address, notifier)) << address;
    EXPECT_EQ(ParseUnitAddress("c0", notifier), 0xC0);
    ASSERT_EQ(notifier.Messages().size(), 5u);
    EXPECT_EQ(notifier.Messages()[0].Title, "ОШИБКА");
    EXPECT_EQ(notifier.Messages()[0].Text, AddressMessage);

    // 58 characters make 29 bytes, one more than the 28-byte request accepted further down.
    const std::string tooLong(29 * 2, 'A');
    EXPECT_FALSE(ParseResearchRequest(tooLong, "", notifier));
    EXPECT_FALSE(ParseResearchRequest("", "", notifier));
    // With the two-byte request "2101", step 2 is accepted and 3 is refused, as are 0, -1, 29 and
    // a non-number. With a 28-byte request, step 28 is accepted.
    for (const char* step : {"0", "-1", "3", "29", "x"})
        EXPECT_FALSE(ParseResearchRequest("2101", step, notifier)) << step;
    EXPECT_EQ(ParseResearchRequest("2101", "2", notifier)->StepByte, 2);
    EXPECT_EQ(ParseResearchRequest(std::string(28 * 2, 'A'), "28", notifier)->StepByte, 28);
    // Five address messages plus seven refused requests (one too long, one empty, five bad steps)
    // make 12. The accepted calls add none.
    EXPECT_EQ(notifier.Messages().size(), 12u);
}

TEST(ToolInput, AddressesAsThePaneShowsThem) {
    // Addresses below 0x10 are shown without a leading zero.
    EXPECT_EQ(AddressText(0x0A), "A");
    EXPECT_EQ(AddressText(0x10), "10");
    EXPECT_EQ(AddressText(0xFF), "FF");
}

// The tools against a car file on the virtual car, one attempt per address.
class ToolsTest : public testing::Test {
protected:
    void Car(const std::string& text) {
        auto parsed = ParseCarFile(text);
        ASSERT_TRUE(parsed.Car) << DescribeErrors(parsed.Errors);
        car_ = parsed.Car;
        journal_ = std::make_unique<CarJournal>(*car_);
        settings_.Set(SettingId::ConnectAttempts, 1);
        settings_.Set(SettingId::RequestInterval, 100);
        // Each port the link opens is a new VirtualPort on the same car, so the journal sees every
        // run.
        link_.SetPortFactory([this](const std::string&) { return std::make_shared<VirtualPort>(car_); });
        link_.SetPortOverride("sim");
    }
    // Start followed by Join runs a tool to its end on its own thread before the test checks
    // anything.
    void Run(LinkThread& thread) {
        thread.Start();
        thread.Join();
    }

    SettingsInEffect settings_;
    RecordingNotifier notifier_;
    ResearchScreen view_;
    std::shared_ptr<VirtualCar> car_;
    std::unique_ptr<CarJournal> journal_;
    TCOMPortFunc link_{settings_, notifier_};
};

TEST_F(ToolsTest, OneRequestWithInitialisation) {
    Car(CarText().Entry(0x10, {0x21, 0x01}, {0x61, 0x01, 0x42}).Text());
    Research research(link_, view_, {.Address = "10", .Init = true, .Request = "21 01"});
    Run(research);
    // The second byte of each frame is the unit and the last is the low byte of the sum of the
    // others. For the request, 0x82 + 0x10 + 0xf1 + 0x21 + 0x01 = 0x1a5, giving a5; the answer's
    // sum ends in 0x28. The first byte is 0x80 plus the data length in both frames.
    EXPECT_EQ(view_.Lines(),
              (std::vector<std::string>{"Запрос : 82 10 f1 21 01 a5 ", "Ответ   : 83 f1 10 61 01 42 28 ",
                                        "Процесс закончен"}));
    // Initialisation sends 0x81 before the request and 0x82 after it, and the port is closed at
    // the end.
    EXPECT_EQ(journal_->To(0x10), (std::vector<Bytes>{{0x81}, {0x21, 0x01}, {0x82}}));
    EXPECT_FALSE(link_.PortOpen());
}

TEST_F(ToolsTest, RejectedArgumentsAndSilence) {
    Car(CarText()
            .Entry(0x10, {0x21, 0x01}, {0x7F, 0x21, 0x12})
            .Entry(0x10, {0x21, 0x02}, {0x7F, 0x21, 0x31})
            .Text());
    Research rejected(link_, view_, {.Address = "10", .Init = true, .Request = "2101"});
    Run(rejected);
    Research other(link_, view_, {.Address = "10", .Init = true, .Request = "2102"});
    Run(other);
    Research silent(link_, view_, {.Address = "33", .Request = "2101"});
    Run(silent);
    // The shared pane gathers all three runs. The 0x12 refusal shows the request and a message,
    // the 0x31 refusal shows only the closing line, and the address no unit answers shows that no
    // answer came.
    EXPECT_EQ(view_.Lines(),
              (std::vector<std::string>{"Запрос : 82 10 f1 21 01 a5 ", "Неверные аргументы сообщения",
                                        "Процесс закончен", "Процесс закончен",
                                        "Нет ответа (неправильная команда)", "Процесс закончен"}));
}

TEST_F(ToolsTest, SteppingAByteRunsItUpToFE) {
    Car(CarText().Entry(0x10, {0x21, 0xFE}, {0x61, 0xFE}).Text());
    Research research(link_, view_, {.Address = "10", .Init = true, .Request = "21 F9", .StepByte = "2"});
    Run(research);
    // Stepping byte 2 from F9 sends one request for each value up to FE, six in all, between one
    // 0x81 and one 0x82. Only the FE request has an answer in the car, and only that exchange
    // reaches the pane.
    std::vector<Bytes> expected{{0x81}};
    for (int b = 0xF9; b <= 0xFE; ++b)
        expected.push_back({0x21, static_cast<std::uint8_t>(b)});
    expected.push_back({0x82});
    EXPECT_EQ(journal_->To(0x10), expected) << "FF itself is never sent";
    EXPECT_EQ(view_.StepValues(), (std::vector<std::uint8_t>{0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE}))
        << "the pane is told each value before it is sent";
    EXPECT_EQ(view_.Lines(), (std::vector<std::string>{"Запрос : 82 10 f1 21 fe a2 ",
                                                       "Ответ   : 82 f1 10 61 fe e2 ", "Процесс закончен"}));
}

TEST_F(ToolsTest, ALoopEndsAfterItsCountAndARefusedAddressOpensNothing) {
    Car(CarText().Entry(0x10, {0x3E}, {0x7E}).Text());
    Research loop(link_, view_,
                  {.Address = "10", .Init = true, .Request = "3E", .Loop = true, .MaxExchanges = 3});
    Run(loop);
    // MaxExchanges 3 gives three requests, plus the start and stop messages around them.
    EXPECT_EQ(journal_->To(0x10).size(), 1u + 3u + 1u);
    Research refused(link_, view_, {.Address = "0", .Request = "3E"});
    Run(refused);
    EXPECT_TRUE(refused.InputRefused);
    EXPECT_EQ(notifier_.Messages().back().Text, AddressMessage);
    // The refused address adds no frame to the journal.
    EXPECT_EQ(journal_->To(0x10).size(), 5u);
}

TEST_F(ToolsTest, ARequestAfterARefusedStartWaitsForItsOwnAnswer) {
    // The unit refuses StartCommunication, so it stays out of session and the request goes unanswered: the
    // refusal's answer, still in the buffer, must not be read as the request's.
    Car(CarText().Entry(0x10, {0x81}, {0x7F, 0x81, 0x10}).Entry(0x10, {0x21, 0x01}, {0x61, 0x01}).Text());
    Research research(link_, view_, {.Address = "10", .Init = true, .Request = "21 01"});
    Run(research);
    EXPECT_TRUE(research.StartFailed);
    EXPECT_EQ(view_.Lines(),
              (std::vector<std::string>{"Нет ответа (неправильная команда)", "Процесс закончен"}));
    // The request is still sent after the refused start; it is the last frame the unit received.
    EXPECT_EQ(journal_->To(0x10).back(), (Bytes{0x21, 0x01}));
}

// Pulls the adapter once the second answer is on the pane.
class PullingView : public ResearchScreen {
public:
    // Set by the port factory in the test, so the view pulls the very port the link is using.
    std::shared_ptr<PullablePort> Port;
    void AddLine(const std::string& text) override {
        ResearchScreen::AddLine(text);
        // Only lines that begin with the answer label are counted. The second such line pulls the
        // adapter, so the third exchange meets a dead port.
        if (text.starts_with("Ответ") && ++answers_ == 2) Port->Pulled = true;
    }

private:
    int answers_ = 0;
};

TEST_F(ToolsTest, ARepeatedRequestEndsOnceTheAdapterIsPulledOut) {
    Car(CarText().Entry(0x10, {0x3E}, {0x7E}).Text());
    PullingView view;
    link_.SetPortFactory(
        [&](const std::string&) { return view.Port = std::make_shared<PullablePort>(car_); });
    Research loop(link_, view, {.Address = "10", .Init = true, .Request = "3E", .Loop = true});
    Run(loop); // never returns if the loop goes on against the dead port
    // Exactly two error boxes appear and the loop stops at its third exchange. The pane still gets
    // its closing line, and the port is closed.
    EXPECT_EQ(notifier_.Titles(), (std::vector<std::string>{"ОШИБКА (011)", "ОШИБКА (021)"}));
    EXPECT_EQ(loop.Exchanges, 3);
    EXPECT_EQ(view.Lines().back(), "Процесс закончен");
    EXPECT_FALSE(link_.PortOpen());
}

TEST_F(ToolsTest, ScanFromFFTriesOnlyFF) {
    Car(CarText().Ident(0xFF, 0x80, "x").Text());
    ScanAddr scan(link_, view_, "FF");
    Run(scan);
    // Starting at FF scans a single address: one progress step out of one, and one found unit.
    EXPECT_EQ(view_.Lines(),
              (std::vector<std::string>{"", "Сканирование адресного пространства",
                                        "(сканирование ВСЕХ адресов занимает около 30 мин)", "",
                                        "Сканируется адрес: FF", "Обнаружено устройство по адресу: FF", "",
                                        "Сканирование адресного пространства завершено"}));
    EXPECT_EQ(scan.Found(), std::vector<std::string>{"FF"});
    EXPECT_EQ(view_.Progress(), std::make_pair(1, 1));
}

TEST_F(ToolsTest, AUnitAtTwoAddressesIsListedTwice) {
    Car(CarText().Ident(0xFD, 0x80, "x").Ident(0xFF, 0x80, "x").Text());
    ScanAddr scan(link_, view_, "FD");
    Run(scan);
    // Starting at FD tries FD, FE and FF. The car answers at two of them, and each is listed and
    // counted.
    EXPECT_EQ(scan.Found(), (std::vector<std::string>{"FD", "FF"}));
    const auto lines = view_.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const auto& l) { return l.starts_with("Обнаружено устройство по адресу: "); }),
              2);
    EXPECT_EQ(journal_->To(0xFD).back(), Bytes{0x82}) << "each found unit is told to stop";
}

TEST_F(ToolsTest, ScanEndsWithoutAnAdapter) {
    // With the car file's @no-adapter line, the scan reports AdapterSilent. It stops after
    // announcing its first address, with no found or finished lines, and leaves the port closed.
    Car("@no-adapter\n" + CarText().Ident(0xFE, 0x80, "x").Text());
    ScanAddr scan(link_, view_, "FE");
    Run(scan);
    EXPECT_TRUE(scan.AdapterSilent);
    EXPECT_EQ(view_.Lines().back(), "Сканируется адрес: FE");
    EXPECT_FALSE(link_.PortOpen());
}

} // namespace
} // namespace velmotra::test
