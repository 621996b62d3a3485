/*
 * Feeds detection's answer handling, AcceptStep followed by DecodeDetectionAnswer, with answers
 * placed straight into a TCOMPortFunc's buffers. It then checks which DetectionScreen lines and
 * status texts they leave. A parameterised table covers each identification rule by address and
 * option. A separate test walks the climate codes on one screen, so a line that a later answer
 * leaves unchanged can be seen. Further tests cover negative and pending answers on the second
 * status panel, and a positive start answer.
 */
#include "shell/DetectionScreen.h"

#include "shell/DetectionDecoder.h"

#include "link/TCOMPortFunc.h"
#include "link/TErrorECU.h"
#include "link/TraceLog.h"
#include "sim/VirtualUnit.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

namespace velmotra::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Text(std::string_view text) {
    return Bytes(text.begin(), text.end());
}
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}
// Resizes head to size, padding it with fill or cutting it short.
Bytes Filled(Bytes head, std::size_t size, std::uint8_t fill = ' ') {
    head.resize(size, fill);
    return head;
}

struct DecodeCase {
    const char* Name;
    std::uint8_t Address;
    Bytes Data; // the answer's data, service id first
    std::vector<std::pair<DetectionLine, std::string>> Lines;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.Name;
}

class DetectionDecoderTest : public testing::TestWithParam<DecodeCase> {
protected:
    // Puts the request and the unit's answer into the link's buffers as the worker leaves them.
    void Answer(std::uint8_t address, const Bytes& data, std::uint8_t requestSid = 0x1A) {
        // Only the request's address at [1] and its service at [3] are set; the rest stays zero.
        link_.FrameBuffer.fill(0);
        link_.FrameBuffer[1] = address;
        link_.FrameBuffer[3] = requestSid;
        link_.FrameLength = 6;
        // Cleared first so that nothing from an earlier answer lies behind the new frame.
        link_.ResponseBuffer.fill(0);
        const Bytes frame = AnswerFrame(address, data);
        std::copy(frame.begin(), frame.end(), link_.ResponseBuffer.begin());
        Decode(address);
    }
    // Detection's accept step and its decoding, as its session hands the answer over.
    void Decode(std::uint8_t address) {
        // A fresh AcceptStep is built for each answer, with detection's rules and its remarks sent
        // to status panel 1, where the negative answers below are read.
        AcceptStep step(link_, errors_, log_, DetectionRules(), RemarksOn(view_, 1));
        DecodeDetectionAnswer(step.Accept(), address, view_);
    }

    SettingsInEffect settings_;
    RecordingNotifier notifier_;
    // Declared after settings_ and notifier_, which it takes by reference, because members are
    // built in declaration order.
    TCOMPortFunc link_{settings_, notifier_};
    DetectionScreen view_;
    TraceLog log_;
    TErrorECU errors_;
};

TEST_P(DetectionDecoderTest, FillsTheLines) {
    Answer(GetParam().Address, GetParam().Data);
    for (const auto& [line, text] : GetParam().Lines)
        EXPECT_EQ(view_.Line(line), text) << int(line);
}

const Bytes AirbagHead{0x61, 0x80, 0x11, 0x83, 0x82, 0x40, 0x10};
const Bytes AirbagPriora{0x61, 0x80, 0x21, 0x70, 0x38, 0x24, 0x01};

// Pads the head with zeros to 24 bytes, so the channel count always sits at index 24 of the data.
Bytes Airbag(const Bytes& head, std::uint8_t channels) {
    Bytes data = Filled(head, 24, 0);
    data.push_back(channels);
    return data;
}

