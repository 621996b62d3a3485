#include "Layout.h"

#include <algorithm>
#include <vector>

namespace velmotra {

namespace {

// The engine's answers are read from a zero-filled work area of this size.
constexpr std::size_t WorkSize = 500;

} // namespace

void ApplyLayout(const RecordLayout& layout, std::span<const std::uint8_t> work, std::span<Value> out,
                 std::string_view separator) {
    std::vector<std::uint8_t> padded;
    if (work.size() < WorkSize) {
        padded.assign(WorkSize, 0);
        std::copy(work.begin(), work.end(), padded.begin());
        work = padded;
    }
    for (const auto& part : layout.Parts)
        DecodeFields(part, work, out, separator);
}

} // namespace velmotra
