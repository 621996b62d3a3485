/*
 * Builds answer frames to the tester, takes the data out of request frames, and answers for every
 * unit in turn: the unit's own Lookup first, then the small default table, then
 * serviceNotSupported.
 */
#include "VirtualUnit.h"

#include "link/Frame.h"

#include <algorithm>
#include <array>

namespace velmotra {

namespace {

struct DefaultAnswer {
    std::uint8_t Sid;
    std::array<std::uint8_t, 3> Data;
    std::size_t Size;
};

// What every unit answers unless its own data says otherwise: StartCommunication with its key bytes,
// StopCommunication, and TesterPresent, which a tester sends to keep a quiet session open.
constexpr DefaultAnswer DefaultAnswers[] = {
    {SidStartCommunication, {0xC1, 0xEF, 0x8F}, 3},
    {SidStopCommunication, {0xC2}, 1},
    {0x3E, {0x7E}, 1},
};

constexpr std::uint8_t ServiceNotSupported = 0x11;

} // namespace

Bytes AnswerFrame(std::uint8_t source, std::span<const std::uint8_t> data) {
    Bytes frame;
    frame.reserve(data.size() + 5);
    // Up to 63 data bytes fit in the format byte's low six bits, e.g. two data bytes give 0x82,
    // F1, source, data, sum.
    if (data.size() <= 0x3F) {
        frame.push_back(static_cast<std::uint8_t>(0x80 + data.size()));
        frame.push_back(TesterAddress);
        frame.push_back(source);
    } else {
        frame.push_back(0x80);
        frame.push_back(TesterAddress);
        frame.push_back(source);
        frame.push_back(static_cast<std::uint8_t>(data.size()));
    }
    frame.insert(frame.end(), data.begin(), data.end());
    // The sum is over every byte pushed so far, so it must come last.
    frame.push_back(Checksum(frame));
    return frame;
}

std::span<const std::uint8_t> RequestData(std::span<const std::uint8_t> frame) {
    const auto size = FrameSize(frame);
    // An unreadable or truncated frame yields empty data.
    if (!size || *size > frame.size()) return {};
    // A nonzero length in the format byte means a three-byte header; zero means a separate fourth
    // length byte; the trailing sum is left out.
    const std::size_t offset = (frame[0] & 0x3F) ? 3 : 4;
    return frame.subspan(offset, *size - offset - 1);
}

Bytes VirtualUnit::Answer(std::span<const std::uint8_t> request, Clock::time_point now) {
    if (request.empty()) return {};
    if (auto own = Lookup(request, now)) return *own;
    const std::uint8_t sid = request[0];
    const auto found = std::find_if(std::begin(DefaultAnswers), std::end(DefaultAnswers),
                                    [sid](const DefaultAnswer& answer) { return answer.Sid == sid; });
    if (found != std::end(DefaultAnswers)) return Frame(std::span(found->Data).first(found->Size));
    return Frame(Bytes{SidNegative, sid, ServiceNotSupported});
}

} // namespace velmotra
