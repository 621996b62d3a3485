/*
 * Decodes answers from the steering unit at 0x04. Fault answers go through the Mando fault table.
 * Record C2 fills the live values and refreshes the view. Any other 61 record whose id matches an
 * identification record shows that record's fields.
 */
#include "EMUR2AnswerCheck.h"

#include "SteeringFaults.h"
#include "SteeringView.h"

#include "core/UnitTable.h"

namespace velmotra {

namespace {

constexpr std::uint8_t MandoLiveRecord = 0xC2;

} // namespace

EMUR2AnswerCheck::EMUR2AnswerCheck(TCOMPortFunc& link, SteeringView& view, TErrorECU& errors, TraceLog& log,
                                   std::string separator)
    : SteeringAnswerCheck(link, view, errors, log, KindEntry(UnitKind::Mando).Trace, {0x04},
                          std::move(separator)) {}

EMUR2AnswerCheck::~EMUR2AnswerCheck() {
    StopAndJoin();
}

void EMUR2AnswerCheck::DecodeAnswer(const Answer& answer) {
    const auto data = answer.Data;
    if (answer.Sid == MandoFaultTable().AnswerId) return DecodeFaults(MandoFaultTable(), data);
    // Answers that are neither faults nor 61 records are ignored.
    if (answer.Sid != 0x61) return;
    const auto record = ReadRaw(data, Read::U8, 1);
    if (record == MandoLiveRecord) {
        // values_ persists between answers, so a value missing from a short answer keeps its
        // previous text. This unit sends no identification texts or flags with its live values.
        ApplyValues(MandoValues(), data, values_, separator_);
        view_.RefreshLive({values_, {}, 0, 0});
        return;
    }
    for (const auto& id : MandoIdentifications()) {
        if (id.Record != record) continue;
        for (const Field& field : id.Fields)
            view_.ShowIdentification(field.Slot, FieldText(field, data));
    }
}

} // namespace velmotra