// Each case checks only the lines it names. The body ids show that the address picks the rule: at
// 0xC0 ten characters are cut to seven, at 0x41 the id is read after 21 bytes, and the same answer
// from 0xA1 fills nothing. A zero ends the firmware text, and the engine type follows from the
// firmware. An airbag unit with two channels matches no type, and its detail loses the dashes.
INSTANTIATE_TEST_SUITE_P(
    Rules, DetectionDecoderTest,
    testing::Values(
        DecodeCase{
            "Model", 0x10, Join({{0x5A, 0x90}, Text("XTA21703")}), {{DetectionLine::Model, "XTA21703"}}},
        DecodeCase{
            "SerialAt0x11", 0x11, Join({{0x5A, 0x91}, Text("123")}), {{DetectionLine::EngineSerial, "123"}}},
        DecodeCase{
            "CarInCyrillic", 0x10, Join({{0x5A, 0x97}, {0xC2, 0xC0, 0xC7}}), {{DetectionLine::Car, "ВАЗ"}}},
        DecodeCase{
            "Firmware",
            0x10,
            Join({{0x5A, 0x9A}, Text("I274D"), {0}, Text("tail")}),
            {{DetectionLine::Firmware, "I274D"}, {DetectionLine::EngineType, "Январь 7.2 EURO3 (Ителма)"}}},
        DecodeCase{"ImmobilizerArmed",
                   0x10,
                   {0x61, 0xA0, 0, 0, 0x7F},
                   {{DetectionLine::ImmobilizerState, "Активирован"}}},
        DecodeCase{"ImmobilizerOff",
                   0x11,
                   {0x61, 0xA0, 0, 0, 0x80},
                   {{DetectionLine::ImmobilizerState, "Не активирован"}}},
        DecodeCase{"BodyIdAtC0",
                   0xC0,
                   Join({{0x5A, 0x80}, Text("ABCDEFGHIJ")}),
                   {{DetectionLine::BodyId, "ABCDEFG"}}},
        DecodeCase{
            "BodyIdAtA0", 0xA0, Join({{0x5A, 0x80}, Text("1234567")}), {{DetectionLine::BodyId, "1234567"}}},
        DecodeCase{"BodyIdPriora",
                   0x41,
                   Join({Filled({0x5A, 0x80}, 21, 'x'), Text("2170-6512010-00Z")}),
                   {{DetectionLine::BodyId, "2170-6512010-00Z"}}},
        DecodeCase{"Abs",
                   0x22,
                   Join({{0x5A, 0x80}, Text("1234567890123"), Text("ABS8.0")}),
                   {{DetectionLine::AbsDetail, "1234567890123"}, {DetectionLine::AbsType, "ABS8.0"}}},
        DecodeCase{"AbsOtherOption", 0x22, {0x5A, 0x81, 'Q'}, {{DetectionLine::AbsType, "Тип неизвестен"}}},
        DecodeCase{"EmurKaluga",
                   0x30,
                   Join({Filled({0x5A, 0x80}, 19, 'x'), Text("11180-3450010-02")}),
                   {{DetectionLine::SteeringDetail, "11180-3450010-02"},
                    {DetectionLine::SteeringType, "ЭМУР (Калуга)"}}},
        DecodeCase{"EmurByte33",
                   0x60,
                   Join({Filled({0x5A, 0x80}, 19, 'x'), Text("11180-345001001x")}),
                   {{DetectionLine::SteeringType, "ЭУРУ (Калуга)"}}},
        DecodeCase{"EmurUnknown",
                   0x30,
                   Join({Filled({0x5A, 0x80}, 19, 'x'), Text("11180-34500100xx")}),
                   {{DetectionLine::SteeringType, "Тип неизвестен"}}},
        DecodeCase{"EmurLocalData",
                   0x30,
                   Join({{0x61, 0x80}, Text("1118-3450010-000")}),
                   {{DetectionLine::SteeringDetail, "1118-3450010-000"},
                    {DetectionLine::SteeringType, "ЭУРУ (Махачкала/ДААЗ)"}}},
        DecodeCase{"Mando",
                   0x04,
                   Join({{0x61, 0x80}, Text("MANDO-EPS-000004")}),
                   {{DetectionLine::SteeringDetail, "MANDO-EPS-000004"},
                    {DetectionLine::SteeringType, "ЭМУР MANDO (Корея)"}}},
        DecodeCase{"NotMando",
                   0x04,
                   Join({{0x61, 0x80}, Text("MANDO-EPS-000005")}),
                   {{DetectionLine::SteeringType, "Тип неизвестен"}}},
        DecodeCase{"AirbagKalinaOne",
                   0x2C,
                   Airbag(AirbagHead, 1),
                   {{DetectionLine::AirbagDetail, "1118-3824010-01"},
                    {DetectionLine::AirbagType, "1 канал (1 ПБ)"}}},
        DecodeCase{"AirbagKalinaFour",
                   0x2C,
                   Airbag(AirbagHead, 4),
                   {{DetectionLine::AirbagDetail, "1118-3824010-11"},
                    {DetectionLine::AirbagType, "4 канала (2 ПБ)"}}},
        DecodeCase{"AirbagPrioraOne",
                   0x2C,
                   Airbag(AirbagPriora, 1),
                   {{DetectionLine::AirbagDetail, "2170-3824010-01"}}},
        DecodeCase{"AirbagPrioraFour",
                   0x2C,
                   Airbag(AirbagPriora, 4),
                   {{DetectionLine::AirbagDetail, "2170-3824010-11"}}},
        DecodeCase{
            "AirbagUnknown",
            0x2C,
            Airbag(AirbagPriora, 2),
            {{DetectionLine::AirbagDetail, "2170382401"}, {DetectionLine::AirbagType, "Тип неизвестен"}}},
        DecodeCase{"AnswerFromAnotherAddressIsNotDecoded",
                   0xA1,
                   Join({{0x5A, 0x80}, Text("1234567")}),
                   {{DetectionLine::BodyId, ""}}}),
    [](const auto& info) { return std::string(info.param.Name); });

