#include "PBAnswerCheck.h"

#include "AirbagFaults.h"
#include "AirbagLayout.h"
#include "AirbagView.h"

#include "link/Frame.h"
#include "link/TCOMPortFunc.h"
#include "link/TErrorECU.h"
#include "link/TraceLog.h"

namespace velmotra {

PBAnswerCheck::PBAnswerCheck(TCOMPortFunc& link, AirbagView& view, TErrorECU& errors, TraceLog& log,
                             std::string separator)
    : AnswerCheckThread(link), view_(view), errors_(errors), log_(log), separator_(std::move(separator)) {}

void PBAnswerCheck::Examine() {
    auto& buffer = Link().ResponseBuffer;
    if (Link().DropPendingFrames() > 0) view_.SetStatus(2, errors_.Lookup(CodeResponsePending));
    if (buffer[1] != TesterAddress || buffer[2] != AirbagAddress) return;

    const AnswerWork answer = AnswerWorkOf(buffer);
    const auto work = answer.Work();
    WriteExchange(log_, LogUnit::Airbag, Link());
    // A frame cut short is traced as it came and never decoded.
    if (!Link().AnswerWhole()) return;

    switch (work[0]) {
    case 0x7E:
        Link().CommEstablished = 1;
        break;
    case SidNegative:
        view_.SetStatus(2, errors_.Lookup(work[2]));
        break;
    case 0x61:
        if (ApplyAirbagRecord(work, texts_, separator_)) view_.Refresh(texts_);
        break;
    case AirbagFaultAnswerId:
        if (const auto rows = DecodeAirbagFaults(answer.Data())) view_.ShowFaults(*rows);
        break;
    default:
        break;
    }
}

} // namespace velmotra
