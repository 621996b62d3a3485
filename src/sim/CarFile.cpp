#include "CarFile.h"

#include "ScriptedUnit.h"

#include "link/Cp1251.h"
#include "link/Frame.h"
#include "link/Hex.h"

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

namespace velmotra {

namespace {

constexpr std::string_view RequestPrefix = "Запрос:";
constexpr std::string_view AnswerPrefix = "Ответ:";

std::optional<std::uint8_t> HexByte(std::string_view token) {
    if (token.size() != 2) return std::nullopt;
    const int high = HexDigitValue(token[0]);
    const int low = HexDigitValue(token[1]);
    if (high < 0 || low < 0) return std::nullopt;
    return static_cast<std::uint8_t>(high << 4 | low);
}

std::vector<std::string> Tokens(std::string_view text) {
    std::istringstream words{std::string(text)};
    std::vector<std::string> tokens;
    for (std::string token; words >> token;)
        tokens.push_back(token);
    return tokens;
}

// Request bytes, or the reason they are not a request frame.
std::optional<Bytes> ParseRequest(std::string_view text, std::string& error) {
    Bytes frame;
    for (const auto& token : Tokens(text)) {
        const auto byte = HexByte(token);
        if (!byte) {
            error = "не шестнадцатеричный байт: " + token;
            return std::nullopt;
        }
        frame.push_back(*byte);
    }
    const auto size = FrameSize(frame);
    if (frame.size() < 5 || !size || *size != frame.size()) {
        error = "длина запроса не совпадает с его байтом формата";
        return std::nullopt;
    }
    return frame;
}

// Answer bytes with each "cs" replaced by the checksum of its frame so far. A frame starts at the start of
// the line and after each cs or complete frame.
std::optional<Bytes> ParseAnswer(std::string_view text, std::string& error) {
    Bytes bytes;
    std::size_t frameStart = 0;
    for (const auto& token : Tokens(text.substr(0, text.find('\t')))) {
        if (token == "cs" || token == "CS") {
            bytes.push_back(Checksum(std::span(bytes).subspan(frameStart)));
            frameStart = bytes.size();
            continue;
        }
        const auto byte = HexByte(token);
        if (!byte) {
            error = "не шестнадцатеричный байт: " + token;
            return std::nullopt;
        }
        bytes.push_back(*byte);
        const auto size = FrameSize(std::span(bytes).subspan(frameStart));
        if (size && bytes.size() - frameStart == *size) frameStart = bytes.size();
    }
    return bytes;
}

std::string_view Rest(std::string_view line, std::string_view prefix) {
    line.remove_prefix(prefix.size());
    while (!line.empty() && (line.front() == '\t' || line.front() == ' '))
        line.remove_prefix(1);
    return line;
}

} // namespace

CarFileResult ParseCarFile(std::string_view raw) {
    const std::string content = IsValidUtf8(raw) ? std::string(raw) : Cp1251ToUtf8(raw);
    CarFileResult result;
    FaultPlan faults;
    std::map<std::uint8_t, std::unique_ptr<ScriptedUnit>> units;
    std::optional<Bytes> request;

    std::istringstream lines(content);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string error;
        if (line.starts_with('@')) {
            if (auto bad = ApplyFaultDirective(faults, std::string_view(line).substr(1))) error = *bad;
        } else if (line.starts_with(RequestPrefix)) {
            request = ParseRequest(Rest(line, RequestPrefix), error);
        } else if (line.starts_with(AnswerPrefix) && request) {
            if (auto answer = ParseAnswer(Rest(line, AnswerPrefix), error)) {
                auto& unit = units[(*request)[1]];
                if (!unit) unit = std::make_unique<ScriptedUnit>((*request)[1]);
                const auto key = RequestData(*request);
                unit->Add(Bytes(key.begin(), key.end()), std::move(*answer));
            }
            request.reset();
        }
        if (!error.empty()) result.Errors.push_back({number, error});
    }
    if (!result.Errors.empty()) return result;
    result.Car = std::make_shared<VirtualCar>(std::move(faults));
    for (auto& [address, unit] : units)
        result.Car->Add(std::move(unit));
    return result;
}

CarFileResult LoadCarFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {nullptr, {{0, "не удалось прочитать файл " + path.string()}}};
    const std::string content(std::istreambuf_iterator<char>(in), {});
    return ParseCarFile(content);
}

std::string DescribeErrors(const std::vector<CarFileError>& errors) {
    std::string text;
    for (const auto& error : errors) {
        if (error.Line > 0) text += "строка " + std::to_string(error.Line) + ": ";
        text += error.Message + "\n";
    }
    return text;
}

} // namespace velmotra
