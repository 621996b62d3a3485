/*
 * Checks how AcceptStep judges what the link left in its response buffer after one request. The
 * checks cover the verdict, the answer's data, which response-code texts reach the remark
 * callback, whether the exchange was traced, and whether CommEstablished was set. Accept fakes one
 * fixed request and a received buffer, optionally cutting bytes off its end. The step under test
 * accepts two source addresses and traces like the engine unit.
 */
#include "link/AcceptStep.h"
#include "core/UnitTable.h"

#include "link/TCOMPortFunc.h"
#include "link/TErrorECU.h"
#include "link/TraceLog.h"
#include "sim/VirtualUnit.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace velmotra::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The two source addresses the fixture's step accepts; any other source is Foreign.
constexpr std::uint8_t Unit = 0x10;
constexpr std::uint8_t OtherUnit = 0x11;

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

struct AcceptCase {
    const char* Name;
    Bytes Came;           // the bytes as the worker leaves them
    std::size_t Lost = 0; // bytes of the last frame that never came
    AnswerVerdict Verdict;
    Bytes Data = {};                        // the answer's data, for verdicts with one
    bool Traced = true;                     // whether the exchange is written to the trace log
    std::vector<std::uint8_t> Remarks = {}; // the response codes whose texts are shown
};

void PrintTo(const AcceptCase& c, std::ostream* os) {
    *os << c.Name;
}

// The response-pending frame that the cases below put ahead of other answers.
const Bytes Pending = AnswerFrame(Unit, {0x7F, 0x21, 0x78});
// Holds the same data as ShortForm but with the length in its own byte after the addresses. The
// format byte 80 carries no length, and the 03 counts 61 01 02.
const Bytes LongForm = {0x80, 0xF1, Unit, 0x03, 0x61, 0x01, 0x02, 0xE8};

class AcceptStepTest : public testing::TestWithParam<AcceptCase> {
protected:
    void SetUp() override { ASSERT_TRUE(log_.Create(dir_ / "trace.log")); }

