/*
 * Turns immobilizer answers into what the window shows. The free functions build list rows from
 * given byte positions of an answer. ImmoAnswerCheck, an AnswerCheckThread, picks a decoder from
 * the ImmoExpect of the request just sent: Examine decides whether the answer is read and which
 * sources count, then DecodeAnswer routes by read kind and Sid. DecodeAnswer relies on read_
 * having been set by Examine.
 */
#include "ImmoAnswerCheck.h"

#include "link/TCOMPortFunc.h"

#include <algorithm>

namespace velmotra {

namespace {

constexpr std::uint8_t PositiveRead = 0x61;
constexpr std::uint8_t PositiveFaults = 0x58;
constexpr std::uint8_t PositiveControl = 0x70;
constexpr std::uint8_t StateLid = 0x23;
// The requests other than the parameter grid's are answered by the immobilizer itself only.
constexpr std::uint8_t UnitOnly[] = {ImmoAddress};

// Returns no value past the end, so short answers count as missing bytes instead of being read out
// of range.
std::optional<std::uint8_t> ByteAt(std::span<const std::uint8_t> data, std::size_t pos) {
    if (pos >= data.size()) return std::nullopt;
    return data[pos];
}

// A list as the window builds it: emptied to one row, then lines written from row 0 on, each written or
// skipped row adding one row below it. A row that is only skipped keeps what was there.
class ListWriter {
public:
    // The placeholder fills row 0, but the first Line or TextLine also writes row 0, so it shows
    // only when nothing else is written. TextLine keeps a placeholder held in Code.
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
    // One empty row always trails: after two lines there are three rows, the last one blank.
    void Advance() {
        ++next_;
        rows_.resize(next_ + 1);
    }
    std::vector<ListRow> rows_{1};
    std::size_t next_ = 0;
};

// Lines follow the table's order, and a line whose Bit holds several bits is written if any of
// them is set.
void BitLines(ListWriter& list, std::span<const BitLine> lines, std::uint8_t value) {
    for (const auto& line : lines)
        if (value & line.Bit) list.Line(line.Code, line.Text);
}

void BitTextLines(ListWriter& list, std::span<const BitLine> lines, std::uint8_t value) {
    for (const auto& line : lines)
        if (value & line.Bit) list.TextLine(line.Text);
}

// A missing fault byte leaves only the placeholder row.
std::vector<ListRow> FaultList(std::optional<std::uint8_t> bits) {
    ListWriter list(NoFaults, true);
    if (bits) BitLines(list, FaultLines(), *bits);
    return std::move(list).Rows();
}

} // namespace

std::vector<ListRow> StateList(std::span<const std::uint8_t> data) {
    ListWriter list(NoStateData, false);
    // The state bits are at byte 2, right after the identifier at byte 1.
    if (const auto state = ByteAt(data, 2)) BitTextLines(list, StateLines(), *state);
    return std::move(list).Rows();
}

std::vector<ListRow> CurrentFaultList(std::span<const std::uint8_t> data) {
    return FaultList(ByteAt(data, 4));
}

// Stored faults come from byte 3. A non-zero byte 5 adds its own lines, then a blank row, a
// heading and the stage named by its low three bits (0x0D selects stage 5).
std::vector<ListRow> StoredFaultList(std::span<const std::uint8_t> data) {
    ListWriter list(NoFaults, true);
    if (const auto stored = ByteAt(data, 3)) BitLines(list, FaultLines(), *stored);
    if (const auto further = ByteAt(data, 5); further && *further) {
        BitLines(list, FurtherFaultLines(), *further);
        list.Skip();
        list.TextLine(StageHeading);
        list.TextLine(IdentificationStages()[*further & 0x07]);
    }
    // A non-zero byte 6 adds a blank row and a heading before its lines; byte 7 then follows
    // directly, with no heading.
    if (const auto learning = ByteAt(data, 6); learning && *learning) {
        list.Skip();
        list.TextLine(LearningHeading);
        BitTextLines(list, LearningLines(), *learning);
    }
    if (const auto tail = ByteAt(data, 7); tail && *tail) BitTextLines(list, LearningTailLines(), *tail);
    return std::move(list).Rows();
}

// From byte 2 on, each StatusBytes entry reads one byte; zero or missing bytes add nothing. A set
// byte gives a label line, its numbered fields, its bit lines, and UnknownFault if any bit in
// UnknownMask is set.
std::vector<ListRow> StatusFaultList(std::span<const std::uint8_t> data) {
    ListWriter list(NoFaults, true);
    const auto stats = StatusBytes();
    for (std::size_t i = 0; i < stats.size(); ++i) {
        const auto value = ByteAt(data, 2 + i);
        if (!value || *value == 0) continue;
        const StatusByte& stat = stats[i];
        list.Line(stat.Label, stat.Title);
        for (const auto& number : stat.Numbers) {
            // For example, value 0x34 with Shift 4 and Mask 3 gives 3; 0 and numbers without a
            // text are skipped.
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
    // Only states 0 and 1 are accepted, and the identifier at byte 1 must match one of the
    // profile's inputs.
    if (!lid || !state || *state > 1) return std::nullopt;
    const auto input =
        std::find_if(inputs.begin(), inputs.end(), [&](const Input& in) { return in.Lid == *lid; });
    if (input == inputs.end()) return std::nullopt;
    return std::string(*state == 1 ? input->StateOne : input->StateZero);
}

ImmoAnswerCheck::ImmoAnswerCheck(TCOMPortFunc& link, ImmoView& view, TErrorECU& errors, TraceLog& log,
                                 const ImmoProfile& profile, const ImmoExpect& expect)
    : AnswerCheckThread(link, errors, log,
                        {KindEntry(profile.Kind).Trace, {profile.DataSources.begin(), profile.DataSources.end()}},
                        RemarksOn(view, 2)),
      view_(view), profile_(profile), expect_(expect) {}

ImmoAnswerCheck::~ImmoAnswerCheck() {
    StopAndJoin();
}

void ImmoAnswerCheck::Examine() {
    // An unanswered request is read only when EvenUnanswered is set; otherwise read_ is cleared
    // and DecodeAnswer does nothing.
    const bool read = Link().ResponseOk() || expect_.EvenUnanswered;
    read_ = read ? std::optional(expect_.Read) : std::nullopt;
    // The parameter grid's records come from any of the profile's sources, the others from the unit only.
    if (read_ && *read_ != ImmoRead::Data)
        Check(UnitOnly);
    else
        Check();
    // The fault lists are emptied only when the answer is read.
    if (read && expect_.ResetsFaultLists) ResetFaultLists();
}

// Each kind accepts only its own positive Sid; Data checks its Sid itself.
void ImmoAnswerCheck::DecodeAnswer(const Answer& answer) {
    if (!read_) return;
    switch (*read_) {
    case ImmoRead::Data:
        Data(answer);
        break;
    case ImmoRead::Faults:
        if (answer.Sid == PositiveFaults) Faults(answer.Data);
        break;
    case ImmoRead::Status:
        if (answer.Sid == PositiveRead) Status(answer.Data);
        break;
    case ImmoRead::InputState:
        if (answer.Sid == PositiveControl) InputState(answer.Data);
        break;
    }
}

void ImmoAnswerCheck::Refused(const Acceptance& taken) {
    // A negative reply to an input query shows the unknown text instead of leaving the last state.
    if (read_ == ImmoRead::InputState && taken.Negative()) view_.SetInputState(std::string(InputUnknown));
}

void ImmoAnswerCheck::Data(const Answer& answer) {
    if (answer.Sid != PositiveRead || answer.Data.size() < 2) return;
    const std::uint8_t lid = answer.Data[1];
    // The state record from the immobilizer goes to the state list only on profiles that have one;
    // otherwise it is matched against the parameter rows like any other record.
    if (lid == StateLid && answer.Source == ImmoAddress && profile_.HasStateList) {
        const auto rows = StateList(answer.Data);
        view_.ShowList(ImmoList::State, rows);
        return;
    }
    // More than one row can match the same record and source, and each is decoded into its own
    // slot.
    for (const auto& row : profile_.Params) {
        if (row.Lid != lid || row.Source != answer.Source) continue;
        // A row none of whose bytes came, or a key type no bit names, keeps its text.
        if (const auto value = DecodeField(row.Value, answer.Data, ""))
            view_.SetParam(row.Value.Slot, value->Text);
    }
}

void ImmoAnswerCheck::Faults(std::span<const std::uint8_t> data) {
    // A zero at byte 1 changes neither list. Byte 4 needs more than four bytes and byte 3 more
    // than three.
    if (data.size() < 2 || data[1] == 0) return;
    // A list whose fault byte did not come keeps what it showed.
    if (data.size() > 4) view_.ShowList(ImmoList::Current, CurrentFaultList(data));
    if (data.size() > 3) view_.ShowList(ImmoList::Stored, StoredFaultList(data));
}

void ImmoAnswerCheck::Status(std::span<const std::uint8_t> data) {
    // Only the state record is read as status; other identifiers are ignored.
    if (data.size() < 2 || data[1] != StateLid) return;
    view_.ShowList(ImmoList::Faults, StatusFaultList(data));
}

void ImmoAnswerCheck::InputState(std::span<const std::uint8_t> data) {
    if (const auto text = InputStateText(profile_.Inputs, data)) view_.SetInputState(*text);
}

void ImmoAnswerCheck::ResetFaultLists() {
    // Both lists shrink to one blank row, just like a ListWriter with nothing written.
    const std::vector<ListRow> empty(1);
    view_.ShowList(ImmoList::Stored, empty);
    view_.ShowList(ImmoList::Current, empty);
}

} // namespace velmotra
