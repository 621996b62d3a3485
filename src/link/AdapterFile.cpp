#include "AdapterFile.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string>

namespace velmotra {

namespace {

struct KindName {
    AdapterKind Kind;
    std::string_view Name;
};

constexpr KindName KindNames[] = {{AdapterKind::KLine, "kline"}, {AdapterKind::Elm327, "elm327"}};

constexpr std::string_view AdapterKey = "Adapter";
constexpr std::string_view BaudKey = "ElmBaud";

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

void LoadAdapterFile(const std::filesystem::path& path, SettingsInEffect& settings) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string_view key = std::string_view(line).substr(0, equals);
        const std::string_view value = std::string_view(line).substr(equals + 1);
        if (key == AdapterKey) {
            if (const auto kind = AdapterKindByName(value)) settings.Adapter = static_cast<int>(*kind);
        } else if (key == BaudKey) {
            std::int32_t baud = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), baud);
            if (ec == std::errc() && end == value.data() + value.size() && IsElmBaud(baud))
                settings.ElmBaud = baud;
        }
    }
}

bool SaveAdapterFile(const std::filesystem::path& path, const SettingsInEffect& settings) {
    std::ofstream out(path, std::ios::trunc);
    const auto kind = settings.Adapter.load() == static_cast<int>(AdapterKind::Elm327) ? AdapterKind::Elm327
                                                                                       : AdapterKind::KLine;
    out << AdapterKey << '=' << AdapterKindName(kind) << '\n'
        << BaudKey << '=' << settings.ElmBaud.load() << '\n';
    return static_cast<bool>(out.flush());
}

} // namespace velmotra
