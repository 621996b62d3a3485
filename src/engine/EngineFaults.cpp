#include "EngineFaults.h"

#include <cstdio>

namespace velmotra {

std::vector<std::pair<std::string, std::string>> FaultRows(int, std::span<const std::uint8_t> work) {
    std::vector<std::pair<std::string, std::string>> rows;
    const std::size_t count = work.size() > 1 ? work[1] : 0;
    if (count == 0) return {{"Ошибок нет", ""}};
    for (std::size_t k = 0; k < count && 2 + 3 * k + 1 < work.size(); ++k) {
        char code[8];
        std::snprintf(code, sizeof code, "%02X%02X", work[2 + 3 * k], work[3 + 3 * k]);
        rows.push_back({code, "Неизвестная ошибка"});
    }
    return rows;
}

} // namespace velmotra
