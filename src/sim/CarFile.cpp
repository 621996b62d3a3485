/*
 * Reads a car file line by line into a VirtualCar made of scripted units. A request line is held
 * until the next answer line, which adds an entry to the unit chosen by the request's second byte,
 * keyed by the request's data bytes. "@group" lines collect shared sessions, other "@" lines go to
 * the fault plan, and known header lines create units with no entries. Errors are collected with
 * their line numbers, and any error means no car. After parsing, the units are added, then the
 * explicit groups, then one shared session for every unit never started and not grouped.
 */
#include "CarFile.h"

#include "CarFileTokens.h"
#include "ScriptedUnit.h"

#include "link/Cp1251.h"
#include "link/Frame.h"
#include "link/PlatformFile.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace velmotra {

namespace {

// Matched against content already converted to UTF-8, so a CP1251 file matches too.
constexpr std::string_view RequestPrefix = "Запрос:";
constexpr std::string_view AnswerPrefix = "Ответ:";
// It must be followed by a blank or the end of the line; "@groupX" goes to the fault directives
// instead.
constexpr std::string_view GroupDirective = "@group";

// "@group ADDR ADDR..." (hex): units that share one session.
std::optional<std::vector<std::uint8_t>> ParseGroup(std::string_view text, std::string& error) {
    // Duplicate addresses are kept as given; fewer than two addresses is an error.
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
    // Needs at least five bytes and a length exactly equal to FrameSize; one extra trailing byte
    // fails.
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

// Lines of the program's own logs that stand for a unit the log shows no exchange with. Detection finds the
// Kalina LUX body electronics by their answer to StartCommunication at 0xA1, which no log holds, and reads
// their identification through 0xC0.
struct HeaderUnit {
    std::string_view Line;
    std::uint8_t Address;
};
constexpr HeaderUnit HeaderUnits[] = {{"Электропакет Калина ЛЮКС", 0xA1}};

// Trailing blanks are ignored; anything else must match exactly.
std::optional<std::uint8_t> HeaderUnitAddress(std::string_view line) {
    while (!line.empty() && line.back() == ' ')
        line.remove_suffix(1);
    for (const auto& header : HeaderUnits)
        if (line == header.Line) return header.Address;
    return std::nullopt;
}

// The units that the file never shows being started and no @group names share one session. A log holds no
// StartCommunication exchange, so this is every unit of a recorded car: a unit that answers inside another
// one's session (the body electronics' units behind 0xC0, the APS-6.1 at 0xA1) answers on replay inside the
// session the tester opens, wherever it opens it.
std::vector<std::uint8_t> UnstartedUnits(const std::map<std::uint8_t, std::unique_ptr<ScriptedUnit>>& units,
                                         const std::set<std::uint8_t>& started,
                                         const std::vector<std::vector<std::uint8_t>>& groups) {
    // Comes out in ascending address order, because the map is ordered by address.
    std::vector<std::uint8_t> shared;
    for (const auto& entry : units) {
        const std::uint8_t address = entry.first;
        const bool grouped = std::any_of(groups.begin(), groups.end(), [address](const auto& group) {
            return std::find(group.begin(), group.end(), address) != group.end();
        });
        if (!started.count(address) && !grouped) shared.push_back(address);
    }
    return shared;
}

// The caller has already checked the prefix; both blanks and tabs after it are skipped.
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
    std::set<std::uint8_t> started;

    std::istringstream lines(content);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // The stop flag is checked once per line; a stopped parse returns no car and no errors.
        if (stop && stop->load(std::memory_order_relaxed)) return {nullptr, {}, true};
        ++number;
        // Removes the carriage return of CRLF files, so the prefix and hex tests see clean text.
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
            // A new request replaces any pending one; a failed parse leaves none, so the following
            // answer line matches no branch and is skipped.
            request = ParseRequest(Rest(line, RequestPrefix), error);
        } else if (line.starts_with(AnswerPrefix) && request) {
            // The entry key is the request's data bytes; "rN" in the answer may copy only these.
            const auto key = RequestData(*request);
            if (auto answer = AnswerTemplate::Parse(Rest(line, AnswerPrefix), key.size(), error)) {
                auto& unit = units[(*request)[1]];
                if (!unit) unit = std::make_unique<ScriptedUnit>((*request)[1], created);
                unit->Add(Bytes(key.begin(), key.end()), std::move(*answer));
                // A unit that has its own StartCommunication entry stays out of the shared
                // session.
                if (!key.empty() && key[0] == SidStartCommunication) started.insert((*request)[1]);
            }
            // Consumed even when the answer fails, so each request pairs with exactly one answer
            // line.
            request.reset();
        } else if (const auto address = HeaderUnitAddress(line)) {
            auto& unit = units[*address];
            if (!unit) unit = std::make_unique<ScriptedUnit>(*address, created);
        }
        if (!error.empty()) result.Errors.push_back({number, error});
    }
    // Any error, even a single one, leaves Car null so that a partial car is never built.
    if (!result.Errors.empty()) return result;
    result.Car = std::make_shared<VirtualCar>(std::move(faults));
    for (auto& [address, unit] : units)
        result.Car->Add(std::move(unit));
    for (const auto& group : groups)
        result.Car->Group(group);
    // Grouping needs at least two units, so a single unstarted unit stays on its own.
    if (const auto shared = UnstartedUnits(units, started, groups); shared.size() > 1)
        result.Car->Group(shared);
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
        // Each error takes one line of the text, with the line number first when it has one.
        if (error.Line > 0) text += "строка " + std::to_string(error.Line) + ": ";
        text += error.Message + "\n";
    }
    return text;
}

} // namespace velmotra
