#pragma once

#include "link/Cp1251.h"
#include "link/Hex.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace velmotra::test {

// A unit's run log (LOG/<name> of a program folder) as the tests read it: UTF-8, without carriage returns;
// empty when there is none.
inline std::string ReadRunLog(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string text = Cp1251ToUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
    std::erase(text, '\r');
    return text;
}

// One request the log shows: the unit it went to and its data bytes (between the header and the checksum).
struct LoggedRequest {
    std::uint8_t Target = 0;
    std::vector<std::uint8_t> Data;
};

// Every request of a log, in order; a frame too short to hold one is left out.
inline std::vector<LoggedRequest> LoggedRequests(const std::string& log) {
    constexpr std::string_view Prefix = "Запрос:\t";
    std::vector<LoggedRequest> requests;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with(Prefix)) continue;
        const auto frame = HexToBytes(line.substr(Prefix.size()));
        if (frame.size() < 5) continue;
        requests.push_back({frame[1], std::vector<std::uint8_t>(frame.begin() + 3, frame.end() - 1)});
    }
    return requests;
}

// Bytes as the log spells them, without its closing blank ("21 01").
inline std::string HexWords(std::span<const std::uint8_t> bytes) {
    std::string text = BytesToHexSpaced(bytes);
    if (!text.empty()) text.pop_back();
    return text;
}

} // namespace velmotra::test
