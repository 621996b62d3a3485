#include "VirtualUnit.h"

#include "link/Frame.h"

namespace velmotra {

Bytes AnswerFrame(std::uint8_t source, std::span<const std::uint8_t> data) {
    Bytes frame;
    frame.reserve(data.size() + 5);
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
    frame.push_back(Checksum(frame));
    return frame;
}

std::span<const std::uint8_t> RequestData(std::span<const std::uint8_t> frame) {
    const auto size = FrameSize(frame);
    if (!size || *size > frame.size()) return {};
    const std::size_t offset = (frame[0] & 0x3F) ? 3 : 4;
    return frame.subspan(offset, *size - offset - 1);
}

Bytes VirtualUnit::Answer(std::span<const std::uint8_t> request, Clock::time_point now) {
    if (request.empty()) return {};
    if (auto own = Lookup(request, now)) return *own;
    const std::uint8_t sid = request[0];
    if (sid == SidStartCommunication) return Frame(Bytes{0xC1, 0xEF, 0x8F});
    if (sid == SidStopCommunication) return Frame(Bytes{0xC2});
    return Frame(Bytes{SidNegative, sid, 0x11});
}

} // namespace velmotra