    Acceptance Accept(const Bytes& came, std::size_t lost = 0) {
        // Every case goes out as the same request, so only the received bytes differ.
        link_.FrameBuffer = {0x82, Unit, 0xF1, 0x21, 0x01, 0x95};
        link_.FrameLength = 6;
        // Zeroed first, so that when bytes are cut, nothing from an earlier call sits where they
        // would have been.
        link_.ResponseBuffer.fill(0);
        // With lost set to 2, the last two bytes never reach the buffer and ResponseLength is two
        // short of the frame.
        std::copy(came.begin(), came.end() - static_cast<long>(lost), link_.ResponseBuffer.begin());
        link_.ResponseLength = came.size() - lost;
        return step_.Accept();
    }
    std::string Trace() {
        log_.Close();
        std::ifstream in(dir_ / "trace.log", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempDir dir_;
    SettingsInEffect settings_;
    RecordingNotifier notifier_;
    TCOMPortFunc link_{settings_, notifier_};
    TErrorECU errors_;
    TraceLog log_;
    std::vector<std::string> remarks_;
    // Remarks go to remarks_, so each case can compare exactly which texts were shown and in what
    // order.
    AcceptStep step_{link_,
                     errors_,
                     log_,
                     {KindEntry(UnitKind::Engine).Trace, {Unit, OtherUnit}},
                     [this](const std::string& text) { remarks_.push_back(text); }};
};

TEST_P(AcceptStepTest, TellsWhatCame) {
    const auto& c = GetParam();
    // Cleared first, so the last check shows whether the step set it; only a Confirms verdict may.
    link_.CommEstablished = 0;
    const Acceptance taken = Accept(c.Came, c.Lost);
    EXPECT_EQ(taken.Verdict, c.Verdict);
    // The acceptance converts to true only for the Accepted verdict.
    EXPECT_EQ(static_cast<bool>(taken), c.Verdict == AnswerVerdict::Accepted);
    EXPECT_EQ(Bytes(taken.Answer.Data.begin(), taken.Answer.Data.end()), c.Data);
    if (!c.Data.empty()) {
        EXPECT_EQ(taken.Answer.Sid, c.Data[0]);
        // Work spans the whole link buffer, however short the answer.
        EXPECT_EQ(taken.Answer.Work.size(), LinkBufferSize);
    }
    std::vector<std::string> texts;
    for (const auto code : c.Remarks)
        texts.push_back(ResponseCodeText(code));
    EXPECT_EQ(remarks_, texts);
    // The trace file is non-empty exactly when the case expects tracing.
    EXPECT_EQ(!Trace().empty(), c.Traced);
    EXPECT_EQ(link_.CommEstablished, c.Verdict == AnswerVerdict::Confirms ? 1 : 0);
}

// Foreign answers, and a buffer where nothing came, leave no trace. Cut, empty and negative
// answers are traced, and only negatives that carry a code pass a remark.
INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptStepTest,
    testing::Values(
        AcceptCase{"ShortForm",
                   AnswerFrame(Unit, {0x61, 0x01, 0x02}),
                   0,
                   AnswerVerdict::Accepted,
                   {0x61, 0x01, 0x02}},
        AcceptCase{"LengthByte", LongForm, 0, AnswerVerdict::Accepted, {0x61, 0x01, 0x02}},
        AcceptCase{
            "EitherAddress", AnswerFrame(OtherUnit, {0x5A, 0x80}), 0, AnswerVerdict::Accepted, {0x5A, 0x80}},
        AcceptCase{"AnotherUnit", AnswerFrame(0x2C, {0x61, 0x01}), 0, AnswerVerdict::Foreign, {}, false},
        AcceptCase{"NotToTheTester",
                   {0x83, 0xF0, Unit, 0x61, 0x01, 0x02, 0xE7},
                   0,
                   AnswerVerdict::Foreign,
                   {},
                   false},
        AcceptCase{"NothingCame", {}, 0, AnswerVerdict::Foreign, {}, false},
        // The transports take response-pending frames off while they wait for the real answer; one still at
        // the front is the negative answer it is, and nothing behind it is taken.
        AcceptCase{"OnlyPending", Pending, 0, AnswerVerdict::Negative, {0x7F, 0x21, 0x78}, true, {0x78}},
        AcceptCase{"PendingThenAnswer",
                   Join({Pending, Pending, AnswerFrame(Unit, {0x61, 0x05})}),
                   0,
                   AnswerVerdict::Negative,
                   {0x7F, 0x21, 0x78},
                   true,
                   {0x78}},
        AcceptCase{"CutShort", AnswerFrame(Unit, {0x61, 0x01, 0x02}), 2, AnswerVerdict::Cut, {}, true},
        AcceptCase{"NoServiceId", {0x80, 0xF1, Unit, 0x00, 0x71}, 0, AnswerVerdict::Empty, {}, true},
        AcceptCase{"Negative",
                   AnswerFrame(Unit, {0x7F, 0x27, 0x35}),
                   0,
                   AnswerVerdict::Negative,
                   {0x7F, 0x27, 0x35},
                   true,
                   {0x35}},
        AcceptCase{"NegativeWithoutCode",
                   AnswerFrame(Unit, {0x7F, 0x27}),
                   0,
                   AnswerVerdict::Negative,
                   {0x7F, 0x27},
                   true},
        AcceptCase{"TesterPresent", AnswerFrame(Unit, {0x7E}), 0, AnswerVerdict::Confirms, {0x7E}}));

TEST_F(AcceptStepTest, NegativeAnswersNameTheRefusedServiceAndTheirCode) {
    const Acceptance taken = Accept(AnswerFrame(Unit, {0x7F, 0x27, 0x35}));
    EXPECT_TRUE(taken.Negative());
    EXPECT_EQ(taken.RefusedService(), 0x27);
    EXPECT_EQ(taken.Code(), std::optional<std::uint8_t>(0x35));
    EXPECT_EQ(Accept(AnswerFrame(Unit, {0x7F, 0x27})).Code(), std::nullopt);
    // A third byte is a code only in a negative answer.
    EXPECT_EQ(Accept(AnswerFrame(Unit, {0x61, 0x27, 0x35})).Code(), std::nullopt) << "not a negative answer";
}

TEST_F(AcceptStepTest, PositionsPastTheAnswerReadZero) {
    // A longer answer is taken first, so any leftovers would show at position 2 of the shorter
    // one.
    Accept(AnswerFrame(Unit, {0x61, 0x01, 0x11, 0x22, 0x33, 0x44, 0x55}));
    const Acceptance taken = Accept(AnswerFrame(Unit, {0x61, 0x02}));
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken.Answer.Work[2], 0) << "nothing of the longer answer before it is left";
    EXPECT_EQ(taken.Answer.At(2), 0);
    // At reads zero past the answer's end, even far beyond the buffer.
    EXPECT_EQ(taken.Answer.At(100000), 0);
    EXPECT_EQ(taken.Answer.Source, Unit);
    // Format is the frame's first byte; for this two-byte answer it is 82.
    EXPECT_EQ(taken.Answer.Format, 0x82);
}

