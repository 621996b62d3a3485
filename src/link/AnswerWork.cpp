#include "AnswerWork.h"

#include "Frame.h"

#include <algorithm>

namespace velmotra {

AnswerWork AnswerWorkOf(std::span<const std::uint8_t> buffer) {
    AnswerWork work;
    if (buffer.empty()) return work;
    const std::size_t start = buffer[0] == 0x80 ? 4 : 3;
    if (start >= buffer.size()) return work;
    work.Length = std::min({AnswerDataLength(buffer), buffer.size() - start, work.Area.size()});
    std::copy_n(buffer.begin() + static_cast<std::ptrdiff_t>(start), work.Length, work.Area.begin());
    return work;
}

} // namespace velmotra
