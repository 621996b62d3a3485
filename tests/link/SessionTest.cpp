/*
 * Runs whole exchanges through Session on a link opened over the fake port, with an AcceptStep
 * judging each answer for unit 0x10. Each test scripts the port's reply, calls Exchange with a
 * handler and checks what the handler received: the verdict and the request as sent, or, with
 * Take::AsItCame, the bytes as they came. Live, Refused and Foreign are a positive answer, a
 * negative one and a positive one from another unit.
 */
#include "LinkFixture.h"

#include "link/AcceptStep.h"
#include "link/Session.h"
#include "link/TErrorECU.h"
#include "link/TraceLog.h"

#include <optional>
#include <string>

namespace velmotra::test {
namespace {

constexpr std::uint8_t Unit = 0x10;
const Bytes Live = AnswerFrame(Unit, {0x61, 0x01, 0x42});
const Bytes Refused = AnswerFrame(Unit, {0x7F, 0x21, 0x12});
const Bytes Foreign = AnswerFrame(0x33, {0x61, 0x01, 0x42});

class SessionTest : public LinkFixture {
protected:
    SessionTest() { Open(); }

    TErrorECU errors_;
    TraceLog log_;
    std::string remark_;
    // The step accepts answers only from Unit and hands its remark text to remark_; session_ keeps
    // a pointer to it.
    AcceptStep step_{link, errors_, log_, {TextOfEveryAnswer, {Unit}}, [this](const std::string& text) {
                         remark_ = text;
                     }};
    Session session_{link, &step_};
};

struct VerdictCase {
    const char* Name;
    Bytes Came;
    AnswerVerdict Verdict;
};

void PrintTo(const VerdictCase& c, std::ostream* os) {
    *os << c.Name;
}

class SessionVerdictTest : public SessionTest, public testing::WithParamInterface<VerdictCase> {};

// The handler sees the accept step's verdict and the request as it went out, and the exchange is over when
// the call returns: the next one is answered in its turn.
TEST_P(SessionVerdictTest, HandsOverTheAcceptedAnswerAndEndsTheExchange) {
    port->Answer = ReplyTo([](const Bytes&) { return true; }, 25, GetParam().Came);
    std::optional<AnswerVerdict> verdict;
    Bytes sent;
    EXPECT_TRUE(session_.Exchange(Unit, {0x21, 0x01}, [&](const Reply& reply) {
        verdict = reply.Taken.Verdict;
        sent.assign(reply.Sent.begin(), reply.Sent.end());
    }));
    ASSERT_TRUE(verdict);
    EXPECT_EQ(*verdict, GetParam().Verdict);
    // The request as framed: 0x82 for two data bytes, then unit, source 0xF1, the data and the sum
    // 0xA5.
    EXPECT_EQ(sent, (Bytes{0x82, Unit, 0xF1, 0x21, 0x01, 0xA5}));
    verdict.reset();
    EXPECT_TRUE(
        session_.Exchange(Unit, {0x21, 0x01}, [&](const Reply& reply) { verdict = reply.Taken.Verdict; }));
    EXPECT_EQ(verdict, GetParam().Verdict);
}

INSTANTIATE_TEST_SUITE_P(Answers, SessionVerdictTest,
                         testing::Values(VerdictCase{"Positive", Live, AnswerVerdict::Accepted},
                                         VerdictCase{"Negative", Refused, AnswerVerdict::Negative},
                                         VerdictCase{"AnotherUnit", Foreign, AnswerVerdict::Foreign}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SessionTest, TheBytesAsTheyCameForAHexViewSilenceIncluded) {
    port->Answer = ReplyTo([](const Bytes&) { return true; }, 25, Foreign);
    Bytes came;
    EXPECT_TRUE(session_.Exchange(
        Unit, {0x21, 0x01},
        [&](const Reply& reply) {
            EXPECT_TRUE(reply.Answered);
            came.assign(reply.Came.begin(), reply.Came.end());
            // CameAt past the received bytes gives 0 instead of reading beyond them.
            EXPECT_EQ(reply.CameAt(came.size() + 10), 0) << "nothing is read past what came";
        },
        Take::AsItCame));
    EXPECT_EQ(came, Foreign) << "a frame the accept step would refuse is shown as it came";

    // With no scripted answer the line stays silent: an AsItCame handler is still called once with
    // Answered false, while the default handler is not called.
    port->Answer = nullptr;
    int silent = 0;
    EXPECT_TRUE(session_.Exchange(
        Unit, {0x21, 0x01}, [&](const Reply& reply) { silent += reply.Answered ? 0 : 1; }, Take::AsItCame));
    EXPECT_EQ(silent, 1);
    int accepted = 0;
    EXPECT_TRUE(session_.Exchange(Unit, {0x21, 0x01}, [&](const Reply&) { ++accepted; }));
    EXPECT_EQ(accepted, 0) << "a handler of accepted answers hears of no silence";
}

// On a closed port Exchange returns false and the handler is never called.
TEST_F(SessionTest, NothingIsSentOnAClosedPort) {
    link.ClosePort();
    bool called = false;
    EXPECT_FALSE(session_.Exchange(
        Unit, {0x21, 0x01}, [&](const Reply&) { called = true; }, Take::AsItCame));
    EXPECT_FALSE(called);
}

} // namespace
} // namespace velmotra::test
