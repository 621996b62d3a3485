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
        for (const auto& row : part)
            if (row.Slot >= 0 && static_cast<std::size_t>(row.Slot) < out.size())
                if (auto value = DecodeField(row, work, separator))
                    out[static_cast<std::size_t>(row.Slot)] = std::move(*value);
}

} // namespace velmotra
