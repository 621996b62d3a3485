#include "link/Settings.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* Usage =
    "Использование: velmotra-cli [--dir DIR] [--port PORT] [--set NAME=VALUE]... [--json] КОМАНДА\n"
    "\n"
    "Команды:\n"
    "  settings    показать настройки связи\n";

int PrintSettings() {
    const velmotra::SettingsInEffect settings;
    for (const auto& info : velmotra::SettingTable())
        std::printf("%.*s=%d\n", static_cast<int>(info.Name.size()), info.Name.data(), settings.Get(info.Id));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fputs(Usage, argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    if (std::strcmp(argv[1], "settings") == 0) return PrintSettings();
    std::fprintf(stderr, "velmotra-cli: неизвестная команда: %s\n", argv[1]);
    return 2;
}
