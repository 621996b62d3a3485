/*
 * Decodes the body unit's answers from the gateway, the body controller and the door module, and
 * routes them into the BodyView and into the BodyRequests it shares with the polling thread and
 * the window. DecodeAnswer picks a handler by the answer's Sid and its second byte. Record answers
 * go to the block, LIN or field-table handlers, identification answers to the software rows, and
 * fault answers to the fault lists. Two flags close loops with the polling thread: a valid block
 * state clears BlockReadPending, and the first status record that fills the configuration sets
 * ConfigLoaded.
 */
#include "EPLuxAnswerCheck.h"

#include "BodyFaults.h"
#include "BodyTables.h"
#include "BodyView.h"

#include "link/Hex.h"

#include "core/UnitTable.h"

namespace velmotra {

namespace {

constexpr std::uint8_t BlockOffState = 0x00;
constexpr std::uint8_t BlockOnState = 0x55;
constexpr std::uint8_t LinRecord = 0x23;
constexpr std::uint8_t BlockRecord = 0x30;
constexpr std::uint8_t StatusRecord = 0x26;

// The units whose answers this decoder is given; the gateway's identification and fault answers
// are still ignored below.
constexpr std::uint8_t BodySources[] = {BodyGateway, BodyController, DoorModule};

} // namespace

EPLuxAnswerCheck::EPLuxAnswerCheck(TCOMPortFunc& link, BodyView& view, BodyRequests& requests,
                                   TErrorECU& errors, TraceLog& log, std::string separator)
    : AnswerCheckThread(link, errors, log,
                        {KindEntry(UnitKind::Body).Trace, {std::begin(BodySources), std::end(BodySources)}},
                        RemarksOn(view, 2)),
      view_(view), requests_(requests), separator_(std::move(separator)) {}

// The thread is stopped here because view_, requests_ and separator_ are destroyed before the base
// destructor runs, and DecodeAnswer must not run on them then.
EPLuxAnswerCheck::~EPLuxAnswerCheck() {
    StopAndJoin();
}

void EPLuxAnswerCheck::DecodeAnswer(const Answer& answer) {
    const auto data = answer.Data;
    // Every branch reads data[1], so an answer under two bytes is dropped.
    if (data.size() < 2) return;
    switch (answer.Sid) {
    case 0x5A:
        if (data[1] == 0x80) Identification(answer.Source, data);
        break;
    case 0x61:
        if (data[1] == BlockRecord) {
            BlockState(data);
        } else if (data[1] == LinRecord) {
            if (answer.Source == DoorModule) Lin(data);
        } else {
            // Any other record goes through its field table first; the status record then also
            // feeds the configuration list.
            Apply(RecordFields(data[1]), data);
            if (data[1] == StatusRecord) FillConfig(data);
        }
        break;
    case BodyFaultAnswerId:
        Faults(answer.Source, data);
        break;
    default:
        break;
    }
}

void EPLuxAnswerCheck::Apply(std::span<const BodyField> fields, std::span<const std::uint8_t> data) {
    for (const auto& field : fields) {
        // A short answer, or a clear bit with no text of its own: what is shown stays as it is.
        const auto value = DecodeField(field.Value, data, separator_);
        if (!value) continue;
        const int slot = field.Value.Slot;
        switch (field.Target) {
        case BodyTarget::Indicator:
            view_.ShowIndicator(static_cast<BodyIndicator>(slot), value->Number == 1.0);
            break;
        case BodyTarget::StateLabel:
            view_.SetStateLabel(slot, value->Text);
            break;
        case BodyTarget::Param:
            view_.SetParam(slot, value->Text);
            break;
        case BodyTarget::Software:
            view_.SetSoftware(slot, value->Text);
            break;
        case BodyTarget::BlockRead:
            // This makes the next normal cycle read the block record again.
            requests_.BlockReadPending = 1;
            break;
        }
    }
}

void EPLuxAnswerCheck::FillConfig(std::span<const std::uint8_t> data) {
    // Never over a choice the user is about to write, and only from a record that holds the byte.
    if (requests_.ConfigLoaded != 0 || requests_.ConfigWritePending != 0 ||
        data.size() <= static_cast<std::size_t>(ConfigByte))
        return;
    for (const auto& item : ConfigItems())
        if (const auto value = DecodeField(ConfigField(item), data, separator_))
            view_.SetConfig(item.Item, value->Text);
    // ConfigLoaded stays 1 until the window asks for a write or Prepare clears it, so later status
    // records don't overwrite the user's choices.
    requests_.ConfigLoaded = 1;
}

void EPLuxAnswerCheck::BlockState(std::span<const std::uint8_t> data) {
    // Any third byte other than the two known states leaves BlockReadPending set, so the read
    // repeats on the next pass.
    if (data.size() < 3 || (data[2] != BlockOffState && data[2] != BlockOnState)) return;
    const bool on = data[2] == BlockOnState;
    // The lit lock and the unlit lock area swap, so only one of the two clickable images is
    // visible.
    view_.ShowIndicator(BodyIndicator::Image5, !on);
    view_.ShowIndicator(BodyIndicator::block, on);
    requests_.BlockReadPending = 0;
}

void EPLuxAnswerCheck::Identification(std::uint8_t source, std::span<const std::uint8_t> data) {
    if (source == BodyGateway) return;
    // The controller goes to software row 0 and the door module to row 1, as hex of the bytes from
    // the third on; the size check in DecodeAnswer keeps subspan(2) in range.
    view_.SetSoftware(source == BodyController ? 0 : 1, BytesToHexCompact(data.subspan(2)));
}

void EPLuxAnswerCheck::Faults(std::uint8_t source, std::span<const std::uint8_t> data) {
    if (source == BodyGateway) return;
    const bool controller = source == BodyController;
    const auto rows = DecodeBodyFaults(data, controller ? ControllerFaultTexts() : DoorModuleFaultTexts());
    // When nothing decodes, the list stays as it is; an empty result only puts the no-faults text
    // into the first cell.
    if (!rows) return;
    const auto list = controller ? BodyFaultList::Controller : BodyFaultList::DoorModule;
    if (rows->empty())
        view_.SetFaultCell(list, 0, 0, std::string(NoFaultsText));
    else
        view_.ShowFaults(list, *rows);
}

void EPLuxAnswerCheck::Lin(std::span<const std::uint8_t> data) {
    if (data.size() < 3) return;
    const LinError error = LinErrorOf(data[2]);
    view_.SetFaultCell(BodyFaultList::Lin, 0, 0, error.Code);
    // With no text of its own, column 1 keeps what it showed before.
    if (error.Text) view_.SetFaultCell(BodyFaultList::Lin, 0, 1, *error.Text);
}

} // namespace velmotra
