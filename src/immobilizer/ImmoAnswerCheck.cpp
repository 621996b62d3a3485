#include "ImmoAnswerCheck.h"

#include "link/Frame.h"
#include "link/TCOMPortFunc.h"
#include "link/TErrorECU.h"
#include "link/TraceLog.h"

#include <algorithm>

namespace velmotra {

namespace {

constexpr std::uint8_t PositiveRead = 0x61;
constexpr std::uint8_t PositiveFaults = 0x58;
constexpr std::uint8_t PositiveControl = 0x70;
constexpr std::uint8_t StateLid = 0x23;

std::optional<std::uint8_t> ByteAt(std::span<const std::uint8_t> data, std::size_t pos) {
    if (pos >= data.size()) return std::nullopt;
    return data[pos];
}

// A list as the window builds it: emptied to one row, then lines written from row 0 on, each written or
// skipped row adding one row below it. A row that is only skipped keeps what was there.
class ListWriter {
public:
    explicit ListWriter(std::string_view first, bool inCode) {
        (inCode ? rows_[0].Code : rows_[0].Text) = std::string(first);
    }
    void Line(std::string_view code, std::string_view text) {
        rows_[next_].Code = std::string(code);
        rows_[next_].Text = std::string(text);
        Advance();
    }
    void TextLine(std::string_view text) {
        rows_[next_].Text = std::string(text);
        Advance();
    }
    void Skip() { Advance(); }
    std::vector<ListRow> Rows() && { return std::move(rows_); }

private:
    void Advance() {
        ++next_;
        rows_.resize(next_ + 1);
    }
    std::vector<ListRow> rows_{1};
    std::size_t next_ = 0;
};

void BitLines(ListWriter& list, std::span<const BitLine> lines, std::uint8_t value) {
    for (const auto& line : lines)
        if (value & line.Bit) list.Line(line.Code, line.Text);
}

void BitTextLines(ListWriter& list, std::span<const BitLine> lines, std::uint8_t value) {
    for (const auto& line : lines)
        if (value & line.Bit) list.TextLine(line.Text);
}

std::vector<ListRow> FaultList(std::optional<std::uint8_t> bits) {
    ListWriter list(NoFaults, true);
    if (bits) BitLines(list, FaultLines(), *bits);
    return std::move(list).Rows();
}

constexpr char HexDigits[] = "0123456789ABCDEF";

} // namespace

std::optional<std::string> ParamValue(const ParamRow& row, std::span<const std::uint8_t> data) {
    // Data bytes of a row start after the service id and the local identifier.
    const std::size_t first = 2 + static_cast<std::size_t>(row.First);
    const auto byte = ByteAt(data, first);
    if (!byte) return std::nullopt;
    switch (row.Form) {
    case ImmoValueForm::Hex: {
        std::string text;
        const std::size_t end = std::min(first + static_cast<std::size_t>(row.Count), data.size());
        for (std::size_t i = first; i < end; ++i) {
            text += HexDigits[data[i] >> 4];
            text += HexDigits[data[i] & 0x0F];
        }
        return text;
    }
    case ImmoValueForm::Decimal:
        return std::to_string(*byte);
    case ImmoValueForm::KeyType: {
        // Tested in this order, a later match overwriting an earlier one.
        std::optional<std::string> text;
        if (*byte == 0) text = "Обучающий";
        if (*byte & 0x02) text = "Не определен";
        if (*byte & 0x04) text = "Рабочий";
        return text;
    }
    }
    return std::nullopt;
}

std::vector<ListRow> StateList(std::span<const std::uint8_t> data) {
    ListWriter list(NoStateData, false);
    if (const auto state = ByteAt(data, 2)) BitTextLines(list, StateLines(), *state);
    return std::move(list).Rows();
}

std::vector<ListRow> CurrentFaultList(std::span<const std::uint8_t> data) {
    return FaultList(ByteAt(data, 4));
}

std::vector<ListRow> StoredFaultList(std::span<const std::uint8_t> data) {
    ListWriter list(NoFaults, true);
    if (const auto stored = ByteAt(data, 3)) BitLines(list, FaultLines(), *stored);
    if (const auto further = ByteAt(data, 5); further && *further) {
        BitLines(list, FurtherFaultLines(), *further);
        list.Skip();
        list.TextLine(StageHeading);
        list.TextLine(IdentificationStages()[*further & 0x07]);
    }
    if (const auto learning = ByteAt(data, 6); learning && *learning) {
        list.Skip();
        list.TextLine(LearningHeading);
        BitTextLines(list, LearningLines(), *learning);
    }
    if (const auto tail = ByteAt(data, 7); tail && *tail) BitTextLines(list, LearningTailLines(), *tail);
    return std::move(list).Rows();
}

std::vector<ListRow> StatusFaultList(std::span<const std::uint8_t> data) {
    ListWriter list(NoFaults, true);
    const auto stats = StatusBytes();
    for (std::size_t i = 0; i < stats.size(); ++i) {
        const auto value = ByteAt(data, 2 + i);
        if (!value || *value == 0) continue;
        const StatusByte& stat = stats[i];
        list.Line(stat.Label, stat.Title);
        for (const auto& number : stat.Numbers) {
            const auto n = static_cast<std::size_t>((*value >> number.Shift) & number.Mask);
            if (n > 0 && n < number.Texts.size()) list.TextLine(number.Texts[n]);
        }
        BitTextLines(list, stat.Bits, *value);
        if (*value & stat.UnknownMask) list.TextLine(UnknownFault);
    }
    return std::move(list).Rows();
}

std::optional<std::string> InputStateText(std::span<const Input> inputs, std::span<const std::uint8_t> data) {
    const auto lid = ByteAt(data, 1);
    const auto state = ByteAt(data, 3);
    if (!lid || !state || *state > 1) return std::nullopt;
    const auto input =
        std::find_if(inputs.begin(), inputs.end(), [&](const Input& in) { return in.Lid == *lid; });
    if (input == inputs.end()) return std::nullopt;
    return std::string(*state == 1 ? input->StateOne : input->StateZero);
}

ImmoAnswerCheck::ImmoAnswerCheck(TCOMPortFunc& link, ImmoView& view, TErrorECU& errors, TraceLog& log,
                                 const ImmoProfile& profile)
    : link_(link), view_(view), errors_(errors), log_(log), profile_(profile) {}

std::optional<std::span<const std::uint8_t>> ImmoAnswerCheck::Accept(std::span<const std::uint8_t> sources) {
    auto& buffer = link_.ResponseBuffer;
    if (link_.DropPendingFrames() > 0) view_.SetStatus(2, errors_.Lookup(CodeResponsePending));
    if (buffer[1] != TesterAddress || std::find(sources.begin(), sources.end(), buffer[2]) == sources.end())
        return std::nullopt;
    source_ = buffer[2];
    const std::size_t start = buffer[0] == 0x80 ? 4 : 3;
    const std::size_t length = std::min(AnswerDataLength(buffer), buffer.size() - start);
    std::copy_n(buffer.begin() + static_cast<std::ptrdiff_t>(start), length, work_.begin());
    WriteExchange(log_, profile_.Log, link_);
    // A frame cut short is traced as it came and never decoded.
    if (!link_.AnswerWhole()) return std::nullopt;
    return std::span<const std::uint8_t>(work_).first(length);
}

bool ImmoAnswerCheck::Negative(std::span<const std::uint8_t> data) {
    if (data.empty() || data[0] != SidNegative) return false;
    // A negative answer too short to hold its code shows nothing.
    if (data.size() > 2) view_.SetStatus(2, errors_.Lookup(data[2]));
    return true;
}

void ImmoAnswerCheck::Data() {
    const auto data = Accept(profile_.DataSources);
    if (!data || data->empty() || Negative(*data) || (*data)[0] != PositiveRead || data->size() < 2) return;
    const std::uint8_t lid = (*data)[1];
    if (lid == StateLid && source_ == ImmoAddress && profile_.HasStateList) {
        const auto rows = StateList(*data);
        view_.ShowList(ImmoList::State, rows);
        return;
    }
    for (const auto& row : profile_.Params) {
        if (row.Lid != lid || row.Source != source_) continue;
        if (const auto value = ParamValue(row, *data)) view_.SetParam(row.Row, *value);
    }
}

void ImmoAnswerCheck::Faults() {
    const std::uint8_t sources[] = {ImmoAddress};
    const auto data = Accept(sources);
    if (!data || data->empty() || Negative(*data) || (*data)[0] != PositiveFaults) return;
    if (data->size() < 2 || (*data)[1] == 0) return;
    // A list whose fault byte did not come keeps what it showed.
    if (data->size() > 4) view_.ShowList(ImmoList::Current, CurrentFaultList(*data));
    if (data->size() > 3) view_.ShowList(ImmoList::Stored, StoredFaultList(*data));
}

void ImmoAnswerCheck::Status() {
    const std::uint8_t sources[] = {ImmoAddress};
    const auto data = Accept(sources);
    if (!data || data->empty() || Negative(*data)) return;
    if ((*data)[0] != PositiveRead || data->size() < 2 || (*data)[1] != StateLid) return;
    view_.ShowList(ImmoList::Faults, StatusFaultList(*data));
}

void ImmoAnswerCheck::InputState() {
    const std::uint8_t sources[] = {ImmoAddress};
    const auto data = Accept(sources);
    if (!data || data->empty()) return;
    if (Negative(*data)) {
        view_.SetInputState(std::string(InputUnknown));
        return;
    }
    if ((*data)[0] != PositiveControl) return;
    if (const auto text = InputStateText(profile_.Inputs, *data)) view_.SetInputState(*text);
}

void ImmoAnswerCheck::Trace() {
    Accept(profile_.DataSources);
}

void ImmoAnswerCheck::ResetFaultLists() {
    const std::vector<ListRow> empty(1);
    view_.ShowList(ImmoList::Stored, empty);
    view_.ShowList(ImmoList::Current, empty);
}

} // namespace velmotra
