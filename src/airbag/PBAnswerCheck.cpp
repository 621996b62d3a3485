/*
 * Decodes what the airbag unit answers and passes it to the view. Answers with Sid 0x61 update the
 * kept texts_, which persist across answers, and refresh the view. Fault answers replace the fault
 * grid. Any other Sid is ignored.
 */
#include "PBAnswerCheck.h"

#include "AirbagFaults.h"
#include "AirbagLayout.h"
#include "AirbagView.h"

#include "core/UnitTable.h"

namespace velmotra {

namespace {

// The only source address listed for this decoder's answers.
constexpr std::uint8_t AirbagSources[] = {AirbagAddress};

} // namespace

PBAnswerCheck::PBAnswerCheck(TCOMPortFunc& link, AirbagView& view, TErrorECU& errors, TraceLog& log,
                             std::string separator)
    : AnswerCheckThread(
          link, errors, log,
          {KindEntry(UnitKind::Airbag).Trace, {std::begin(AirbagSources), std::end(AirbagSources)}},
          RemarksOn(view, 2)),
      view_(view), separator_(std::move(separator)) {}

void PBAnswerCheck::DecodeAnswer(const Answer& answer) {
    if (answer.Sid == 0x61) {
        // The view is refreshed only when ApplyAirbagRecord reports a change, so records that
        // change nothing cost no GUI work.
        if (ApplyAirbagRecord(answer.Work, texts_, separator_)) view_.Refresh(texts_);
    } else if (answer.Sid == AirbagFaultAnswerId) {
        // A fault list that fails to decode leaves the grid as it was.
        if (const auto rows = DecodeAirbagFaults(answer.Data)) view_.ShowFaults(*rows);
    }
}

} // namespace velmotra
