#include "EPLuxAnswerCheck.h"

#include "BodyFaults.h"
#include "BodyTables.h"
#include "BodyView.h"

#include "link/Frame.h"
#include "link/Hex.h"
#include "link/TCOMPortFunc.h"
#include "link/TErrorECU.h"
#include "link/TraceLog.h"

#include <algorithm>

namespace velmotra {

namespace {

constexpr std::uint8_t BlockOffState = 0x00;
constexpr std::uint8_t BlockOnState = 0x55;
constexpr std::uint8_t LinRecord = 0x23;
constexpr std::uint8_t BlockRecord = 0x30;
constexpr std::uint8_t StatusRecord = 0x26;

bool IsBodySource(std::uint8_t source) {
    return source == BodyGateway || source == BodyController || source == DoorModule;
}

// The answer's data bytes D0 ... that arrived: as many as its length says, and none past the buffer.
std::span<const std::uint8_t> AnswerData(std::span<const std::uint8_t> buffer) {
    const std::size_t start = buffer[0] == 0x80 ? 4 : 3;
    if (buffer.size() <= start) return {};
    return buffer.subspan(start, std::min(AnswerDataLength(buffer), buffer.size() - start));
}

} // namespace

EPLuxAnswerCheck::EPLuxAnswerCheck(TCOMPortFunc& link, BodyView& view, BodyRequests& requests,
                                   TErrorECU& errors, TraceLog& log, std::string separator)
    : AnswerCheckThread(link), view_(view), requests_(requests), errors_(errors), log_(log),
      separator_(std::move(separator)) {}

EPLuxAnswerCheck::~EPLuxAnswerCheck() {
    StopAndJoin();
}

void EPLuxAnswerCheck::Examine() {
    view_.InWindowThread([this] { Decode(); });
}

void EPLuxAnswerCheck::Decode() {
    auto& buffer = Link().ResponseBuffer;
    if (Link().DropPendingFrames() > 0) view_.SetStatus(2, errors_.Lookup(CodeResponsePending));
    if (buffer[1] != TesterAddress || !IsBodySource(buffer[2])) return;
    const std::uint8_t source = buffer[2];
    const auto data = AnswerData(buffer);

    WriteExchange(log_, LogUnit::Body, Link());
    // A frame cut short is traced as it came and never decoded.
    if (!Link().AnswerWhole() || data.size() < 2) return;

    switch (data[0]) {
    case 0x5A:
        if (data[1] == 0x80) Identification(source, data);
        break;
    case 0x61:
        if (data[1] == BlockRecord) {
            BlockState(data);
        } else if (data[1] == LinRecord) {
            if (source == DoorModule) Lin(data);
        } else {
            Apply(RecordFields(data[1]), data);
            if (data[1] == StatusRecord) FillConfig(data);
        }
        break;
    case BodyFaultAnswerId:
        Faults(source, data);
        break;
    case SidNegative:
        if (data.size() > 2) view_.SetStatus(2, errors_.Lookup(data[2]));
        break;
    default:
        break;
    }
}

void EPLuxAnswerCheck::Apply(std::span<const BodyField> fields, std::span<const std::uint8_t> data) {
    for (const auto& field : fields) {
        // A short answer: the fields it does not reach keep what they show.
        if (field.Pos >= data.size()) continue;
        const std::uint8_t byte = data[field.Pos];
        const bool set = (byte & field.Mask) != 0;
        std::string text;
        switch (field.Form) {
        case BodyForm::Bits:
            if (!set && !field.Clear) continue;
            text = set ? field.Set : field.Clear;
            break;
        case BodyForm::Decimal:
            text = std::to_string(byte);
            break;
        case BodyForm::Supply:
            text = SupplyVoltage(byte, separator_);
            break;
        }
        switch (field.Target) {
        case BodyTarget::Indicator:
            view_.ShowIndicator(static_cast<BodyIndicator>(field.Index), set);
            break;
        case BodyTarget::StateLabel:
            view_.SetStateLabel(field.Index, text);
            break;
        case BodyTarget::Param:
            view_.SetParam(field.Index, text);
            break;
        case BodyTarget::Software:
            view_.SetSoftware(field.Index, text);
            break;
        case BodyTarget::BlockRead:
            requests_.BlockReadPending = 1;
            break;
        }
    }
}

void EPLuxAnswerCheck::FillConfig(std::span<const std::uint8_t> data) {
    constexpr std::size_t ConfigByte = 7;
    // Never over a choice the user is about to write, and only from a record that holds the byte.
    if (requests_.ConfigLoaded != 0 || requests_.ConfigWritePending != 0 || data.size() <= ConfigByte) return;
    for (const auto& item : ConfigItems()) {
        const bool set = (data[ConfigByte] >> (item.Item - 1) & 1) != 0;
        view_.SetConfig(item.Item, std::string(set ? item.SetValue : item.ClearValue));
    }
    requests_.ConfigLoaded = 1;
}

void EPLuxAnswerCheck::BlockState(std::span<const std::uint8_t> data) {
    if (data.size() < 3 || (data[2] != BlockOffState && data[2] != BlockOnState)) return;
    const bool on = data[2] == BlockOnState;
    view_.ShowIndicator(BodyIndicator::Image5, !on);
    view_.ShowIndicator(BodyIndicator::block, on);
    requests_.BlockReadPending = 0;
}

void EPLuxAnswerCheck::Identification(std::uint8_t source, std::span<const std::uint8_t> data) {
    if (source == BodyGateway) return;
    view_.SetSoftware(source == BodyController ? 0 : 1, BytesToHexCompact(data.subspan(2)));
}

void EPLuxAnswerCheck::Faults(std::uint8_t source, std::span<const std::uint8_t> data) {
    if (source == BodyGateway) return;
    const bool controller = source == BodyController;
    const auto rows = DecodeBodyFaults(data, controller ? ControllerFaultTexts() : DoorModuleFaultTexts());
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
    if (error.Text) view_.SetFaultCell(BodyFaultList::Lin, 0, 1, *error.Text);
}

} // namespace velmotra
