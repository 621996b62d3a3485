#include "EMURAnswerCheck.h"

#include "SteeringFaults.h"
#include "SteeringView.h"

#include "core/UnitTable.h"

namespace velmotra {

namespace {

constexpr std::uint8_t EmurAddresses[] = {0x30, 0x60};

// A flags byte past the end of a short answer keeps what the last whole answer said.
void TakeByte(std::span<const std::uint8_t> data, int pos, std::uint8_t& into) {
    if (const auto b = ReadRaw(data, Read::U8, pos)) into = static_cast<std::uint8_t>(*b);
}

} // namespace

EMURAnswerCheck::EMURAnswerCheck(TCOMPortFunc& link, SteeringView& view, TErrorECU& errors, TraceLog& log,
                                 std::string separator)
    : SteeringAnswerCheck(link, view, errors, log, KindEntry(UnitKind::Emur).Trace,
                          {std::begin(EmurAddresses), std::end(EmurAddresses)}, std::move(separator)) {}

EMURAnswerCheck::~EMURAnswerCheck() {
    StopAndJoin();
}

void EMURAnswerCheck::DecodeAnswer(const Answer& answer) {
    // The format byte tells the live record's layout, and the choice holds until another answer's changes it.
    if (const auto layout = LayoutOfFormat(answer.Format)) layout_ = layout;
    const auto data = answer.Data;
    const auto second = ReadRaw(data, Read::U8, 1);
    if (answer.Sid == 0x61 && second == 0x01) {
        if (!layout_) return;
        const auto& layout = EmurLayoutOf(*layout_);
        ApplyValues(layout.Values, data, values_, separator_);
        TakeByte(data, layout.ModePos, modeFlags_);
        TakeByte(data, layout.EquipmentPos, equipmentFlags_);
        view_.RefreshLive({values_, identification_, modeFlags_, equipmentFlags_});
    } else if (answer.Sid == 0x5A && second == 0x80) {
        for (const Field& field : EmurIdentificationFields())
            if (static_cast<std::size_t>(field.Slot) < identification_.size())
                identification_[static_cast<std::size_t>(field.Slot)] = FieldText(field, data);
    } else if (answer.Sid == EmurFaultTable().AnswerId) {
        DecodeFaults(EmurFaultTable(), data);
    }
}

} // namespace velmotra
