#include "CarFile.h"

#include "CarFileTokens.h"
#include "ScriptedUnit.h"

#include "link/Cp1251.h"
#include "link/Frame.h"
#include "link/PlatformFile.h"

#include <map>
#include <optional>
#include <sstream>

namespace velmotra {

namespace {

constexpr std::string_view RequestPrefix = "Запрос:";
constexpr std::string_view AnswerPrefix = "Ответ:";
constexpr std::string_view GroupDirective = "@group";

// "@group ADDR ADDR..." (hex): units that share one session.
std::optional<std::vector<std::uint8_t>> ParseGroup(std::string_view text, std::string& error) {
    std::vector<std::uint8_t> addresses;
    for (const auto& token : Tokens(text)) {
        const auto byte = HexByte(token);
        if (!byte) {
            error = "@group: не шестнадцатеричный адрес: " + token;
            return std::nullopt;
        }
        addresses.push_back(*byte);
    }
    if (addresses.size() < 2) {
        error = "@group: нужны хотя бы два адреса";
        return std::nullopt;
    }
    return addresses;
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

std::string_view Rest(std::string_view line, std::string_view prefix) {
    line.remove_prefix(prefix.size());
    while (!line.empty() && (line.front() == '\t' || line.front() == ' '))
        line.remove_prefix(1);
    return line;
}

} // namespace

CarFileResult ParseCarFile(std::string_view raw, VirtualCar::Clock::time_point created,
                           const std::atomic<bool>* stop) {
    const std::string content = IsValidUtf8(raw) ? std::string(raw) : Cp1251ToUtf8(raw);
    CarFileResult result;
    FaultPlan faults;
    std::map<std::uint8_t, std::unique_ptr<ScriptedUnit>> units;
    std::optional<Bytes> request;
    std::vector<std::vector<std::uint8_t>> groups;

    std::istringstream lines(content);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        if (stop && stop->load(std::memory_order_relaxed)) return {nullptr, {}, true};
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string error;
        if (line.starts_with(GroupDirective) &&
            (line.size() == GroupDirective.size() || line[GroupDirective.size()] == ' ' ||
             line[GroupDirective.size()] == '\t')) {
            if (auto group = ParseGroup(std::string_view(line).substr(GroupDirective.size()), error))
                groups.push_back(std::move(*group));
        } else if (line.starts_with('@')) {
            if (auto bad = ApplyFaultDirective(faults, std::string_view(line).substr(1))) error = *bad;
        } else if (line.starts_with(RequestPrefix)) {
            request = ParseRequest(Rest(line, RequestPrefix), error);
        } else if (line.starts_with(AnswerPrefix) && request) {
            const auto key = RequestData(*request);
            if (auto answer = AnswerTemplate::Parse(Rest(line, AnswerPrefix), key.size(), error)) {
                auto& unit = units[(*request)[1]];
                if (!unit) unit = std::make_unique<ScriptedUnit>((*request)[1], created);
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
    for (const auto& group : groups)
        result.Car->Group(group);
    return result;
}

CarFileResult LoadCarFile(const std::filesystem::path& path, VirtualCar::Clock::time_point created,
                          const std::atomic<bool>* stop) {
    std::string content;
    const FileProblem problem = ReadRegularFile(path, content, CarFileLimit, stop);
    if (problem == FileProblem::Stopped) return {nullptr, {}, true};
    if (problem != FileProblem::None)
        return {nullptr, {{0, DescribeFileProblem(problem, path, CarFileLimit)}}};
    return ParseCarFile(content, created, stop);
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
