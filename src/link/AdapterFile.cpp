/*
 * Reads and writes the adapter settings file of name=value lines, and applies single settings
 * given there or on the command line. LoadAdapterFile reads the file within a size limit and drops
 * a leading byte order mark. It then passes each line through ApplyAdapterSetting, collecting a
 * numbered message for every line it refuses. SaveAdapterFile writes both keys back, so a saved
 * file holds exactly two lines.
 */
#include "AdapterFile.h"

#include "PlatformFile.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string>
#include <vector>

namespace velmotra {

namespace {

struct KindName {
    AdapterKind Kind;
    std::string_view Name;
};

// The first entry doubles as the name written for a kind not listed here.
constexpr KindName KindNames[] = {{AdapterKind::KLine, "kline"}, {AdapterKind::Elm327, "elm327"}};

constexpr std::string_view AdapterKey = "Adapter";
constexpr std::string_view BaudKey = "ElmBaud";
// Windows editors put it at the start of a UTF-8 file.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Strips spaces, tabs and carriage returns from both ends, so CRLF lines read like LF ones; an
// all-blank line gives an empty view.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string BaudList() {
    std::string list;
    for (const auto baud : ElmBauds)
        list += (list.empty() ? "" : ", ") + std::to_string(baud);
    return list;
}

// Why a line of the file changed nothing; "" when it was taken or holds nothing.
std::string LineProblem(SettingsInEffect& settings, std::string_view line) {
    line = Trimmed(line);
    if (line.empty()) return {};
    const auto equals = line.find('=');
    // A line without '=' is refused whole and quoted in its message.
    if (equals == std::string_view::npos) return "нет знака '=': " + std::string(line);
    const auto name = Trimmed(line.substr(0, equals));
    const auto problem = ApplyAdapterSetting(settings, name, Trimmed(line.substr(equals + 1)));
    // An empty problem means the setting was taken; nullopt means the name is unknown, and the
    // message names it trimmed.
    return problem ? *problem : "неизвестная настройка: " + std::string(name);
}

} // namespace

std::optional<AdapterKind> AdapterKindByName(std::string_view name) {
    for (const auto& entry : KindNames)
        if (entry.Name == name) return entry.Kind;
    return std::nullopt;
}

std::string_view AdapterKindName(AdapterKind kind) {
    for (const auto& entry : KindNames)
        if (entry.Kind == kind) return entry.Name;
    return KindNames[0].Name;
}

bool IsElmBaud(std::int32_t baud) {
    return std::find(ElmBauds.begin(), ElmBauds.end(), baud) != ElmBauds.end();
}

std::optional<std::string> ApplyAdapterSetting(SettingsInEffect& settings, std::string_view name,
                                               std::string_view value) {
    if (name == AdapterKey) {
        const auto kind = AdapterKindByName(value);
        if (!kind) return "значение Adapter должно быть kline или elm327";
        settings.Adapter = static_cast<int>(*kind);
        // The empty string tells callers that the value was set.
        return std::string();
    }
    if (name == BaudKey) {
        std::int32_t baud = 0;
        // The whole value must parse and be a listed speed. "38400" is taken; "38400x" stops early
        // and "1200" is not listed, so both are refused with the list of allowed speeds.
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), baud);
        if (ec != std::errc() || end != value.data() + value.size() || !IsElmBaud(baud))
            return "значение ElmBaud должно быть одним из: " + BaudList();
        settings.ElmBaud = baud;
        return std::string();
    }
    // nullopt is returned only for a name that is neither key, and callers decide how to report
    // it.
    return std::nullopt;
}

LoadResult LoadAdapterFile(const std::filesystem::path& path, SettingsInEffect& settings,
                           Notifier* notifier) {
    std::string content;
    const FileProblem problem = ReadRegularFile(path, content, AdapterFileLimit);
    // A missing file is not an error and gets no message; any other read failure is reported only
    // when a notifier is given.
    if (problem == FileProblem::Missing) return LoadResult::Missing;
    if (problem != FileProblem::None) {
        if (notifier) ReportUnreadFile(*notifier, DescribeFileProblem(problem, path, AdapterFileLimit));
        return LoadResult::ReadFailed;
    }
    std::string_view rest(content);
    if (rest.starts_with(ByteOrderMark)) rest.remove_prefix(ByteOrderMark.size());
    std::vector<std::string> problems;
    for (int number = 1; !rest.empty(); ++number) {
        const auto end = std::min(rest.find('\n'), rest.size());
        if (auto why = LineProblem(settings, rest.substr(0, end)); !why.empty())
            problems.push_back("строка " + std::to_string(number) + ": " + why);
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    if (notifier) ReportSkippedValues(*notifier, path, problems);
    return LoadResult::Loaded;
}

bool SaveAdapterFile(const std::filesystem::path& path, const SettingsInEffect& settings) {
    std::ofstream out(path, std::ios::trunc);
    // Any stored Adapter value other than Elm327 is written as kline.
    const auto kind = settings.Adapter.load() == static_cast<int>(AdapterKind::Elm327) ? AdapterKind::Elm327
                                                                                       : AdapterKind::KLine;
    out << AdapterKey << '=' << AdapterKindName(kind) << '\n'
        << BaudKey << '=' << settings.ElmBaud.load() << '\n';
    // Success is judged by the stream's state after flushing, which also carries a failure to open
    // the file.
    return static_cast<bool>(out.flush());
}

} // namespace velmotra
