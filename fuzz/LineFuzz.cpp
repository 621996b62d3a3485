// Bytes from the line: the frame collector with arbitrary gaps, pending-frame removal, the hex and code-page
// helpers.

#include "link/Cp1251.h"
#include "link/Frame.h"
#include "link/Hex.h"
#include "sim/FrameCollector.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace velmotra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FrameCollector collector;
    auto at = FrameCollector::Clock::time_point{};
    for (std::size_t i = 0; i < size; ++i) {
        // Each byte also sets the gap before it, 0 to 12 ms (byte 27 waits 1 ms), so time never
        // goes back.
        at += std::chrono::milliseconds(data[i] % 13);
        collector.Feed(data[i], at);
    }
    // The input as an answer buffer, cut at LinkBufferSize with zeros after it.
    std::array<std::uint8_t, LinkBufferSize> buffer{};
    std::copy_n(data, std::min(size, buffer.size()), buffer.begin());
    RemovePendingFrames(buffer);
    AnswerDataLength(buffer);
    FrameSize(std::span(data, size));

    // The same bytes as text, valid UTF-8 or not, go through the hex and code-page conversions in
    // both directions.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    HexToBytes(text);
    BytesToHexSpaced(std::span(data, size));
    Utf8ToCp1251(text);
    Cp1251ToUtf8(text);
    IsValidUtf8(text);
    return 0;
}
