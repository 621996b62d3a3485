#include "SteeringAnswerCheck.h"

#include "SteeringFaults.h"
#include "SteeringValues.h"
#include "SteeringView.h"

#include "link/Frame.h"
#include "link/TCOMPortFunc.h"
#include "link/TErrorECU.h"

#include <algorithm>

namespace velmotra {

namespace {

constexpr std::uint8_t SidTesterPresentAnswer = 0x7E;

} // namespace

SteeringAnswerCheck::SteeringAnswerCheck(TCOMPortFunc& link, SteeringView& view, TErrorECU& errors,
                                         TraceLog& log, LogUnit unit, std::vector<std::uint8_t> sources,
                                         std::string separator)
    : AnswerCheckThread(link), view_(view), separator_(std::move(separator)), errors_(errors), log_(log),
      unit_(unit), sources_(std::move(sources)) {}

void SteeringAnswerCheck::Examine() {
    auto& buffer = Link().ResponseBuffer;
    if (Link().DropPendingFrames() > 0) view_.SetStatus(2, errors_.Lookup(CodeResponsePending));
    if (buffer[1] != TesterAddress ||
        std::find(sources_.begin(), sources_.end(), buffer[2]) == sources_.end())
        return;
    const std::size_t start = buffer[0] == 0x80 ? 4 : 3;
    const std::size_t length = std::min(AnswerDataLength(buffer), buffer.size() - start);
    const std::vector<std::uint8_t> data(buffer.begin() + static_cast<std::ptrdiff_t>(start),
                                         buffer.begin() + static_cast<std::ptrdiff_t>(start + length));
    WriteExchange(log_, unit_, Link());
    // A frame cut short is traced as it came and never decoded.
    if (!Link().AnswerWhole()) return;
    FormatSeen(buffer[0]);
    if (data.empty()) return;
    if (data[0] == SidTesterPresentAnswer) {
        Link().CommEstablished = 1;
    } else if (data[0] == SidNegative) {
        if (const int code = ByteAt(data, 2); code >= 0)
            view_.SetStatus(2, errors_.Lookup(static_cast<std::uint8_t>(code)));
    } else {
        Decode(data);
    }
}

void SteeringAnswerCheck::DecodeFaults(const SteeringFaultTable& table, std::span<const std::uint8_t> data) {
    const auto list = DecodeSteeringFaults(table, data);
    if (!list) return;
    if (list->NoFaults)
        view_.ShowNoFaults();
    else
        view_.ShowFaults(list->Rows);
}

} // namespace velmotra