TEST_F(AcceptStepTest, TextsEndAtAZeroOrTheAnswersEnd) {
    const Acceptance taken = Accept(AnswerFrame(Unit, {0x5A, 0x80, 'A', 'B', 0, 'C', 0xC0}));
    // Text stops at the zero byte.
    EXPECT_EQ(taken.Answer.Text(2, 10), "AB");
    // Read from position 5, the text reaches the answer's end and converts C0 from the unit's code
    // page.
    EXPECT_EQ(taken.Answer.Text(5, 10), "CА") << "in the unit's code page";
    // The length argument cuts the text before the answer ends.
    EXPECT_EQ(taken.Answer.Text(5, 1), "C");
    // A start past the answer gives an empty text.
    EXPECT_EQ(taken.Answer.Text(50, 10), "");
}

TEST_F(AcceptStepTest, SourcesOfOneRequest) {
    // Sources passed to Accept replace the step's own. With only OtherUnit allowed, the same frame
    // from Unit is Foreign, and without the list it is Accepted.
    const std::uint8_t onlyOther[] = {OtherUnit};
    link_.ResponseBuffer.fill(0);
    const Bytes frame = AnswerFrame(Unit, {0x61, 0x01});
    std::copy(frame.begin(), frame.end(), link_.ResponseBuffer.begin());
    EXPECT_EQ(step_.Accept(onlyOther).Verdict, AnswerVerdict::Foreign);
    EXPECT_EQ(step_.Accept().Verdict, AnswerVerdict::Accepted);
}

TEST_F(AcceptStepTest, RequestsTheClientTracesItselfAreNotTraced) {
    // This step's trace kind, source, byte C1 and SID list differ from the fixture's step. An
    // answer starting with C1 is judged Confirms.
    AcceptStep detection(link_, errors_, log_, {TextOfEveryAnswer, {Unit}, 0xC1, {SidStartCommunication}},
                         [](const std::string&) {});
    link_.FrameBuffer = {0x81, Unit, 0xF1, SidStartCommunication, 0x03};
    link_.FrameLength = 5;
    const Bytes frame = AnswerFrame(Unit, {0xC1, 0xEF, 0x8F});
    std::copy(frame.begin(), frame.end(), link_.ResponseBuffer.begin());
    link_.CommEstablished = 0;
    EXPECT_EQ(detection.Accept().Verdict, AnswerVerdict::Confirms) << "its own confirmation";
    EXPECT_EQ(link_.CommEstablished, 1);
    // The request's SID is in the step's list, so nothing is written to the trace.
    EXPECT_EQ(Trace(), "");
}

} // namespace
} // namespace velmotra::test
