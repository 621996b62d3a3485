/*
 * Copies an answer's data into the area, cut to the area's size, then zeros the rest so no earlier
 * answer shows through.
 */
#include "AnswerWork.h"

#include <algorithm>

namespace velmotra {

void AnswerWork::Hold(std::span<const std::uint8_t> data) {
    Length = std::min(data.size(), Area.size());
    std::copy_n(data.begin(), Length, Area.begin());
    std::fill(Area.begin() + static_cast<std::ptrdiff_t>(Length), Area.end(), 0);
}

} // namespace velmotra