struct ClimateCase {
    std::uint8_t Code;
    const char* Type;
    const char* Detail;
};

// The fifth data byte is the climate code; each known code sets both lines from the table.
TEST_F(DetectionDecoderTest, ClimateTable) {
    const ClimateCase cases[] = {
        {0x11, "Климат", "21102-8121020"},           {0x15, "Климат", "21102-8121020"},
        {0x1F, "Климат", "21103-8121020"},           {0x65, "Климат", "2110-8121020"},
        {0xB5, "Климат Panasonic", "11186-8121020"}, {0x4E, "Отопитель", "2170-8128020"},
        {0x6C, "Отопитель", "2110-8128020"},         {0x76, "Отопитель", "2111-8128020"},
        {0x78, "Отопитель", "21703-8128020"},        {0xEE, "Отопитель", "2123-8128020"},
    };
    for (const auto& c : cases) {
        // Each code goes through a full Answer, so both lines are rewritten every round.
        Answer(0xB1, {0x5A, 0x80, 0, 0, c.Code});
        EXPECT_EQ(view_.Line(DetectionLine::ClimateType), c.Type) << int(c.Code);
        EXPECT_EQ(view_.Line(DetectionLine::ClimateDetail), c.Detail) << int(c.Code);
    }
    // Code 0 reads the lines from the text instead. The detail is the text's first 17 characters,
    // and the character at data index 19 (the text starts at index 10), here '1', gives Климат.
    const Bytes byCode0 = Join({{0x5A, 0x80, 0, 0, 0x00, 1, 2, 3, 4, 5}, Text("ABCDEFGHI1KLMNOPQRS")});
    Answer(0xB1, byCode0);
    EXPECT_EQ(view_.Line(DetectionLine::ClimateType), "Климат");
    EXPECT_EQ(view_.Line(DetectionLine::ClimateDetail), "ABCDEFGHI1KLMNOPQ");
    Bytes heater = byCode0;
    // Setting index 19 to '0' makes the same answer a heater.
    heater[19] = '0';
    Answer(0xB1, heater);
    EXPECT_EQ(view_.Line(DetectionLine::ClimateType), "Отопитель");
    // An unknown code sets only the type; the detail keeps what the heater answer left.
    Answer(0xB1, {0x5A, 0x80, 0, 0, 0x42});
    EXPECT_EQ(view_.Line(DetectionLine::ClimateType), "Тип неизвестен");
    EXPECT_EQ(view_.Line(DetectionLine::ClimateDetail), "ABCDEFGHI0KLMNOPQ") << "the detail stays";
}

TEST_F(DetectionDecoderTest, NegativeAnswersAndPendingFramesReachTheSecondPanel) {
    // A plain negative answer: 0x12 is shown with its text on panel 1.
    Answer(0x10, {0x7F, 0x1A, 0x12});
    EXPECT_EQ(view_.Status(1), "ERROR 12: subFunctionNotSupported-invalidFormat");

    // A pending frame left ahead of the answer is a negative answer: its text is shown, the answer behind it
    // is not taken.
    const Bytes pending{0x83, 0xF1, 0x10, 0x7F, 0x1A, 0x78, 0x1D};
    const Bytes answer{0x83, 0xF1, 0x10, 0x5A, 0x90, 'Z', 0x7F};
    link_.ResponseBuffer.fill(0);
    std::copy(pending.begin(), pending.end(), link_.ResponseBuffer.begin());
    // The answer sits seven bytes in, right behind the seven-byte pending frame.
    std::copy(answer.begin(), answer.end(), link_.ResponseBuffer.begin() + 7);
    const std::string before = view_.Line(DetectionLine::Model);
    Decode(0x10);
    EXPECT_EQ(view_.Status(1), "ERROR 78: reqCorrectlyRcvd-RspPending");
    // Makes sure the next check could fail, meaning the Model line does not already read Z.
    EXPECT_NE(before, "Z");
    EXPECT_EQ(view_.Line(DetectionLine::Model), before);
}

TEST_F(DetectionDecoderTest, APositiveStartAnswerEstablishesCommunication) {
    link_.CommEstablished = 0;
    // Request service 0x81 with a positive start answer sets CommEstablished through the same
    // accept step.
    Answer(0x10, {0xC1, 0xEF, 0x8F}, 0x81);
    EXPECT_EQ(link_.CommEstablished, 1);
}

} // namespace
} // namespace velmotra::test
